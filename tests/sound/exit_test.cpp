// The game's end with its sound output in use: the game (the exit probe, run
// as main.cpp runs it) chooses File > Exit while a sound plays, after only
// the output check, and with its private sound server stopped (SIGSTOP:
// it accepts and never answers) before the first sound or while one plays.
// Each time the process ends at once and cleanly: no wait on the server,
// no abort in the audio library. A stopped server stays stopped until the
// game has ended.
#include "tests/sound/pulse_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

using namespace soundtest;

namespace {

// Far above the short wait the game's end gives the audio thread, far
// below the half minute a stopped server held it.
constexpr qint64 kEndsWithinMs = 5000;

enum class Stop { Never, BeforeTheGame, AtSync };

struct Ending {
    const char* what;
    Stop stop;
    QStringList steps;
};

// Reads the probe's standard output up to `line`; false if the probe ends
// or says nothing more first.
bool WaitForLine(QProcess& probe, const QByteArray& line)
{
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        while (probe.canReadLine())
            if (probe.readLine().trimmed() == line) return true;
        if (probe.state() == QProcess::NotRunning) return false;
        probe.waitForReadyRead(100);
    }
    return false;
}

TEST(GameExitTest, theGameEndsAtOnceWhateverItsSoundIsDoing)
{
    const Ending endings[] = {
        {"a sound playing", Stop::Never, {"deal", "wait:300", "exit"}},
        {"after the output check alone", Stop::Never, {"menu", "wait:300", "exit"}},
        {"the server stopped before the first sound", Stop::BeforeTheGame, {"menu", "wait:600", "deal", "exit"}},
        // Four clicks play a hand out and show the next one; the fifth deals
        // it, with a new shuffle sound, which waits on the stopped server.
        {"the server stopped while a sound plays",
         Stop::AtSync,
         {"deal", "wait:400", "sync", "deal", "deal", "deal", "deal", "wait:300", "exit"}},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.what);
        PulseServer pulse;
        if (!pulse.Start()) {
            GTEST_SKIP() << "no PulseAudio server for the test: " << pulse.Problem().toStdString();
        }
        QTemporaryDir config;
        ASSERT_TRUE(config.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.insert(QStringLiteral("PULSE_SERVER"), pulse.Address());
        env.insert(QStringLiteral("PULSE_COOKIE"), QDir(pulse.Dir()).filePath(QStringLiteral(".config/pulse/cookie")));
        QProcess probe;
        probe.setProcessEnvironment(env);
        // The game's sounds are looked up in the current folder first.
        probe.setWorkingDirectory(QStringLiteral(PELLOWAY_SOUND_DIR));
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);

        if (e.stop == Stop::BeforeTheGame) {
            ASSERT_TRUE(pulse.Pause());
        }
        probe.start(QStringLiteral(PELLOWAY_EXIT_PROBE), e.steps);
        ASSERT_TRUE(probe.waitForStarted(30000));
        if (e.stop == Stop::AtSync) {
            ASSERT_TRUE(WaitForLine(probe, "sync"));
            ASSERT_TRUE(pulse.Pause());
            probe.write("\n");
        }
        ASSERT_TRUE(WaitForLine(probe, "exit"));
        QElapsedTimer ending;
        ending.start();
        const bool ended = probe.waitForFinished(30000);
        const qint64 endMs = ending.elapsed();
        std::printf("%s: the process ended %lld ms after File > Exit\n", e.what, endMs);
        ASSERT_TRUE(ended) << "the game did not end";
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << "the game crashed at its end";
        EXPECT_EQ(probe.exitCode(), 0);
        EXPECT_LT(endMs, kEndsWithinMs);
    }
}

} // namespace
