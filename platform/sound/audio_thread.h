#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QObject;
class QThread;

namespace platform {

class SoundPlayback;

// The one thread on which the sound module talks to the sound server. Qt's
// audio calls wait for the server without a limit of their own: libpulse
// gives up on a server that accepts and never answers only after 30 s, and
// Qt's audio engine then tries again every 3 s on the thread that made it,
// each time for another 30 s. Made there, none of that stalls the game.
// Used from the game's thread; what it posts runs on the audio thread.
class AudioThread {
public:
    // The module's one audio thread, started at its first use.
    static AudioThread& Instance();

    // Runs `work` on the audio thread after all that was posted before it.
    // Does nothing once the thread is shut down. From any thread.
    void Post(std::function<void()> work);
    // On the audio thread only: a new playback, owned by the thread. It is
    // retired when it has played out.
    SoundPlayback* NewPlayback();
    // On the audio thread only: silences the playback at once and deletes it
    // soon after, from the thread's event loop (never inside one of its own
    // signals). A second call, or one with null, does nothing.
    void Retire(SoundPlayback* playback);
    // On the audio thread only: the playbacks not deleted yet.
    std::vector<SoundPlayback*> Playbacks() const;

    // Ends the thread, to be called while the application object still
    // exists: its event loop quits, and on its way out the thread stops and
    // deletes every playback, so that each sink closes before Qt's audio
    // engine goes. Waits at most `waitMs`. False when the thread is still held
    // by a server that does not answer; it is then left running, and the
    // process must end without Qt's exit handlers, which would free what
    // the thread still uses or wait for it. Posts are ignored from then on.
    bool Shutdown(int waitMs);

private:
    class Worker;
    struct Owned;

    AudioThread();
    ~AudioThread();
    void Start();
    void ScheduleReap();
    void Reap();
    void EndOnThread();

    // Guards the start and the end against posts from other threads.
    std::mutex postMutex_;
    QThread* thread_ = nullptr;
    bool shutDown_ = false;
    // The receiver of the posted work; lives on the audio thread.
    QObject* home_ = nullptr;

    // Used on the audio thread only.
    std::vector<Owned> playbacks_;
    bool reapPending_ = false;
};

} // namespace platform
