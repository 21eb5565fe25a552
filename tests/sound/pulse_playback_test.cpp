// WavSoundPlayer through a real PulseAudio server: a private headless server
// with a null sink, whose monitor is recorded and analysed. Proves that every
// sound is heard whole (QSoundEffect loses the last 100-180 ms) and that a new
// sound silences the old one. Also prints the delay from PlayAsync to sound.
#include "platform/sound/audio_thread.h"
#include "platform/sound/sound_file.h"
#include "platform/sound/sound_playback.h"
#include "platform/sound/sound_player.h"
#include "tests/sound/pulse_server.h"
#include "tests/sound/signal_analysis.h"
#include "tests/sound/sound_files.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QPointer>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

using namespace soundtest;

namespace {

PulseServer* server = nullptr;
QString serverProblem;

constexpr int kRate = 44100;
// Tolerance for lengths measured in the recording: a few milliseconds.
constexpr double kToleranceMs = 6;
// How much the recording holds before a sound is played.
constexpr int kLeadMs = 300;

class PulsePlaybackTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!server) GTEST_SKIP() << "no PulseAudio server for the test: " << serverProblem.toStdString();
        ASSERT_TRUE(dir_.isValid());
    }

    QString PathOf(const char* name) const { return QDir(dir_.path()).filePath(QString::fromLatin1(name)); }

    // Records the null sink while `play` runs, then for `afterMs` more.
    Recording Record(const std::function<void()>& play, int afterMs)
    {
        const QString path = QDir(dir_.path()).filePath(QStringLiteral("recording.wav"));
        MonitorRecorder recorder(*server, path);
        EXPECT_TRUE(recorder.Start()) << "parecord did not start";
        EXPECT_TRUE(recorder.WaitUntilRecorded(kLeadMs)) << "parecord records nothing";
        play();
        QTest::qWait(afterMs);
        EXPECT_TRUE(recorder.Stop()) << "parecord did not end cleanly";

        platform::SoundDecodeResult decoded = DecodeFile(path, 600);
        EXPECT_TRUE(decoded.Ok()) << decoded.error;
        EXPECT_EQ(decoded.sound.channels, 1);
        return {std::move(decoded.sound.samples), decoded.sound.sampleRate};
    }

    QTemporaryDir dir_;
};

std::string Describe(const Recording& r, const std::vector<Span>& spans);

// The playbacks on the audio thread, each given to `visit` there; their
// number. Each playback is deleted once its sound has ended.
int Playbacks(const std::function<void(platform::SoundPlayback*)>& visit = {})
{
    int count = 0;
    QSemaphore done;
    platform::AudioThread::Instance().Post([&] {
        for (platform::SoundPlayback* playback : platform::AudioThread::Instance().Playbacks()) {
            ++count;
            if (visit) visit(playback);
        }
        done.release();
    });
    done.acquire();
    return count;
}

// Spans of sound at a tenth of the recording's peak, bridging zero crossings.
std::vector<Span> Audible(const Recording& r)
{
    const std::vector<Span> spans = AudibleSpans(r, Peak(r) / 10, std::size_t(r.rate / 500));
    std::printf("recorded %.1f ms, audible:%s\n", r.Ms(r.samples.size()), Describe(r, spans).c_str());
    return spans;
}

std::string Describe(const Recording& r, const std::vector<Span>& spans)
{
    std::string text;
    for (const Span& s : spans) {
        char line[80];
        std::snprintf(line, sizeof line, " [%.1f ms, %.1f ms)", r.Ms(s.begin), r.Ms(s.end));
        text += line;
    }
    return text;
}

// 800 ms at 440 Hz, then a final 200 ms at 1320 Hz: the part QSoundEffect loses.
TEST_F(PulsePlaybackTest, wholeSoundIsHeardIncludingItsLastMoments)
{
    ASSERT_TRUE(WriteToneWav(PathOf("tone.wav"), {{440, 0.8}, {1320, 0.2}}, kRate));
    platform::WavSoundPlayer player({dir_.path()});
    ASSERT_TRUE(ServerListsAnOutput());

    const Recording r = Record([&] { player.PlayAsync(QStringLiteral("tone.wav")); }, 3000);
    ASSERT_GT(Peak(r), 0.1f) << "nothing was heard";
    const std::vector<Span> spans = Audible(r);
    ASSERT_FALSE(spans.empty());
    const std::size_t begin = spans.front().begin;
    const std::size_t end = spans.back().end;
    // Gaps would mean the server ran dry (a loaded machine); the sound is
    // still whole if the audible parts add up to it.
    EXPECT_NEAR(r.Ms(TotalLength(spans)), 1000, kToleranceMs) << "audible:" << Describe(r, spans);

    // The change of tone is where a short window's centre turns to 1320 Hz.
    const std::size_t window = std::size_t(r.rate / 200);
    const std::size_t high = FirstDominant(r, begin, window, 1320, 440, 10) + window / 2;
    ASSERT_LT(high, end) << "the final 1320 Hz part is missing";
    EXPECT_NEAR(r.Ms(end - high), 200, kToleranceMs) << "audible:" << Describe(r, spans);
    EXPECT_NEAR(r.Ms(high - begin), 800, kToleranceMs) << "audible:" << Describe(r, spans);
    // The very last milliseconds are the high tone at full strength.
    EXPECT_GT(ToneAmplitude(r, end - 3 * window, 2 * window, 1320), 0.7 * Peak(r));
    // Seconds after the end, the player has closed its stream and let go of
    // everything it used for playing (no timers left behind).
    EXPECT_EQ(server->PlaybackStreams(), 0);
    EXPECT_EQ(Playbacks(), 0);
    std::printf("heard %.1f ms in all: %.1f ms at 440 Hz, then %.1f ms at 1320 Hz\n", r.Ms(TotalLength(spans)),
                r.Ms(high - begin), r.Ms(end - high));
}

// A long tone replaced after a second by a short one: the long one must stop
// at once and the short one play whole.
TEST_F(PulsePlaybackTest, newSoundSilencesTheOldOne)
{
    ASSERT_TRUE(WriteToneWav(PathOf("long.wav"), {{440, 4.0}}, kRate));
    ASSERT_TRUE(WriteToneWav(PathOf("short.wav"), {{880, 0.5}}, kRate));
    platform::WavSoundPlayer player({dir_.path()});

    const Recording r = Record(
        [&] {
            player.PlayAsync(QStringLiteral("long.wav"));
            QTest::qWait(1000);
            player.PlayAsync(QStringLiteral("short.wav"));
        },
        3000);
    const std::vector<Span> spans = Audible(r);
    ASSERT_FALSE(spans.empty()) << "nothing was heard";
    // Long windows tell 440 from 880 Hz cleanly; the new sound begins at the
    // first audible sample of the first window where 880 Hz rules (the old
    // sound has stopped before the new stream starts).
    const std::size_t window = std::size_t(r.rate / 50);
    const std::size_t found = FirstDominant(r, spans.front().begin, window, 880, 440, 10);
    ASSERT_LT(found, r.samples.size()) << "the second sound was not heard";
    std::size_t second = found;
    for (const Span& s : spans) {
        if (s.end > found) {
            second = std::max(s.begin, found);
            break;
        }
    }

    EXPECT_GT(r.Ms(second - spans.front().begin), 200) << "the first sound did not play";
    EXPECT_LT(r.Ms(second - spans.front().begin), 3500) << "the first sound was not cut short";
    // The window where 880 Hz first rules may still hold the old sound's last
    // moments, where the two meet: from the window after it on, nothing of
    // the old sound is left.
    double oldAfterNew = 0;
    for (std::size_t i = found + window; i + window <= r.samples.size(); i += window)
        oldAfterNew = std::max(oldAfterNew, ToneAmplitude(r, i, window, 440));
    EXPECT_LT(oldAfterNew, 0.02 * Peak(r)) << "the first sound went on under the second";
    EXPECT_NEAR(r.Ms(spans.back().end - second), 500, kToleranceMs) << "audible:" << Describe(r, spans);
}

// The player destroyed while its sound plays, or just after the sound has
// ended (the finished playback's deletion still pending on the audio
// thread). Either way the sound stops, its stream closes and the playback is
// deleted once.
TEST_F(PulsePlaybackTest, playerCanGoAtAnyMomentOfItsSound)
{
    ASSERT_TRUE(WriteToneWav(PathOf("blip.wav"), {{1000, 0.1}}, kRate));
    ASSERT_TRUE(WriteToneWav(PathOf("long.wav"), {{440, 4.0}}, kRate));
    struct Moment {
        const char* what;
        const char* sound;
        bool waitForEnd;
    };
    for (const Moment& m : {Moment{"while the sound plays", "long.wav", false},
                            Moment{"right after the sound has ended", "blip.wav", true}}) {
        SCOPED_TRACE(m.what);
        ASSERT_EQ(Playbacks(), 0);
        auto player = std::make_unique<platform::WavSoundPlayer>(QStringList{dir_.path()});
        player->PlayAsync(QString::fromLatin1(m.sound));
        // Told on the audio thread the moment the sound has ended.
        std::atomic<bool> finished = false;
        const QDeadlineTimer started(5000);
        int found = 0;
        while (found == 0 && !started.hasExpired()) {
            found = Playbacks([&](platform::SoundPlayback* playback) {
                QObject::connect(playback, &platform::SoundPlayback::Finished, playback, [&] { finished = true; });
            });
        }
        ASSERT_EQ(found, 1) << "the sound did not start";
        const QDeadlineTimer deadline(m.waitForEnd ? 20000 : 300);
        while (!(m.waitForEnd && finished) && !deadline.hasExpired())
            std::this_thread::yield();
        ASSERT_EQ(finished, m.waitForEnd);

        player.reset();
        QTest::qWait(500);
        EXPECT_EQ(Playbacks(), 0);
        EXPECT_EQ(server->PlaybackStreams(), 0);
    }
}

// Files of the kinds a player may put there, one after another: each one
// heard whole.
TEST_F(PulsePlaybackTest, everyKindOfFileIsHeardWhole)
{
    struct Kind {
        const char* name;
        int format;
        int channels;
        int rate;
    };
    const Kind kinds[] = {
        {.name = "pcm8.wav", .format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8, .channels = 1, .rate = 11025},
        {.name = "pcm16.wav", .format = SF_FORMAT_WAV | SF_FORMAT_PCM_16, .channels = 2, .rate = 48000},
        {.name = "pcm24.wav", .format = SF_FORMAT_WAV | SF_FORMAT_PCM_24, .channels = 2, .rate = 96000},
        {.name = "pcm32.wav", .format = SF_FORMAT_WAV | SF_FORMAT_PCM_32, .channels = 1, .rate = 22050},
        {.name = "float.wav", .format = SF_FORMAT_WAV | SF_FORMAT_FLOAT, .channels = 1, .rate = 44100},
        {.name = "ext24six.wav", .format = SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, .channels = 6, .rate = 48000},
        {.name = "extfloat.wav", .format = SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, .channels = 2, .rate = 32000},
        {.name = "adpcm.wav", .format = SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, .channels = 1, .rate = 22050},
    };
    for (const Kind& k : kinds)
        ASSERT_TRUE(WriteSound(PathOf(k.name), k.format, k.rate, k.channels, Tone({{700, 0.3}}, k.rate, k.channels)))
            << k.name;
    platform::WavSoundPlayer player({dir_.path()});

    const Recording r = Record(
        [&] {
            for (const Kind& k : kinds) {
                player.PlayAsync(QString::fromLatin1(k.name));
                QTest::qWait(1000);
            }
        },
        2000);
    const std::vector<Span> spans = Audible(r);
    ASSERT_EQ(spans.size(), std::size(kinds)) << "audible:" << Describe(r, spans);
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        EXPECT_NEAR(r.Ms(spans[i].Length()), 300, kToleranceMs) << kinds[i].name;
        EXPECT_GT(ToneAmplitude(r, spans[i].begin, spans[i].Length(), 700), 0.8 * Peak(r)) << kinds[i].name;
    }
}

// Not a pass/fail check: prints how long a sound takes from PlayAsync to the
// sink, seen through an in-process capture of the monitor (which adds its
// own few milliseconds).
TEST_F(PulsePlaybackTest, reportsLatencyFromPlayToSound)
{
    ASSERT_TRUE(WriteToneWav(PathOf("blip.wav"), {{1000, 0.15}}, kRate));
    platform::WavSoundPlayer player({dir_.path()});

    QAudioDevice monitor;
    for (const QAudioDevice& d : QMediaDevices::audioInputs())
        if (d.id() == QByteArrayLiteral("capture")) monitor = d;
    ASSERT_FALSE(monitor.isNull()) << "the source carrying the null sink's monitor is not listed";
    QAudioFormat format;
    format.setSampleRate(kRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    QAudioSource source(monitor, format);
    source.setBufferSize(format.bytesForDuration(10000));
    QByteArray captured;
    QIODevice* io = source.start();
    ASSERT_NE(io, nullptr);
    QObject::connect(io, &QIODevice::readyRead, io, [&] { captured += io->readAll(); });
    QTest::qWait(1000);

    std::vector<double> latencies;
    for (int round = 0; round < 9; ++round) {
        captured += io->readAll();
        const qsizetype start = captured.size() / 2;
        player.PlayAsync(QStringLiteral("blip.wav"));
        QTest::qWait(900);
        captured += io->readAll();
        const auto* samples = reinterpret_cast<const std::int16_t*>(captured.constData());
        for (qsizetype i = start; i < captured.size() / 2; ++i) {
            if (std::abs(samples[i]) > 1600) {
                latencies.push_back(1000.0 * double(i - start) / kRate);
                break;
            }
        }
    }
    source.stop();
    ASSERT_FALSE(latencies.empty()) << "no onset was captured";
    std::string all;
    for (double ms : latencies) {
        all += ' ';
        all += std::to_string(int(ms + 0.5));
    }
    std::sort(latencies.begin(), latencies.end());
    const double median = latencies[latencies.size() / 2];
    std::printf("PlayAsync to sound at the sink, ms:%s; median %.1f ms\n", all.c_str(), median);
    RecordProperty("latency_median_ms", std::to_string(median));
}

} // namespace

int main(int argc, char** argv)
{
    return soundtest::RunAllTestsOnPrivateServer<QGuiApplication>(argc, argv, server, serverProblem);
}
