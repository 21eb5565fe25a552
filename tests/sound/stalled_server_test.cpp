// A sound server that accepts connections and never answers (a private
// PulseAudio server stopped with SIGSTOP, as a hung one behaves): the game's
// thread goes on, "&Sounds On" comes out unchecked and greyed as without a
// device, and once the server answers again sounds play. libpulse gives up
// on such a server only after 30 s, so every bound below is far from that.
//
// Each suite runs in a process of its own (see CMakeLists.txt): Qt's audio
// engine connects once, at the first question, and stays.
#include "game/main_form.h"
#include "game/program.h"
#include "platform/sound/output_watch.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_file.h"
#include "platform/sound/sound_player.h"
#include "tests/sound/pulse_server.h"
#include "tests/sound/signal_analysis.h"
#include "tests/sound/sound_files.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdio>

using namespace soundtest;
using platform::OutputWatch;

namespace {

PulseServer* server = nullptr;
QString serverProblem;

// Far below the 30 s a stalled server holds a caller, far above any pause a
// loaded machine makes.
constexpr qint64 kResponsiveMs = 3000;

// A timer on the game's thread and the longest the thread went without
// getting back to it: the longest the game was frozen.
class Heartbeat {
public:
    Heartbeat()
    {
        QObject::connect(&timer_, &QTimer::timeout, &timer_,
                         [this] { longest_ = std::max(longest_, since_.restart()); });
        timer_.start(10);
        since_.start();
    }
    qint64 LongestGapMs()
    {
        QCoreApplication::processEvents();
        return longest_;
    }

private:
    QTimer timer_;
    QElapsedTimer since_;
    qint64 longest_ = 0;
};

// Runs `action` and returns how long it held the calling thread.
template <typename Action> qint64 MsTaken(Action action)
{
    QElapsedTimer timer;
    timer.start();
    action();
    return timer.elapsed();
}

void OpenGameMenu()
{
    FormMain->Game1->popup(FormMain->mapToGlobal(QPoint(0, 0)));
    FormMain->Game1->hide();
}

class StalledServerTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!server) GTEST_SKIP() << "no PulseAudio server for the test: " << serverProblem.toStdString();
        ASSERT_TRUE(dir_.isValid());
    }
    QString PathOf(const char* name) const { return QDir(dir_.path()).filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir_;
};

// The server hangs before the game first asks for the outputs.
class StalledFromTheStartTest : public StalledServerTest {};

// Time enough for the watch to give up on the server, on a loaded machine.
constexpr int kGreyedWithinMs = 5000;

TEST_F(StalledFromTheStartTest, soundsOnGreysWithoutTheGameWaitingForTheServer)
{
    ASSERT_TRUE(server->Pause());
    CreateForms(PathOf("r.db"));
    FormMain->show();
    Heartbeat heartbeat;
    QTest::qWait(100);

    const qint64 menuMs = MsTaken(OpenGameMenu);
    QTest::qWait(100);
    FormMain->Deal->click();
    EXPECT_TRUE(QTest::qWaitFor([] { return !FormMain->mnuSounds->isEnabled(); }, kGreyedWithinMs));
    QTest::qWait(300);

    std::printf("the Game menu opened in %lld ms; longest freeze %lld ms\n", menuMs, heartbeat.LongestGapMs());
    EXPECT_LT(menuMs, kResponsiveMs);
    EXPECT_LT(heartbeat.LongestGapMs(), kResponsiveMs);
    EXPECT_FALSE(FormMain->mnuSounds->isChecked());
    DestroyForms();
}

// A screen reader listening from the start reads the table as it appears.
TEST_F(StalledFromTheStartTest, withAScreenReaderTheTableStillAppears)
{
    ASSERT_TRUE(server->Pause());
    CreateForms(PathOf("r.db"));
    const qint64 activateMs = MsTaken([] {
        QAccessible::setActive(true);
        FormMain->show();
        QTest::qWait(100);
    });
    EXPECT_TRUE(QTest::qWaitFor([] { return !FormMain->mnuSounds->isEnabled(); }, kGreyedWithinMs));
    QAccessible::setActive(false);

    std::printf("showing the table with a screen reader took %lld ms\n", activateMs);
    EXPECT_LT(activateMs, kResponsiveMs);
    EXPECT_TRUE(FormMain->isVisible());
    EXPECT_FALSE(FormMain->mnuSounds->isChecked());
    DestroyForms();
}

// Once the server answers again, "&Sounds On" of the same table follows,
// and so does the next table's (the next run's) from its start.
TEST_F(StalledFromTheStartTest, soundsOnFollowsAServerThatAnswersAgain)
{
    ASSERT_TRUE(server->Pause());
    EXPECT_FALSE(ServerListsAnOutput());
    CreateForms(PathOf("r.db"));
    FormMain->show();
    ASSERT_TRUE(QTest::qWaitFor([] { return !FormMain->mnuSounds->isEnabled(); }, kGreyedWithinMs));

    ASSERT_TRUE(server->Resume());
    const QDeadlineTimer deadline(20000);
    while (!FormMain->mnuSounds->isEnabled() && !deadline.hasExpired()) {
        OpenGameMenu();
        QTest::qWait(100);
    }
    EXPECT_TRUE(FormMain->mnuSounds->isEnabled()) << "the server answers again, and the table never heard it";
    EXPECT_TRUE(FormMain->mnuSounds->isChecked());
    DestroyForms();

    CreateForms(PathOf("r.db"));
    FormMain->show();
    QTest::qWait(OutputWatch::kAnswerWaitMs + 200);
    EXPECT_TRUE(FormMain->mnuSounds->isChecked());
    EXPECT_TRUE(FormMain->mnuSounds->isEnabled());
    DestroyForms();
}

// The server hangs in the middle of a run whose sounds were on.
class StalledMidRunTest : public StalledServerTest {};

TEST_F(StalledMidRunTest, playingReturnsAtOnceAndOnlyNewSoundsPlayOnceTheServerAnswers)
{
    ASSERT_TRUE(WriteToneWav(PathOf("stale.wav"), {{440, 0.5}}));
    ASSERT_TRUE(WriteToneWav(PathOf("fresh.wav"), {{880, 0.5}}));
    platform::WavSoundPlayer player({dir_.path()});
    ASSERT_TRUE(ServerListsAnOutput());
    player.PlayAsync(QStringLiteral("stale.wav"));
    QTest::qWait(1500);

    ASSERT_TRUE(server->Pause());
    Heartbeat heartbeat;
    qint64 longestPlayMs = 0;
    for (int i = 0; i < 3; ++i) {
        longestPlayMs = std::max(longestPlayMs, MsTaken([&] { player.PlayAsync(QStringLiteral("stale.wav")); }));
        QTest::qWait(300);
    }
    const bool hasOutput = ServerListsAnOutput();
    QTest::qWait(300);
    std::printf("PlayAsync took at most %lld ms; longest freeze %lld ms\n", longestPlayMs, heartbeat.LongestGapMs());
    EXPECT_LT(longestPlayMs, kResponsiveMs);
    EXPECT_FALSE(hasOutput) << "a server that does not answer counts as no output";
    EXPECT_LT(heartbeat.LongestGapMs(), kResponsiveMs);

    // Back again: what was asked for during the stall is not played late.
    ASSERT_TRUE(server->Resume());
    const QDeadlineTimer deadline(20000);
    while (!ServerListsAnOutput() && !deadline.hasExpired())
        QTest::qWait(50);
    ASSERT_TRUE(ServerListsAnOutput());
    QTest::qWait(1500);
    const QString path = PathOf("recording.wav");
    MonitorRecorder recorder(*server, path);
    ASSERT_TRUE(recorder.Start());
    ASSERT_TRUE(recorder.WaitUntilRecorded(300));
    player.PlayAsync(QStringLiteral("fresh.wav"));
    QTest::qWait(2500);
    ASSERT_TRUE(recorder.Stop());

    platform::SoundDecodeResult decoded = DecodeFile(path, 600);
    ASSERT_TRUE(decoded.Ok()) << decoded.error;
    const Recording r{std::move(decoded.sound.samples), decoded.sound.sampleRate};
    ASSERT_GT(Peak(r), 0.1f) << "nothing was heard";
    const std::vector<Span> spans = AudibleSpans(r, Peak(r) / 10, std::size_t(r.rate / 500));
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_NEAR(r.Ms(spans[0].Length()), 500, 6);
    EXPECT_GT(ToneAmplitude(r, spans[0].begin, spans[0].Length(), 880), 0.8 * Peak(r));
    EXPECT_LT(ToneAmplitude(r, spans[0].begin, spans[0].Length(), 440), 0.05 * Peak(r));
}

} // namespace

int main(int argc, char** argv)
{
    // The game's own output, from the sound module, and the player the tests
    // made each have an audio thread.
    return soundtest::RunAllTestsOnPrivateServer<QApplication>(argc, argv, server, serverProblem,
                                                               [] { return platform::CloseSound(); });
}
