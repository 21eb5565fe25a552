/*
 * Decodes a WAV file held in memory into float samples. DecodeWav walks the chunks until it has
 * both the format and the data, has ParseFormat check the format, then turns the data into floats
 * with ReadSample. ReadSample and the frame arithmetic check nothing themselves: they rely on the
 * sample sizes, channel count and block alignment that ParseFormat let through. A failure comes
 * back as text in the result's error.
 */
#include "platform/sound/wav_file.h"

#include <cmath>
#include <cstring>
#include <optional>

namespace platform {
namespace {

constexpr std::uint16_t kFormatPcm = 0x0001;
constexpr std::uint16_t kFormatFloat = 0x0003;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The KSDATAFORMAT_SUBTYPE GUIDs of PCM and float share everything after the
// leading format tag.
constexpr std::uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                             0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// A data size a streaming writer leaves when it could not seek back.
constexpr std::uint32_t kUnknownSize = 0xFFFFFFFF;

// Assembles the value byte by byte, so neither the host's byte order nor the alignment of p
// matters. The caller makes sure the bytes exist.
std::uint16_t U16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | (p[1] << 8));
}

std::uint32_t U32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

bool IsTag(const std::uint8_t* p, const char (&tag)[5])
{
    return std::memcmp(p, tag, 4) == 0;
}

// The message must not be empty, since Ok() takes an empty error for success.
WavDecodeResult Fail(std::string message)
{
    WavDecodeResult result;
    result.error = std::move(message);
    return result;
}

// Reads the "fmt " chunk into a format, or says why it cannot be played.
std::string ParseFormat(std::span<const std::uint8_t> chunk, WavFormat& format)
{
    if (chunk.size() < 16) return "fmt chunk too short";
    const std::uint8_t* p = chunk.data();
    std::uint16_t tag = U16(p);
    const int channels = U16(p + 2);
    const std::uint32_t rate = U32(p + 4);
    const int blockAlign = U16(p + 12);
    const int bits = U16(p + 14);
    int validBits = bits;

    format.extensible = tag == kFormatExtensible;
    // The extensible tag only says that the real one is in the subformat, at offset 24. It
    // replaces tag here, so both kinds of header go through the same checks below.
    if (format.extensible) {
        if (chunk.size() < 40 || U16(p + 16) < 22) return "extensible fmt chunk too short";
        validBits = U16(p + 18);
        if (std::memcmp(p + 26, kSubFormatTail, sizeof kSubFormatTail) != 0) return "unknown extensible subformat";
        tag = U16(p + 24);
        // Zero valid bits is taken to mean that the whole sample is used.
        if (validBits == 0) validBits = bits;
    }
    if (tag == kFormatPcm) {
        format.encoding = WavEncoding::PcmInteger;
        if (bits < 1 || bits > 32) return "unsupported PCM sample size";
    } else if (tag == kFormatFloat) {
        format.encoding = WavEncoding::IeeeFloat;
        if (bits != 32 && bits != 64) return "unsupported float sample size";
        // Float samples use all their bits, whatever an extensible header states.
        validBits = bits;
    } else {
        return "unsupported encoding " + std::to_string(tag);
    }
    if (validBits < 1 || validBits > bits) return "bad valid bits";
    if (channels < 1 || channels > kMaxWavChannels) return "unsupported channel count";
    if (rate < std::uint32_t(kMinWavSampleRate) || rate > std::uint32_t(kMaxWavSampleRate))
        return "unsupported sample rate";
    // Samples sit left-justified in whole bytes (a 12-bit sample fills two).
    const int containerBits = (bits + 7) / 8 * 8;
    // For 12-bit stereo the container is 16 bits, so the block must be 4 bytes. DecodeWav steps
    // through the data by this size.
    if (blockAlign != channels * containerBits / 8) return "block alignment does not match the format";

    format.channels = channels;
    format.sampleRate = int(rate);
    // The rounded size is stored, not the header's, so ReadSample meets only 8, 16, 24, 32 or 64.
    format.bitsPerSample = containerBits;
    format.validBits = validBits;
    return {};
}

float Clean(double v)
{
    // Tested first because NaN fails both comparisons below and would come out unchanged.
    if (!std::isfinite(v)) return 0.0f;
    return float(v < -1.0 ? -1.0 : (v > 1.0 ? 1.0 : v));
}

float ReadSample(const std::uint8_t* p, const WavFormat& format)
{
    if (format.encoding == WavEncoding::IeeeFloat) {
        if (format.bitsPerSample == 32) {
            float f;
            std::memcpy(&f, p, sizeof f);
            return Clean(f);
        }
        double d;
        std::memcpy(&d, p, sizeof d);
        return Clean(d);
    }
    // Scales by the container size, not validBits: samples are left-justified, so a 12-bit one
    // already spans the 16-bit range. Dividing by the negative limit maps -32768 to exactly -1.0
    // and 32767 to just under 1.0.
    switch (format.bitsPerSample) {
    case 8:
        return float(int(p[0]) - 128) / 128.0f; // 8-bit WAV is unsigned
    case 16:
        return float(std::int16_t(U16(p))) / 32768.0f;
    case 24: {
        // Shift the top byte into bit 31 and back to sign-extend.
        const std::int32_t v = std::int32_t(std::uint32_t(p[0] | (p[1] << 8) | (p[2] << 16)) << 8) >> 8;
        return float(v) / 8388608.0f;
    }
    // The 32-bit case. A float cannot hold every 32-bit integer, so the division is done in double
    // and rounded once.
    default:
        return float(double(std::int32_t(U32(p))) / 2147483648.0);
    }
}

} // namespace

WavDecodeResult DecodeWav(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 12) return Fail("too short for a RIFF header");
    if (!IsTag(bytes.data(), "RIFF") || !IsTag(bytes.data() + 8, "WAVE")) return Fail("not a RIFF/WAVE file");

    // The RIFF size is often wrong in the wild, so the chunks are walked up to
    // the end of the bytes instead.
    const std::size_t end = bytes.size();
    std::size_t pos = 12;
    std::optional<WavFormat> format;
    std::optional<std::span<const std::uint8_t>> data;
    // The two chunks may come in either order. pos never exceeds end, so the unsigned subtraction
    // cannot wrap, and 8 bytes are needed for a chunk's tag and size.
    while ((!format || !data) && end - pos >= 8) {
        const std::uint8_t* header = bytes.data() + pos;
        const std::uint32_t declared = U32(header + 4);
        const std::size_t body = pos + 8;
        const std::size_t available = end - body;
        if (IsTag(header, "data") && !data) {
            if (declared == kUnknownSize) {
                data = bytes.subspan(body, available);
            } else if (declared > available) {
                return Fail("data chunk truncated");
            } else {
                data = bytes.subspan(body, declared);
            }
        } else if (IsTag(header, "fmt ") && !format) {
            if (declared > available) return Fail("fmt chunk truncated");
            WavFormat parsed;
            std::string error = ParseFormat(bytes.subspan(body, declared), parsed);
            if (!error.empty()) return Fail(std::move(error));
            format = parsed;
        }
        // Reached by a skipped chunk that overruns the file, or by data of unknown size, which
        // took all the remaining bytes. The walk cannot go on, so the format must come before such
        // data.
        if (declared > available) break;
        // Chunks start on even offsets: an odd-sized chunk is followed by a pad byte.
        const std::size_t next = body + declared + (declared & 1u);
        if (next > end) break;
        pos = next;
    }
    if (!format) return Fail("no fmt chunk");
    if (!data) return Fail("no data chunk");

    // ParseFormat guarantees at least one channel and 8 bits, so this is never zero. With 16-bit
    // stereo a frame is 4 bytes, and 10 bytes of data give 2 frames.
    const std::size_t frameBytes = std::size_t(format->channels) * std::size_t(format->bitsPerSample / 8);
    const std::size_t frames = data->size() / frameBytes; // a partial last frame is dropped
    if (frames == 0) return Fail("no samples");

    WavDecodeResult result;
    result.sound.format = *format;
    const std::size_t sampleBytes = std::size_t(format->bitsPerSample / 8);
    const std::size_t count = frames * std::size_t(format->channels);
    result.sound.samples.resize(count);
    const std::uint8_t* p = data->data();
    for (std::size_t i = 0; i < count; ++i, p += sampleBytes)
        result.sound.samples[i] = ReadSample(p, *format);
    return result;
}

} // namespace platform
