#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

class QObject;
class QThread;

namespace platform {

// The one thread on which the sound module talks to the sound server. Qt's
// audio calls wait for the server without a limit of their own: libpulse
// gives up on a server that accepts and never answers only after 30 s, and
// Qt's audio engine then tries again every 3 s on the thread that made it,
// each time for another 30 s. Made there, none of that stalls the game.
// Used from the game's thread; what it posts runs on the audio thread.
class AudioThread {
public:
    // The module's one audio thread, started at its first use and shut down
    // when the application object goes.
    static AudioThread& Instance();

    // Runs `work` on the audio thread after all that was posted before it,
    // with the object there that parents what is made there. Does nothing
    // once the thread is shut down.
    void Post(std::function<void(QObject* home)> work);
    // Whether the server lists an audio output. Asks on the audio thread and
    // waits at most `waitMs` for the answer: a server that has not answered
    // by then counts as no output (the question goes on, and a later call
    // gets its answer once it has come).
    bool HasOutput(int waitMs);
    // The home object on the audio thread; null before the first Post and
    // after the shutdown.
    QObject* Home() const { return shutDown_ ? nullptr : home_; }

    // Stops the sounds still playing, ends the thread and waits at most
    // `waitMs` for it. A thread still held by a server that does not answer
    // is left to end with the process. Posts are ignored from then on.
    void Shutdown(int waitMs);

private:
    AudioThread() = default;
    void Start();

    QThread* thread_ = nullptr;
    QObject* home_ = nullptr;
    bool shutDown_ = false;

    std::mutex mutex_;
    std::condition_variable answered_;
    bool asking_ = false;
    bool hasOutput_ = false;
};

} // namespace platform
