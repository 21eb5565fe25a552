#include "platform/sound/audio_thread.h"

#include "platform/sound/sound_playback.h"

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>

namespace platform {

struct AudioThread::Owned {
    std::unique_ptr<SoundPlayback> playback;
    bool retired = false;
};

// Runs the thread's event loop, then ends what was made on the thread.
class AudioThread::Worker final : public QThread {
public:
    explicit Worker(AudioThread& owner) : owner_(owner) { setObjectName(QStringLiteral("pelloway-audio")); }

protected:
    void run() override
    {
        exec();
        owner_.EndOnThread();
    }

private:
    AudioThread& owner_;
};

AudioThread::AudioThread() = default;
AudioThread::~AudioThread() = default;

AudioThread& AudioThread::Instance()
{
    // Never destroyed: a thread held by a server that does not answer may
    // still be running when the process ends.
    static AudioThread* const instance = new AudioThread;
    return *instance;
}

void AudioThread::Start()
{
    thread_ = new Worker(*this);
    home_ = new QObject;
    home_->moveToThread(thread_);
    thread_->start();
}

void AudioThread::Post(std::function<void()> work)
{
    const std::lock_guard lock(postMutex_);
    if (shutDown_) return;
    if (!thread_) Start();
    QMetaObject::invokeMethod(home_, std::move(work), Qt::QueuedConnection);
}

SoundPlayback* AudioThread::NewPlayback()
{
    auto* playback = new SoundPlayback;
    playbacks_.push_back({std::unique_ptr<SoundPlayback>(playback)});
    QObject::connect(playback, &SoundPlayback::Finished, playback, [this, playback] { Retire(playback); });
    return playback;
}

void AudioThread::Retire(SoundPlayback* playback)
{
    const auto found = std::find_if(playbacks_.begin(), playbacks_.end(),
                                    [playback](const Owned& owned) { return owned.playback.get() == playback; });
    if (found == playbacks_.end() || found->retired) return;
    found->retired = true;
    playback->Stop();
    ScheduleReap();
}

std::vector<SoundPlayback*> AudioThread::Playbacks() const
{
    std::vector<SoundPlayback*> all;
    for (const Owned& owned : playbacks_)
        all.push_back(owned.playback.get());
    return all;
}

void AudioThread::ScheduleReap()
{
    if (reapPending_ || !home_) return;
    reapPending_ = true;
    QMetaObject::invokeMethod(home_, [this] { Reap(); }, Qt::QueuedConnection);
}

void AudioThread::Reap()
{
    reapPending_ = false;
    std::vector<Owned> gone;
    const auto retired =
        std::stable_partition(playbacks_.begin(), playbacks_.end(), [](const Owned& owned) { return !owned.retired; });
    std::move(retired, playbacks_.end(), std::back_inserter(gone));
    playbacks_.erase(retired, playbacks_.end());
    // Deleted once they are off the list: a sink's destructor runs the
    // thread's pending events, which may retire and reap others.
    gone.clear();
}

void AudioThread::EndOnThread()
{
    // Work still queued goes with its receiver and never runs.
    delete home_;
    home_ = nullptr;
    for (const Owned& owned : playbacks_)
        owned.playback->Stop();
    std::vector<Owned> all = std::move(playbacks_);
    playbacks_.clear();
    all.clear();
}

bool AudioThread::Shutdown(int waitMs)
{
    {
        // Once set, no post reaches the home that the thread deletes.
        const std::lock_guard lock(postMutex_);
        shutDown_ = true;
    }
    if (!thread_) return true;
    thread_->quit();
    if (!thread_->wait(QDeadlineTimer(waitMs))) return false;
    delete thread_;
    thread_ = nullptr;
    return true;
}

} // namespace platform
