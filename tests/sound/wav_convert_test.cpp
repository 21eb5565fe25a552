/*
 * Checks the conversion of decoded float samples to the bytes a device takes. The steps are tried
 * one by one on small interleaved buffers: changing the channel count, changing the rate, and
 * encoding, the last as one parameterized test run for each sample type in the list. The final
 * test sends a whole sound through ConvertToPcm, where the steps work together.
 */
#include "platform/sound/wav_convert.h"
#include "platform/sound/wav_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

using namespace platform;

namespace {

TEST(RemixChannels, MonoGoesToEveryChannel)
{
    EXPECT_EQ(RemixChannels(std::vector<float>{0.5f, -0.25f}, 1, 3),
              (std::vector<float>{0.5f, 0.5f, 0.5f, -0.25f, -0.25f, -0.25f}));
}

TEST(RemixChannels, ManyChannelsAverageToMono)
{
    // Each frame becomes its mean: (0.5 - 0.5) / 2 = 0 and (1 + 0) / 2 = 0.5.
    EXPECT_EQ(RemixChannels(std::vector<float>{0.5f, -0.5f, 1.0f, 0.0f}, 2, 1), (std::vector<float>{0.0f, 0.5f}));
}

TEST(RemixChannels, SurroundKeepsTheFrontPair)
{
    // Going from six channels to two drops the other four rather than mixing them in; going from
    // two to four fills the new ones with silence.
    EXPECT_EQ(RemixChannels(std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}, 6, 2),
              (std::vector<float>{0.1f, 0.2f}));
    EXPECT_EQ(RemixChannels(std::vector<float>{0.1f, 0.2f}, 2, 4), (std::vector<float>{0.1f, 0.2f, 0.0f, 0.0f}));
}

TEST(Resample, DoublingInterpolatesBetweenFrames)
{
    // The input is two stereo frames, (0, 1) and (0, -1). Output frames fall at source positions
    // 0, 0.5, 1 and 1.5: the second is the midpoint (0, 0), and the last, past the end, repeats
    // the final frame.
    const std::vector<float> out = Resample(std::vector<float>{0.0f, 1.0f, 0.0f, -1.0f}, 2, 8000, 16000);
    EXPECT_EQ(out, (std::vector<float>{0.0f, 1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, -1.0f}));
}

TEST(Resample, KeepsTheDuration)
{
    const std::vector<float> second(48000, 0.25f);
    EXPECT_EQ(Resample(second, 1, 48000, 44100).size(), 44100u);
    // Read as stereo, the 48000 samples are 24000 frames, half a second: 11025 frames at 22050 Hz,
    // again 22050 samples.
    EXPECT_EQ(Resample(second, 2, 48000, 22050).size(), 22050u);
    EXPECT_EQ(Resample(second, 1, 48000, 48000), second);
}

struct EncodeCase {
    PcmSampleType type;
    std::vector<std::uint8_t> expected; // of the samples -1, 0, 1 and an out-of-range 2
};

const char* TypeName(PcmSampleType type)
{
    switch (type) {
    case PcmSampleType::UInt8:
        return "UInt8";
    case PcmSampleType::Int16:
        return "Int16";
    case PcmSampleType::Int32:
        return "Int32";
    case PcmSampleType::Float:
        return "Float";
    }
    return "Unknown";
}

void PrintTo(const EncodeCase& c, std::ostream* out)
{
    *out << TypeName(c.type);
}

class EncodesPcm : public testing::TestWithParam<EncodeCase> {};

TEST_P(EncodesPcm, ExtremesAndSilence)
{
    const std::vector<float> samples = {-1.0f, 0.0f, 1.0f, 2.0f};
    EXPECT_EQ(EncodePcm(samples, GetParam().type), GetParam().expected);
    // A buffer is silenced with one repeated byte, so each byte of an encoded zero must equal it:
    // 128 for UInt8, 0 for the others.
    const std::vector<std::uint8_t> silence = EncodePcm(std::vector<float>{0.0f}, GetParam().type);
    for (std::uint8_t b : silence)
        EXPECT_EQ(b, SilenceByte(GetParam().type));
}

std::vector<std::uint8_t> Bytes(const void* data, std::size_t size)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    // Pointers do not convert to std::uint8_t, so the braces pick the iterator-range constructor,
    // not a list of two elements.
    return {p, p + size};
}

template <typename T> std::vector<std::uint8_t> Native(std::initializer_list<T> values)
{
    std::vector<T> v(values);
    return Bytes(v.data(), v.size() * sizeof(T));
}

INSTANTIATE_TEST_SUITE_P(
    Types, EncodesPcm,
    testing::Values(EncodeCase{PcmSampleType::UInt8, {1, 128, 255, 255}},
                    EncodeCase{PcmSampleType::Int16, Native<std::int16_t>({-32767, 0, 32767, 32767})},
                    EncodeCase{PcmSampleType::Int32, Native<std::int32_t>({-2147483647, 0, 2147483647, 2147483647})},
                    EncodeCase{PcmSampleType::Float, Native<float>({-1.0f, 0.0f, 1.0f, 1.0f})}),
    [](const testing::TestParamInfo<EncodeCase>& testInfo) { return std::string(TypeName(testInfo.param.type)); });

TEST(ConvertToPcm, RemixesResamplesAndEncodes)
{
    WavSound sound;
    sound.format.channels = 1;
    sound.format.sampleRate = 22050;
    sound.samples.assign(22050, 0.5f); // one second of mono
    const std::vector<std::uint8_t> pcm = ConvertToPcm(sound, {44100, 2, PcmSampleType::Int16});
    // One second at 44100 frames, two channels and two bytes a sample: 176400 bytes.
    ASSERT_EQ(pcm.size(), 44100u * 2 * 2);
    std::int16_t last;
    std::memcpy(&last, pcm.data() + pcm.size() - 2, 2);
    // 0.5 * 32767 is 16383.5, which rounds up.
    EXPECT_EQ(last, 16384);
}

} // namespace
