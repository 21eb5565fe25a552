#pragma once

#include "platform/sound/audio_thread.h"
#include "platform/sound/sound.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace soundtest {

// A private, headless PulseAudio server with one null sink ("nullsink") and
// a source "capture" that hears it, living in a temporary directory and
// killed on destruction.
class PulseServer {
public:
    PulseServer();
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    // Starts the server and waits until it answers. On failure, Problem()
    // says why (missing programs, server would not start).
    bool Start();
    const QString& Problem() const { return problem_; }
    // "unix:/tmp/.../native", for PULSE_SERVER.
    QString Address() const;
    QString Dir() const { return dir_.path(); }
    // Where the server writes its log.
    QString LogPath() const;
    // How many playback streams are connected now; -1 if pactl fails.
    int PlaybackStreams() const;
    // Runs pactl on the server with `args`; false if it fails.
    bool Pactl(const QStringList& args) const;
    // Stops the server with SIGSTOP: it still accepts connections and never
    // answers, as a hung server does. Resume lets it go on; a server still
    // stopped when it goes is killed without being resumed.
    bool Pause();
    bool Resume();
    // Kills the server and removes its directory at once.
    void Discard();

private:
    bool Answers();

    QTemporaryDir dir_;
    QProcess server_;
    QString problem_;
    bool paused_ = false;
};

// parecord capturing the null sink's monitor into a WAV file.
class MonitorRecorder {
public:
    MonitorRecorder(const PulseServer& server, QString path);
    ~MonitorRecorder();
    bool Start();
    // Waits until the file holds `ms` of sound: the monitor's samples are
    // flowing into it. False if they do not within a long time.
    bool WaitUntilRecorded(int ms);
    // Ends the recording so that the file is complete.
    bool Stop();

private:
    const PulseServer& server_;
    QString path_;
    QProcess process_;
};

// Asks, as the game does (an OutputWatch), whether the server lists an audio
// output: false when it has not answered within the watch's wait.
bool ServerListsAnOutput();

// Starts `pulse` and names it to Qt's audio, which connects to the server in
// the environment when first used and only once in a process; the platform
// is offscreen unless QT_QPA_PLATFORM names one. `server` is then the running
// server, or null with `problem` saying why there is none.
void StartForQtAudio(PulseServer& pulse, PulseServer*& server, QString& problem);

// Ends the program with `status` at once, without the exit handlers, after
// discarding the server.
[[noreturn]] void EndAtOnce(PulseServer& pulse, int status);

// A sound test program's main(): every test runs inside an application of
// type App, on a private server started before it. As the game does
// (platform::EndSound), the program's audio thread (and whatever
// `closeMore` closes) is shut down while the application still exists, and
// the program ends at once with the tests' result, without the exit
// handlers.
template <typename App>
int RunAllTestsOnPrivateServer(int argc, char** argv, PulseServer*& server, QString& problem,
                               bool (*closeMore)() = nullptr)
{
    testing::InitGoogleTest(&argc, argv);
    PulseServer pulse;
    StartForQtAudio(pulse, server, problem);
    int result = 0;
    {
        App app(argc, argv);
        result = RUN_ALL_TESTS();
        platform::AudioThread::Instance().Shutdown(platform::kSoundCloseWaitMs);
        if (closeMore) closeMore();
        server = nullptr;
        EndAtOnce(pulse, result);
    }
}

} // namespace soundtest
