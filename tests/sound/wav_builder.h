#pragma once

// Builds WAV files byte by byte, including broken ones, for the tests.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace soundtest {

using Bytes = std::vector<std::uint8_t>;

inline void PutLe(Bytes& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(std::uint8_t((value >> (8 * i)) & 0xFF));
}

// A chunk's four-character tag. Byte by byte: GCC 12 at -O2 misreads a
// ranged insert of four bytes into a small vector as an overflow.
inline void PutTag(Bytes& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(tag[i]));
}

struct FmtLayout {
    std::uint16_t tag = 1; // 1 PCM, 3 float, 0xFFFE extensible
    std::uint16_t channels = 1;
    std::uint32_t rate = 8000;
    std::uint16_t bits = 16;
    std::optional<std::uint16_t> blockAlign; // computed when empty
    // Extensible only:
    std::uint16_t validBits = 0;
    std::uint16_t subFormat = 1;
    bool standardGuid = true;
};

inline Bytes FmtBody(const FmtLayout& layout)
{
    const std::uint16_t align = layout.blockAlign.value_or(std::uint16_t(layout.channels * ((layout.bits + 7) / 8)));
    Bytes b;
    PutLe(b, layout.tag, 2);
    PutLe(b, layout.channels, 2);
    PutLe(b, layout.rate, 4);
    PutLe(b, std::uint64_t(layout.rate) * align, 4);
    PutLe(b, align, 2);
    PutLe(b, layout.bits, 2);
    if (layout.tag == 0xFFFE) {
        PutLe(b, 22, 2);
        PutLe(b, layout.validBits ? layout.validBits : layout.bits, 2);
        PutLe(b, layout.channels == 1 ? 0x4 : 0x3, 4); // speaker mask
        PutLe(b, layout.subFormat, 2);
        const std::uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        b.insert(b.end(), tail, tail + 14);
        if (!layout.standardGuid) b.back() ^= 0xFF;
    }
    return b;
}

// A chunk with its header and, for an odd size, the pad byte. A declared
// size may be given to lie about the length.
inline Bytes Chunk(const char* tag, const Bytes& body, std::optional<std::uint32_t> declared = {}, bool pad = true)
{
    Bytes b;
    PutTag(b, tag);
    PutLe(b, declared.value_or(std::uint32_t(body.size())), 4);
    b.insert(b.end(), body.begin(), body.end());
    if (pad && body.size() % 2 == 1) b.push_back(0);
    return b;
}

inline Bytes Riff(const std::vector<Bytes>& chunks, std::optional<std::uint32_t> declared = {})
{
    Bytes body;
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    Bytes b;
    PutTag(b, "RIFF");
    PutLe(b, declared.value_or(std::uint32_t(body.size() + 4)), 4);
    PutTag(b, "WAVE");
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

inline Bytes Wav(const FmtLayout& layout, const Bytes& data)
{
    return Riff({Chunk("fmt ", FmtBody(layout)), Chunk("data", data)});
}

inline Bytes Int16Samples(const std::vector<int>& values)
{
    Bytes b;
    for (int v : values)
        PutLe(b, std::uint16_t(std::int16_t(v)), 2);
    return b;
}

inline Bytes FloatSamples(const std::vector<float>& values)
{
    Bytes b;
    for (float f : values) {
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        PutLe(b, u, 4);
    }
    return b;
}

// One tone segment of a test signal.
struct Segment {
    double hz = 440;
    double seconds = 1;
};

// Mono 16-bit tones, one after another with continuous phase, amplitude
// `level`, with 3 ms fades at both ends.
inline Bytes ToneWav(const std::vector<Segment>& segments, int rate = 44100, double level = 0.5)
{
    std::vector<int> samples;
    double phase = 0;
    for (const Segment& s : segments) {
        const int n = int(std::lround(s.seconds * rate));
        for (int i = 0; i < n; ++i) {
            samples.push_back(int(std::lround(level * 32767 * std::sin(phase))));
            phase += 2 * M_PI * s.hz / rate;
        }
    }
    const int fade = rate * 3 / 1000;
    const int total = int(samples.size());
    for (int i = 0; i < fade && i < total; ++i) {
        samples[std::size_t(i)] = samples[std::size_t(i)] * i / fade;
        samples[std::size_t(total - 1 - i)] = samples[std::size_t(total - 1 - i)] * i / fade;
    }
    FmtLayout layout;
    layout.rate = std::uint32_t(rate);
    return Wav(layout, Int16Samples(samples));
}

// A tone with 3 ms fades in any layout `layout` describes (PCM 8 to 32 bits or
// 32-bit float, plain or extensible), the same signal on every channel.
inline Bytes ToneWavAs(const FmtLayout& layout, double seconds, double hz, double level = 0.5)
{
    const int frames = int(std::lround(seconds * layout.rate));
    const int fade = int(layout.rate) * 3 / 1000;
    const bool isFloat = layout.tag == 3 || (layout.tag == 0xFFFE && layout.subFormat == 3);
    const int bytes = (layout.bits + 7) / 8;
    Bytes data;
    for (int i = 0; i < frames; ++i) {
        double v = level * std::sin(2 * M_PI * hz * i / layout.rate);
        if (i < fade) v = v * i / fade;
        if (frames - 1 - i < fade) v = v * (frames - 1 - i) / fade;
        for (int c = 0; c < layout.channels; ++c) {
            if (isFloat) {
                const float f = float(v);
                std::uint32_t u;
                std::memcpy(&u, &f, 4);
                PutLe(data, u, 4);
            } else if (bytes == 1) {
                data.push_back(std::uint8_t(std::lround(v * 127) + 128));
            } else {
                // Left-justified in the container, as WAV stores it.
                const double scale = std::ldexp(1.0, 8 * bytes - 1) - 1;
                PutLe(data, std::uint64_t(std::llround(v * scale)), bytes);
            }
        }
    }
    return Wav(layout, data);
}

} // namespace soundtest
