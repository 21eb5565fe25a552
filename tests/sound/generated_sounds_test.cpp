// The sounds made by pelloway-make-sounds, checked by analysis.
#include "platform/sound/sound_file.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>

namespace {

struct Measured {
    platform::DecodedSound sound;
    int format = 0; // libsndfile's name of the file's format
    double seconds = 0;
    double peak = 0;   // largest magnitude, full scale 1
    double mean = 0;   // DC offset
    double energy = 0; // sum of squares over the file, in full-scale seconds
    double ends = 0;   // magnitude of the first and the last sample
    double rise = 0;   // largest magnitude in the first quarter millisecond
};

std::vector<std::uint8_t> ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = file.readAll();
    return {b.begin(), b.end()};
}

class GeneratedSoundsTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        ASSERT_TRUE(dir_->isValid());
        ASSERT_EQ(QProcess::execute(QStringLiteral(PELLOWAY_MAKE_SOUNDS), {dir_->path()}), 0);
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }

    static QString PathOf(const std::string& name) { return QDir(dir_->path()).filePath(QString::fromStdString(name)); }

    static Measured Measure(const std::string& name)
    {
        Measured m;
        const std::vector<std::uint8_t> bytes = ReadBytes(PathOf(name));
        platform::SoundDecodeResult decoded = platform::DecodeSound(bytes, {.maxSeconds = 300});
        EXPECT_TRUE(decoded.Ok()) << name << ": " << decoded.error;
        m.sound = std::move(decoded.sound);
        SF_INFO info{};
        if (SNDFILE* file = sf_open(QFile::encodeName(PathOf(name)).constData(), SFM_READ, &info)) {
            m.format = info.format;
            sf_close(file);
        }
        const std::vector<float>& s = m.sound.samples;
        const int rate = m.sound.sampleRate;
        m.seconds = m.sound.Seconds();
        double sum = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double v = s[i];
            m.peak = std::max(m.peak, std::abs(v));
            sum += v;
            m.energy += v * v / rate;
            if (i < std::size_t(rate / 4000)) m.rise = std::max(m.rise, std::abs(v));
        }
        m.mean = s.empty() ? 0 : sum / double(s.size());
        if (!s.empty()) m.ends = std::max(std::abs(s.front()), std::abs(s.back()));
        return m;
    }

    static QTemporaryDir* dir_;
};

QTemporaryDir* GeneratedSoundsTest::dir_ = nullptr;

// FNV-1a of all eight files in the order of kSounds.
constexpr std::uint64_t kSoundsDigest = 0xef70b6b9ddbc8f63ull;

struct Expectation {
    const char* name;
    double minSeconds;
    double maxSeconds;
};

constexpr Expectation kSounds[] = {
    {.name = "shuffle.wav", .minSeconds = 0.8, .maxSeconds = 1.2},
    {.name = "win1.wav", .minSeconds = 0.3, .maxSeconds = 0.5},
    {.name = "win2.wav", .minSeconds = 0.4, .maxSeconds = 1.0},
    {.name = "win3.wav", .minSeconds = 0.5, .maxSeconds = 1.2},
    {.name = "win4.wav", .minSeconds = 0.8, .maxSeconds = 1.6},
    {.name = "win5.wav", .minSeconds = 1.0, .maxSeconds = 2.0},
    {.name = "win6.wav", .minSeconds = 1.6, .maxSeconds = 2.4},
    {.name = "default.wav", .minSeconds = 0.2, .maxSeconds = 0.4},
};

TEST_F(GeneratedSoundsTest, areShortClean16BitMonoPcm)
{
    for (const Expectation& e : kSounds) {
        SCOPED_TRACE(e.name);
        const Measured m = Measure(e.name);
        // Plain (not extensible) WAV.
        EXPECT_EQ(m.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        EXPECT_EQ(m.sound.channels, 1);
        EXPECT_TRUE(m.sound.sampleRate == 22050 || m.sound.sampleRate == 44100) << m.sound.sampleRate;
        EXPECT_GE(m.seconds, e.minSeconds);
        EXPECT_LE(m.seconds, e.maxSeconds);
        // Loud enough to hear, at most about -1 dBFS, no offset, and no click
        // at either end: silence at the ends and a ramp rather than a jump.
        EXPECT_GT(m.peak, 0.3);
        EXPECT_LE(m.peak, 0.891);
        EXPECT_LT(std::abs(m.mean), 0.001);
        EXPECT_LT(m.ends, 0.001);
        EXPECT_LT(m.rise, m.peak / 4);
    }
}

// Better hands get longer, louder and fuller sounds.
TEST_F(GeneratedSoundsTest, winSoundsGrowInExcitement)
{
    Measured previous = Measure("win1.wav");
    for (const char* name : {"win2.wav", "win3.wav", "win4.wav", "win5.wav", "win6.wav"}) {
        SCOPED_TRACE(name);
        const Measured m = Measure(name);
        EXPECT_GT(m.seconds, previous.seconds);
        EXPECT_GT(m.peak, previous.peak);
        EXPECT_GT(m.energy, previous.energy);
        previous = m;
    }
}

// Integer synthesis: the same bytes on every run and every machine. When the
// sounds are changed on purpose, print the new digest and update it here.
TEST_F(GeneratedSoundsTest, areByteIdenticalEverywhere)
{
    QTemporaryDir again;
    ASSERT_TRUE(again.isValid());
    ASSERT_EQ(QProcess::execute(QStringLiteral(PELLOWAY_MAKE_SOUNDS), {again.path()}), 0);
    std::uint64_t digest = 1469598103934665603ull;
    for (const Expectation& e : kSounds) {
        const std::vector<std::uint8_t> bytes = ReadBytes(PathOf(e.name));
        EXPECT_EQ(bytes, ReadBytes(QDir(again.path()).filePath(QString::fromLatin1(e.name)))) << e.name;
        for (std::uint8_t b : bytes)
            digest = (digest ^ b) * 1099511628211ull;
    }
    EXPECT_EQ(digest, kSoundsDigest) << "digest 0x" << std::hex << digest;
}

// The default sound compiled into the program is the generated one.
TEST_F(GeneratedSoundsTest, defaultSoundIsBuiltIn)
{
    const std::vector<std::uint8_t> builtIn = ReadBytes(QStringLiteral(":/sounds/default.wav"));
    ASSERT_FALSE(builtIn.empty());
    EXPECT_EQ(builtIn, ReadBytes(PathOf("default.wav")));
}

} // namespace
