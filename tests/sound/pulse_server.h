#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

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
    // Stops the server with SIGSTOP: it still accepts connections and never
    // answers, as a hung server does. Resume lets it go on.
    bool Pause();
    bool Resume();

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
    // Ends the recording so that the file is complete.
    bool Stop();

private:
    const PulseServer& server_;
    QString path_;
    QProcess process_;
};

} // namespace soundtest
