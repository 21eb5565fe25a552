#include "platform/sound/audio_thread.h"

#include "platform/sound/sound_playback.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMediaDevices>
#include <QThread>

#include <chrono>

namespace platform {
namespace {

// How long the application's end waits for the audio thread to stop its
// sounds and close its streams.
constexpr int kShutdownWaitMs = 500;

// A child of the application object: the application's end shuts the audio
// thread down while Qt's audio engine is still there (a static player would
// otherwise close its streams after the engine is gone).
class ShutdownHook final : public QObject {
public:
    explicit ShutdownHook(QObject* parent) : QObject(parent) {}
    ~ShutdownHook() override { AudioThread::Instance().Shutdown(kShutdownWaitMs); }
};

} // namespace

AudioThread& AudioThread::Instance()
{
    // Never destroyed: a thread held by a server that does not answer may
    // still be running at the program's end.
    static AudioThread* const instance = new AudioThread;
    return *instance;
}

void AudioThread::Start()
{
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("pelloway-audio"));
    home_ = new QObject;
    home_->moveToThread(thread_);
    thread_->start();
    if (QCoreApplication* app = QCoreApplication::instance()) new ShutdownHook(app);
}

void AudioThread::Post(std::function<void(QObject* home)> work)
{
    if (shutDown_) return;
    if (!thread_) Start();
    QObject* const home = home_;
    QMetaObject::invokeMethod(home, [home, work = std::move(work)] { work(home); }, Qt::QueuedConnection);
}

bool AudioThread::HasOutput(int waitMs)
{
    std::unique_lock lock(mutex_);
    if (shutDown_) return false;
    if (!asking_) {
        asking_ = true;
        Post([this](QObject*) {
            const bool any = !QMediaDevices::audioOutputs().isEmpty();
            {
                const std::lock_guard answer(mutex_);
                hasOutput_ = any;
                asking_ = false;
            }
            answered_.notify_all();
        });
    }
    answered_.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return !asking_; });
    return !asking_ && hasOutput_;
}

void AudioThread::Shutdown(int waitMs)
{
    if (!thread_ || shutDown_) return;
    {
        const std::lock_guard lock(mutex_);
        shutDown_ = true;
    }
    // Quit from the thread itself, so that all posted before runs first;
    // the playbacks and their home are deleted as the thread ends.
    QObject* const home = home_;
    QMetaObject::invokeMethod(
        home,
        [home] {
            for (SoundPlayback* playback : home->findChildren<SoundPlayback*>(Qt::FindDirectChildrenOnly))
                playback->Dispose();
            home->deleteLater();
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    if (!thread_->wait(QDeadlineTimer(waitMs))) {
        // Held by the server: deleting a running QThread would end the
        // program, so the thread and its home are kept to the end.
        return;
    }
    delete thread_;
    thread_ = nullptr;
    home_ = nullptr;
}

} // namespace platform
