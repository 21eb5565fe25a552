// Sound files as players may put them there, decoded from memory, and the
// conversion of a decoded sound to what the audio device takes.
#include "platform/sound/sound_convert.h"
#include "platform/sound/sound_file.h"
#include "tests/sound/sound_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace soundtest;

namespace {

// How often one channel's signal rises through zero per second, over its
// first `seconds`; the signal must swing past a tenth of full scale each
// way, so that a lossy format's noise near silence does not count.
double Frequency(const std::vector<double>& samples, int channels, int channel, int rate, double seconds)
{
    // Capped at the frames present, so that a short sound is divided by its real length.
    const std::size_t frames = std::min(samples.size() / std::size_t(channels), std::size_t(seconds * rate));
    int rises = 0;
    bool low = false;
    for (std::size_t f = 0; f < frames; ++f) {
        const double v = samples[f * std::size_t(channels) + std::size_t(channel)];
        if (v < -0.1) low = true;
        // A rise counts only after a dip below -0.1, so small wobbles around zero add nothing. The
        // tone's first rise has no dip before it and is missed: 700 Hz for 0.3 s at 8000 Hz has
        // 210 cycles but 209 counted rises, and 209 * 8000 / 2400 is about 696.7. The callers'
        // tolerances allow for this.
        if (low && v > 0.1) {
            ++rises;
            low = false;
        }
    }
    return rises * double(rate) / double(frames);
}

double Peak(const std::vector<double>& samples)
{
    double peak = 0;
    for (double v : samples)
        peak = std::max(peak, std::abs(v));
    return peak;
}

// Each kind is written by libsndfile and read back through the game's decoder. A wrong sample
// width, scale or channel interleaving would show up in the length, peak or pitch.
TEST(SoundDecodeTest, everyKindOfWavFileDecodesToItsTone)
{
    struct Kind {
        const char* name;
        int format;
        int channels;
        int rate;
        double padding = 0; // seconds of silence a format may add at the end
    };
    const Kind kinds[] = {
        {.name = "unsigned 8-bit", .format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8, .channels = 1, .rate = 11025},
        {.name = "16-bit stereo", .format = SF_FORMAT_WAV | SF_FORMAT_PCM_16, .channels = 2, .rate = 48000},
        {.name = "24-bit", .format = SF_FORMAT_WAV | SF_FORMAT_PCM_24, .channels = 2, .rate = 96000},
        {.name = "32-bit", .format = SF_FORMAT_WAV | SF_FORMAT_PCM_32, .channels = 1, .rate = 22050},
        {.name = "float", .format = SF_FORMAT_WAV | SF_FORMAT_FLOAT, .channels = 1, .rate = 44100},
        {.name = "double", .format = SF_FORMAT_WAV | SF_FORMAT_DOUBLE, .channels = 1, .rate = 44100},
        {.name = "extensible 24-bit, six channels",
         .format = SF_FORMAT_WAVEX | SF_FORMAT_PCM_24,
         .channels = 6,
         .rate = 48000},
        {.name = "extensible float", .format = SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, .channels = 2, .rate = 32000},
        {.name = "mu-law", .format = SF_FORMAT_WAV | SF_FORMAT_ULAW, .channels = 1, .rate = 8000},
        // ADPCM fills up its last block.
        {.name = "IMA ADPCM",
         .format = SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM,
         .channels = 1,
         .rate = 22050,
         .padding = 0.05},
        {.name = "Microsoft ADPCM",
         .format = SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM,
         .channels = 2,
         .rate = 22050,
         .padding = 0.1},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        // The same file is overwritten for each kind, so decoding must finish before the next
        // round.
        const QString path = dir.filePath(QStringLiteral("tone.wav"));
        ASSERT_TRUE(WriteSound(path, k.format, k.rate, k.channels, Tone({{700, 0.3}}, k.rate, k.channels)));

        const platform::SoundDecodeResult decoded = DecodeFile(path);
        ASSERT_TRUE(decoded.Ok()) << decoded.error;
        EXPECT_EQ(decoded.sound.sampleRate, k.rate);
        EXPECT_EQ(decoded.sound.channels, k.channels);
        EXPECT_GE(decoded.sound.Frames(), std::size_t(0.3 * k.rate));
        // The decoded sound may be longer than the tone only by the format's padding and 1 ms: for
        // IMA ADPCM up to 0.351 s.
        EXPECT_LE(decoded.sound.Seconds(), 0.3 + k.padding + 0.001);
        const std::vector<double> samples(decoded.sound.samples.begin(), decoded.sound.samples.end());
        // Tone() defaults to a level of 0.5; the margin leaves room for the coarse and lossy
        // formats.
        EXPECT_NEAR(Peak(samples), 0.5, 0.03);
        // Only the first 0.3 s are counted, so padding at the end does not lower the measured
        // pitch.
        for (int c = 0; c < k.channels; ++c)
            EXPECT_NEAR(Frequency(samples, k.channels, c, k.rate, 0.3), 700, 10) << "channel " << c;
    }
}

// Float files may hold values past full scale, infinities and NaN; the
// decoded sound holds only playable samples.
TEST(SoundDecodeTest, floatSamplesOutsideFullScaleAreMadePlayable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("wild.wav"));
    const std::vector<float> wild = {0.25f, 3.0f, -7.5f, INFINITY, -INFINITY, NAN, -0.5f};
    ASSERT_TRUE(WriteSound(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 8000, 1, wild));

    const platform::SoundDecodeResult decoded = DecodeFile(path);
    ASSERT_TRUE(decoded.Ok()) << decoded.error;
    const std::vector<float>& s = decoded.sound.samples;
    ASSERT_EQ(s.size(), wild.size());
    // Exact comparison is right here: 0.25 and -0.5 are in range and must pass through unchanged,
    // while 3.0 and -7.5 are clamped to the nearest limit.
    EXPECT_EQ(s[0], 0.25f);
    EXPECT_EQ(s[1], 1.0f);
    EXPECT_EQ(s[2], -1.0f);
    EXPECT_EQ(s[6], -0.5f);
    // NaN fails both comparisons, so this catches it as well. For the infinities and NaN at
    // indices 3 to 5 it is the only check: the test requires a value in range but does not say
    // which.
    for (float v : s)
        EXPECT_TRUE(v >= -1.0f && v <= 1.0f) << v;
}

// Only what the limits keep is decoded: the first seconds, the first
// channels (each keeping its own tone), a rate above the limit resampled
// down with its pitch and level.
TEST(SoundDecodeTest, theLimitsKeepTheFirstSecondsChannelsAndRate)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* what;
        int rate;
        int channels;
        platform::SoundLimits limits;
        int keptRate;
        int keptChannels;
        double keptSeconds;
    };
    const Case cases[] = {
        {"the first seconds", 8000, 1, {.maxSeconds = 2.5}, 8000, 1, 2.5},
        {"the first channels", 22050, 6, {.maxSeconds = 10, .maxChannels = 2}, 22050, 2, 3.0},
        {"a lower rate", 96000, 2, {.maxSeconds = 10, .maxRate = 48000}, 48000, 2, 3.0},
        {"all three", 96000, 6, {.maxSeconds = 1, .maxChannels = 2, .maxRate = 44100}, 44100, 2, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Three seconds; channel n holds a tone of 300 + 100 n Hz.
        std::vector<float> samples;
        for (int f = 0; f < 3 * c.rate; ++f)
            for (int ch = 0; ch < c.channels; ++ch)
                samples.push_back(float(0.5 * std::sin(2 * M_PI * (300 + 100 * ch) * f / c.rate)));
        const QString path = dir.filePath(QStringLiteral("long.wav"));
        ASSERT_TRUE(WriteSound(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, c.rate, c.channels, samples));

        const platform::SoundDecodeResult decoded =
            platform::DecodeSoundFile(QFile::encodeName(path).toStdString(), c.limits);
        ASSERT_TRUE(decoded.Ok()) << decoded.error;
        EXPECT_EQ(decoded.sound.sampleRate, c.keptRate);
        EXPECT_EQ(decoded.sound.channels, c.keptChannels);
        EXPECT_EQ(decoded.sound.Frames(), std::size_t(c.keptSeconds * c.keptRate));
        const std::vector<double> kept(decoded.sound.samples.begin(), decoded.sound.samples.end());
        for (int ch = 0; ch < c.keptChannels; ++ch) {
            const std::vector<double> one = [&] {
                std::vector<double> out;
                for (std::size_t i = std::size_t(ch); i < kept.size(); i += std::size_t(c.keptChannels))
                    out.push_back(kept[i]);
                return out;
            }();
            EXPECT_NEAR(Peak(one), 0.5, 0.02) << "channel " << ch;
            EXPECT_NEAR(Frequency(one, 1, 0, c.keptRate, c.keptSeconds), 300 + 100 * ch, 3) << "channel " << ch;
        }
    }
}

// Asked between blocks, giving up ends the decoding at once as failed.
TEST(SoundDecodeTest, decodingStopsWhenTheCallerGivesUp)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("long.wav"));
    ASSERT_TRUE(WriteSound(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, Tone({{440, 2.0}}, 44100)));
    int asked = 0;
    const platform::SoundDecodeResult decoded =
        platform::DecodeSoundFile(QFile::encodeName(path).toStdString(), {}, [&] { return ++asked > 3; });
    EXPECT_FALSE(decoded.Ok());
    EXPECT_EQ(asked, 4);
    EXPECT_TRUE(decoded.sound.samples.empty());
}

// The device's samples read back as numbers in [-1, 1].
std::vector<double> ReadPcm(const std::vector<std::uint8_t>& bytes, platform::PcmSampleType type)
{
    std::vector<double> out;
    const std::size_t size = std::size_t(platform::BytesPerSample(type));
    // Bytes at the end that do not fill a whole sample are ignored.
    for (std::size_t i = 0; i + size <= bytes.size(); i += size) {
        const std::uint8_t* p = bytes.data() + i;
        switch (type) {
        case platform::PcmSampleType::UInt8:
            // Unsigned 8-bit has its zero at 128: byte 0 becomes -1, 128 becomes 0 and 255 becomes
            // about 0.992.
            out.push_back((int(*p) - 128) / 128.0);
            break;
        case platform::PcmSampleType::Int16: {
            std::int16_t v;
            // Copied rather than cast, since a byte pointer need not be aligned for the wider
            // type. The bytes are taken to be in the machine's own order.
            std::memcpy(&v, p, sizeof v);
            // Dividing by the magnitude of the lowest value maps -32768 to exactly -1 and keeps
            // 32767 just under 1; Int32 follows the same scheme.
            out.push_back(v / 32768.0);
            break;
        }
        case platform::PcmSampleType::Int32: {
            std::int32_t v;
            std::memcpy(&v, p, sizeof v);
            out.push_back(v / 2147483648.0);
            break;
        }
        case platform::PcmSampleType::Float: {
            float v;
            std::memcpy(&v, p, sizeof v);
            out.push_back(v);
            break;
        }
        }
    }
    return out;
}

// The one channel of a channel list, spread over frames.
std::vector<double> Channel(const std::vector<double>& samples, int channels, int channel)
{
    std::vector<double> out;
    // For channel 1 of 2 this takes samples 1, 3, 5 and so on.
    for (std::size_t i = std::size_t(channel); i < samples.size(); i += std::size_t(channels))
        out.push_back(samples[i]);
    return out;
}

TEST(SoundConvertTest, aToneKeepsItsPitchLengthAndLevelInEveryDeviceLayout)
{
    using platform::PcmSampleType;
    struct Case {
        const char* what;
        int fromRate;
        int fromChannels;
        platform::PcmLayout to;
        double level; // expected peak of each output channel
    };
    // The source tone has a level of 0.5 on every channel, so mixing identical channels leaves it
    // at 0.5. In the stereo to mono case the right channel is silenced below, and the average is
    // (0.5 + 0) / 2 = 0.25.
    const Case cases[] = {
        {.what = "mono to stereo, 8 to 48 kHz",
         .fromRate = 8000,
         .fromChannels = 1,
         .to = {48000, 2, PcmSampleType::Int16},
         .level = 0.5},
        {.what = "stereo to mono (the average)",
         .fromRate = 44100,
         .fromChannels = 2,
         .to = {44100, 1, PcmSampleType::Float},
         .level = 0.25},
        {.what = "six channels to stereo, 48 to 44.1 kHz",
         .fromRate = 48000,
         .fromChannels = 6,
         .to = {44100, 2, PcmSampleType::Int32},
         .level = 0.5},
        {.what = "to unsigned 8-bit, 44.1 to 22.05 kHz",
         .fromRate = 44100,
         .fromChannels = 1,
         .to = {22050, 1, PcmSampleType::UInt8},
         .level = 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::DecodedSound sound;
        sound.sampleRate = c.fromRate;
        sound.channels = c.fromChannels;
        sound.samples = Tone({{440, 1.0}}, c.fromRate, c.fromChannels);
        // With identical channels, averaging and simply dropping one would both give 0.5;
        // silencing one tells them apart.
        if (c.to.channels == 1 && c.fromChannels == 2) {
            // Only the left channel sounds: mono is half as loud.
            for (std::size_t i = 1; i < sound.samples.size(); i += 2)
                sound.samples[i] = 0;
        }

        const std::vector<double> pcm = ReadPcm(platform::ConvertToPcm(sound, c.to), c.to.type);
        ASSERT_EQ(pcm.size() % std::size_t(c.to.channels), 0u);
        // The source lasts one second, so the frame count should equal the device rate; 0.2
        // percent allows 96 frames at 48000 Hz for the resampler's edges.
        EXPECT_NEAR(double(pcm.size() / std::size_t(c.to.channels)), c.to.sampleRate, c.to.sampleRate * 0.002);
        for (int ch = 0; ch < c.to.channels; ++ch) {
            const std::vector<double> one = Channel(pcm, c.to.channels, ch);
            EXPECT_NEAR(Peak(one), c.level, 0.02) << "channel " << ch;
            // `one` already holds a single channel, hence 1 and 0 for the channel arguments.
            EXPECT_NEAR(Frequency(one, 1, 0, c.to.sampleRate, 1.0), 440, 3) << "channel " << ch;
        }
    }
}

// Resampling a full-scale square wave rings past full scale at each edge;
// the encoded samples stay at the limit instead of wrapping round.
TEST(SoundConvertTest, fullScaleSamplesDoNotWrapRound)
{
    // Eight halves of 2205 samples, alternating between +1 and -1, make a 10 Hz square wave 0.4 s
    // long.
    platform::DecodedSound sound;
    sound.sampleRate = 44100;
    sound.channels = 1;
    for (int half = 0; half < 8; ++half)
        sound.samples.insert(sound.samples.end(), 2205, half % 2 ? -1.0f : 1.0f);

    for (const platform::PcmSampleType type : {platform::PcmSampleType::UInt8, platform::PcmSampleType::Int16,
                                               platform::PcmSampleType::Int32, platform::PcmSampleType::Float}) {
        SCOPED_TRACE(int(type));
        const std::vector<double> pcm = ReadPcm(platform::ConvertToPcm(sound, {48000, 1, type}), type);
        // 8 * 2205 = 17640 samples at 44100 Hz become 17640 * 48000 / 44100 = 19200.
        ASSERT_NEAR(double(pcm.size()), 19200, 20);
        // Away from the edges each half holds its sign.
        for (std::size_t i = 0; i + 100 < pcm.size(); ++i) {
            // Each half of 2205 source samples becomes 2400 at 48000 Hz. The first and last
            // hundred or so are skipped, because the resampled edge rings there and may lie a few
            // samples off.
            const std::size_t inHalf = i % 2400;
            if (inHalf < 100 || inHalf > 2300) continue;
            // Even halves are positive and odd ones negative. An overshoot that wrapped round in
            // an integer type would flip the sign and fail here.
            ASSERT_EQ(pcm[i] > 0, (i / 2400) % 2 == 0) << "sample " << i << " is " << pcm[i];
        }
        // Only Float can fail this, since ReadPcm maps every integer sample into [-1, 1].
        EXPECT_LE(Peak(pcm), 1.0);
    }
}

// A few frames at a high rate are less than one frame at the device's rate.
TEST(SoundConvertTest, aSoundTooShortForTheDeviceRateConvertsToNothing)
{
    platform::DecodedSound sound;
    sound.sampleRate = 532288;
    sound.channels = 18;
    // Three frames of 18 channels. At 22050 Hz they last 3 * 22050 / 532288, about 0.12 of a
    // frame, so the result must be empty rather than rounded up to one frame.
    sound.samples.assign(18 * 3, 0.5f);

    for (const platform::PcmSampleType type : {platform::PcmSampleType::UInt8, platform::PcmSampleType::Float})
        EXPECT_TRUE(platform::ConvertToPcm(sound, {22050, 1, type}).empty());
}

} // namespace
