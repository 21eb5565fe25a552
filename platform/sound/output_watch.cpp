#include "platform/sound/output_watch.h"

#include "platform/sound/audio_thread.h"
#include "platform/sound/pulse_outputs.h"

#include <QCoreApplication>
#include <QPointer>

namespace platform {
namespace {

// Runs `step` on the game's thread with the watch, if it is still there.
template <typename Step> void OnGameThread(const QPointer<OutputWatch>& watch, Step step)
{
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            app,
            [watch, step] {
                if (watch) step(*watch);
            },
            Qt::QueuedConnection);
    }
}

} // namespace

OutputWatch::OutputWatch(QObject* parent, std::function<void(bool hasOutput)> told)
    : QObject(parent), told_(std::move(told))
{
    unanswered_.setSingleShot(true);
    connect(&unanswered_, &QTimer::timeout, this, [this] { Tell(false); });
    Ask();
}

void OutputWatch::Ask()
{
    if (asking_) {
        // The answer on its way may be older than what made us ask.
        askAgain_ = true;
        return;
    }
    asking_ = true;
    unanswered_.start(kAnswerWaitMs);
    AudioThread::Instance().Post([watch = QPointer<OutputWatch>(this)] {
        const bool hasOutput = PulseListsASink(kServerWaitMs);
        OnGameThread(watch, [hasOutput](OutputWatch& w) { w.Answered(hasOutput); });
    });
}

void OutputWatch::Answered(bool hasOutput)
{
    asking_ = false;
    unanswered_.stop();
    Tell(hasOutput);
    if (askAgain_) {
        askAgain_ = false;
        Ask();
    }
}

void OutputWatch::Tell(bool hasOutput)
{
    if (hasOutput == latest_) return;
    latest_ = hasOutput;
    told_(hasOutput);
}

} // namespace platform
