/*
 * Checks DecodeWav on WAV files built in memory, so that each header field and chunk size is under
 * the test's control. One table pairs files with the format and samples they must give, another
 * lists files that must be refused; each feeds a parameterized test that runs once per entry,
 * named after it. A last test cuts a valid file at each possible length. The small helpers turn
 * numbers into little-endian sample bytes and fill in the layouts that the builder writes out.
 */
#include "platform/sound/wav_file.h"
#include "tests/sound/wav_builder.h"

#include <gtest/gtest.h>

#include <limits>

using platform::DecodeWav;
using platform::WavEncoding;
using namespace soundtest;

namespace {

// A file and what decoding it must give. `bits` is the size of the container and `validBits` the
// part of it in use: 12-bit samples stored in two bytes are expected as 16 and 12. `samples` are
// interleaved, as in the file.
struct GoodCase {
    // Becomes part of the test's name, so it must be unique in its table and made of letters,
    // digits and underscores only.
    std::string name;
    Bytes bytes;
    WavEncoding encoding;
    int channels;
    int rate;
    int bits;
    int validBits;
    bool extensible;
    std::vector<float> samples;
};

Bytes Pcm24(const std::vector<std::int32_t>& values)
{
    Bytes b;
    // The low three bytes of the two's complement form are the 24-bit sample: -1 gives FF FF FF
    // and -8388608 gives 00 00 80.
    for (std::int32_t v : values)
        PutLe(b, std::uint32_t(v), 3);
    return b;
}

Bytes Pcm32(const std::vector<std::int64_t>& values)
{
    Bytes b;
    // The cast keeps the value modulo 2^32, so -2147483648 is written as 0x80000000.
    for (std::int64_t v : values)
        PutLe(b, std::uint32_t(v), 4);
    return b;
}

Bytes Float64(const std::vector<double>& values)
{
    Bytes b;
    for (double d : values) {
        std::uint64_t u;
        std::memcpy(&u, &d, 8);
        PutLe(b, u, 8);
    }
    return b;
}

FmtLayout Layout(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits)
{
    // blockAlign stays empty, so FmtBody works it out from channels and bits; a test wanting a
    // wrong one sets it afterwards.
    FmtLayout s;
    s.tag = tag;
    s.channels = channels;
    s.rate = rate;
    s.bits = bits;
    return s;
}

FmtLayout Extensible(std::uint16_t subFormat, std::uint16_t channels, std::uint16_t bits, std::uint16_t validBits)
{
    FmtLayout s = Layout(0xFFFE, channels, 48000, bits);
    s.subFormat = subFormat;
    s.validBits = validBits;
    return s;
}

std::vector<GoodCase> GoodCases()
{
    // NaN stands for the non-finite input that must come out as 0. It could not be an expected
    // value, since NaN compares unequal even to itself.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Integer samples are divided by half their range, here 32768: -32768 gives -1, 16384 gives
    // 0.5, and 32767 stays just below 1. Eight-bit samples are unsigned around 128, so 0xC0 gives
    // (192 - 128) / 128 = 0.5.
    const Bytes pcm16 = Int16Samples({-32768, 32767, 0, 16384});
    // Some entries turn on sizes. The 3-byte LIST and 1-byte JUNK chunks are followed by a pad
    // byte that the decoder must step over, or it would look for the next tag one byte early.
    // Three 16-bit samples in stereo are 6 bytes, one 4-byte frame and a rest that is dropped. A
    // data size of 0xFFFFFFFF means "to the end of the file", and a RIFF size of 4, far too small,
    // changes nothing.
    std::vector<GoodCase> cases = {
        {"Pcm8Unsigned",
         Wav(Layout(1, 1, 8000, 8), {0x00, 0x80, 0xFF}),
         WavEncoding::PcmInteger,
         1,
         8000,
         8,
         8,
         false,
         {-1.0f, 0.0f, 127.0f / 128}},
        {"Pcm16Stereo",
         Wav(Layout(1, 2, 44100, 16), pcm16),
         WavEncoding::PcmInteger,
         2,
         44100,
         16,
         16,
         false,
         {-1.0f, 32767.0f / 32768, 0.0f, 0.5f}},
        {"Pcm24SignExtended",
         Wav(Layout(1, 1, 96000, 24), Pcm24({-8388608, 8388607, -1, 4194304})),
         WavEncoding::PcmInteger,
         1,
         96000,
         24,
         24,
         false,
         {-1.0f, 8388607.0f / 8388608, -1.0f / 8388608, 0.5f}},
        {"Pcm32",
         Wav(Layout(1, 1, 22050, 32), Pcm32({-2147483648LL, 1073741824})),
         WavEncoding::PcmInteger,
         1,
         22050,
         32,
         32,
         false,
         {-1.0f, 0.5f}},
        {"Pcm12InTwoBytes",
         Wav(Layout(1, 1, 11025, 12), Int16Samples({-32768, 0x4000})),
         WavEncoding::PcmInteger,
         1,
         11025,
         16,
         12,
         false,
         {-1.0f, 0.5f}},
        // Out-of-range and non-finite floats must not reach the device.
        {"Float32ClampedAndCleaned",
         Wav(Layout(3, 1, 32000, 32), FloatSamples({0.25f, -1.0f, 2.0f, nan})),
         WavEncoding::IeeeFloat,
         1,
         32000,
         32,
         32,
         false,
         {0.25f, -1.0f, 1.0f, 0.0f}},
        {"Float64",
         Wav(Layout(3, 2, 48000, 64), Float64({0.5, -0.125})),
         WavEncoding::IeeeFloat,
         2,
         48000,
         64,
         64,
         false,
         {0.5f, -0.125f}},
        {"ExtensiblePcm24In32",
         Wav(Extensible(1, 1, 32, 24), Pcm32({0x40000000, -2147483648LL})),
         WavEncoding::PcmInteger,
         1,
         48000,
         32,
         24,
         true,
         {0.5f, -1.0f}},
        {"ExtensibleFloatSixChannels",
         Wav(Extensible(3, 6, 32, 32), FloatSamples({0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f})),
         WavEncoding::IeeeFloat,
         6,
         48000,
         32,
         32,
         true,
         {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}},
        {"ExtensibleZeroValidBitsMeansAll",
         Wav(Extensible(1, 1, 16, 0), Int16Samples({16384})),
         WavEncoding::PcmInteger,
         1,
         48000,
         16,
         16,
         true,
         {0.5f}},
        {"SkipsUnknownAndOddChunks",
         Riff({Chunk("LIST", {'a', 'b', 'c'}), Chunk("fmt ", FmtBody(Layout(1, 1, 8000, 16))),
               Chunk("fact", {1, 0, 0, 0}), Chunk("JUNK", {7}), Chunk("data", Int16Samples({16384, -16384}))}),
         WavEncoding::PcmInteger,
         1,
         8000,
         16,
         16,
         false,
         {0.5f, -0.5f}},
        {"OddSizedDataWithPadByte",
         Wav(Layout(1, 1, 8000, 8), {0x80, 0xC0, 0x40}),
         WavEncoding::PcmInteger,
         1,
         8000,
         8,
         8,
         false,
         {0.0f, 0.5f, -0.5f}},
        {"DataBeforeFmt",
         Riff({Chunk("data", Int16Samples({16384})), Chunk("fmt ", FmtBody(Layout(1, 1, 8000, 16)))}),
         WavEncoding::PcmInteger,
         1,
         8000,
         16,
         16,
         false,
         {0.5f}},
        {"PartialLastFrameDropped",
         Wav(Layout(1, 2, 8000, 16), Int16Samples({16384, -16384, 1})),
         WavEncoding::PcmInteger,
         2,
         8000,
         16,
         16,
         false,
         {0.5f, -0.5f}},
        // Streaming writers that cannot seek leave the sizes unknown.
        {"UnknownDataSizeRunsToEnd",
         Riff({Chunk("fmt ", FmtBody(Layout(1, 1, 8000, 16))), Chunk("data", Int16Samples({16384, 0}), 0xFFFFFFFF)},
              0xFFFFFFFF),
         WavEncoding::PcmInteger,
         1,
         8000,
         16,
         16,
         false,
         {0.5f, 0.0f}},
        {"WrongRiffSizeIgnored",
         Riff({Chunk("fmt ", FmtBody(Layout(1, 1, 8000, 16))), Chunk("data", Int16Samples({-16384}))}, 4),
         WavEncoding::PcmInteger,
         1,
         8000,
         16,
         16,
         false,
         {-0.5f}},
    };
    return cases;
}

class DecodesWav : public testing::TestWithParam<GoodCase> {};

TEST_P(DecodesWav, FormatAndSamples)
{
    const GoodCase& c = GetParam();
    const platform::WavDecodeResult result = DecodeWav(c.bytes);
    // A fatal check, as the format and samples of a refused file say nothing; the decoder's reason
    // goes into the message.
    ASSERT_TRUE(result.Ok()) << result.error;
    const platform::WavFormat& f = result.sound.format;
    EXPECT_EQ(f.encoding, c.encoding);
    EXPECT_EQ(f.channels, c.channels);
    EXPECT_EQ(f.sampleRate, c.rate);
    EXPECT_EQ(f.bitsPerSample, c.bits);
    EXPECT_EQ(f.validBits, c.validBits);
    EXPECT_EQ(f.extensible, c.extensible);
    // The sizes must agree before the loop, which indexes both vectors by the expected count.
    ASSERT_EQ(result.sound.samples.size(), c.samples.size());
    for (std::size_t i = 0; i < c.samples.size(); ++i)
        EXPECT_FLOAT_EQ(result.sound.samples[i], c.samples[i]) << "sample " << i;
}

// Serves both tables, as it needs nothing of the case but its `name`.
template <typename Case> std::string CaseName(const testing::TestParamInfo<Case>& c)
{
    return c.param.name;
}

// GoogleTest finds this by argument type and uses it in its messages; without it a case would be
// shown as a dump of its raw bytes.
void PrintTo(const GoodCase& c, std::ostream* out)
{
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(Encodings, DecodesWav, testing::ValuesIn(GoodCases()), CaseName<GoodCase>);

struct BadCase {
    std::string name;
    Bytes bytes;
};

void PrintTo(const BadCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<BadCase> BadCases()
{
    // 52 bytes: 12 of RIFF header, 24 of fmt chunk, 8 of data chunk header and 8 of samples. The
    // cuts and changed bytes below count on this layout.
    const Bytes good = Wav(Layout(1, 1, 8000, 16), Int16Samples({1, 2, 3, 4}));
    FmtLayout badAlign = Layout(1, 2, 8000, 16);
    // Two channels of two bytes make a frame of 4 bytes, so 3 contradicts the other fields.
    badAlign.blockAlign = 3;
    FmtLayout unknownGuid = Extensible(1, 1, 16, 16);
    unknownGuid.standardGuid = false;
    Bytes shortFmt = FmtBody(Layout(1, 1, 8000, 16));
    // Two bytes short of the 16 of a plain fmt body, which cuts off the bits per sample.
    shortFmt.resize(14);
    Bytes garbage(64);
    // A fixed start value makes the same garbage in each run, so a failure can be repeated. The
    // unsigned arithmetic wraps around by definition.
    std::uint32_t x = 12345;
    for (auto& b : garbage)
        b = std::uint8_t((x = x * 1103515245u + 12345u) >> 24);
    // FmtTruncated ends 10 bytes into the fmt body. DataTruncated lacks the last 2 of 8 declared
    // data bytes: a definite size that runs past the end is an error, unlike the unknown size
    // accepted among the good cases. LessThanOneFrame has 2 bytes where a stereo frame needs 4.
    return {
        {"Empty", {}},
        {"OnlyRiffTag", {'R', 'I', 'F', 'F'}},
        {"Garbage", garbage},
        {"BigEndianRifx",
         [&] {
             Bytes b = good;
             // Turns the tag into RIFX, the big-endian form of the container.
             b[3] = 'X';
             return b;
         }()},
        {"NotWave",
         [&] {
             Bytes b = good;
             b[8] = 'A';
             return b;
         }()},
        {"NoFmt", Riff({Chunk("data", Int16Samples({1, 2}))})},
        {"NoData", Riff({Chunk("fmt ", FmtBody(Layout(1, 1, 8000, 16)))})},
        {"FmtTooShort", Riff({Chunk("fmt ", shortFmt), Chunk("data", Int16Samples({1}))})},
        {"FmtTruncated", Bytes(good.begin(), good.begin() + 30)},
        {"DataTruncated", Bytes(good.begin(), good.end() - 2)},
        {"EmptyData", Wav(Layout(1, 1, 8000, 16), {})},
        {"LessThanOneFrame", Wav(Layout(1, 2, 8000, 16), Int16Samples({1}))},
        {"Adpcm", Wav(Layout(2, 1, 8000, 4), {1, 2, 3, 4})},
        {"Mp3", Wav(Layout(0x55, 1, 8000, 16), Int16Samples({1}))},
        {"EightBitFloat", Wav(Layout(3, 1, 8000, 8), {1})},
        {"ZeroBits", Wav(Layout(1, 1, 8000, 0), {1})},
        {"FortyBitPcm", Wav(Layout(1, 1, 8000, 40), {1, 2, 3, 4, 5})},
        {"ZeroChannels", Wav(Layout(1, 0, 8000, 16), Int16Samples({1}))},
        {"ZeroRate", Wav(Layout(1, 1, 0, 16), Int16Samples({1}))},
        {"AbsurdRate", Wav(Layout(1, 1, 4000000, 16), Int16Samples({1}))},
        {"BlockAlignMismatch", Wav(badAlign, Int16Samples({1, 2, 3}))},
        {"ExtensibleUnknownGuid", Wav(unknownGuid, Int16Samples({1}))},
        {"ExtensibleValidBitsTooMany", Wav(Extensible(1, 1, 16, 20), Int16Samples({1}))},
        {"ExtensibleTooShort", Riff({Chunk("fmt ",
                                           [] {
                                               Bytes b = FmtBody(Extensible(1, 1, 16, 16));
                                               // The extensible body is 40 bytes long. 24 of them
                                               // end right after the speaker mask, so the
                                               // sub-format that names the encoding is gone.
                                               b.resize(24);
                                               return b;
                                           }()),
                                     Chunk("data", Int16Samples({1}))})},
    };
}

class RejectsWav : public testing::TestWithParam<BadCase> {};

TEST_P(RejectsWav, WithAReason)
{
    const platform::WavDecodeResult result = DecodeWav(GetParam().bytes);
    EXPECT_FALSE(result.Ok());
    // No partly decoded samples may be left in a refused result, even where some could be read, as
    // in DataTruncated.
    EXPECT_TRUE(result.sound.samples.empty());
}

INSTANTIATE_TEST_SUITE_P(Broken, RejectsWav, testing::ValuesIn(BadCases()), CaseName<BadCase>);

// Every prefix of a valid file is either rejected or decodes fewer samples;
// nothing reads past the end (the sanitizer build checks that too).
TEST(DecodeWav, EveryTruncationIsHandled)
{
    // 94 bytes, with a padded odd chunk, an extensible fmt chunk and the data last. As the data
    // size is definite and nothing follows the samples, even a cut of one byte leaves the data
    // short, so the loop can demand a refusal at each length from 0 to 93.
    const Bytes good = Riff({Chunk("LIST", {'x'}), Chunk("fmt ", FmtBody(Extensible(3, 2, 32, 32))),
                             Chunk("data", FloatSamples({0.5f, -0.5f, 0.25f, -0.25f}))});
    for (std::size_t n = 0; n < good.size(); ++n) {
        // The prefix is copied into a vector of its own, so that reading past its end leaves the
        // vector rather than finding the rest of `good`.
        const Bytes prefix(good.begin(), good.begin() + std::ptrdiff_t(n));
        EXPECT_FALSE(DecodeWav(prefix).Ok()) << "prefix of " << n << " bytes";
    }
    // Shows that the refusals above come from the cuts and not from the layout.
    EXPECT_TRUE(DecodeWav(good).Ok());
}

} // namespace
