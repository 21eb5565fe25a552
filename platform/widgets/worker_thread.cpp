// The worker thread and the main thread's wait for it.
//
// The wait handles every event but the player's input
// (QEventLoop::ExcludeUserInputEvents keeps mouse and key events queued, in
// order, for the next loop that takes them), so the windows repaint and the
// window manager's pings are answered. A close from the window manager is no
// input event: it is held here and done after the call, as input is.
#include "platform/widgets/worker_thread.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <exception>
#include <vector>

namespace platform {
namespace {

int callsOut = 0;

struct Deferred {
    QPointer<QObject> context;
    std::function<void()> action;
};

std::vector<Deferred>& DeferredActions()
{
    static std::vector<Deferred> actions;
    return actions;
}

// Holds the closing of any window while a call is out.
class CloseHolder final : public QObject {
public:
    CloseHolder() { qApp->installEventFilter(this); }
    // Closes, from the event loop, each window whose closing was held.
    void CloseHeld()
    {
        for (const QPointer<QWidget>& window : held_)
            if (window) QTimer::singleShot(0, window, &QWidget::close);
        held_.clear();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Close || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow()) return false;
        if (!held_.contains(widget)) held_.append(widget);
        event->ignore();
        return true;
    }

private:
    QList<QPointer<QWidget>> held_;
};

// The busy cursor, from a while after the start of a call to its end.
class BusyCursor final {
public:
    BusyCursor()
    {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            shown_ = true;
        });
        timer_.start(WorkerThread::kBusyCursorAfterMs);
    }
    ~BusyCursor()
    {
        if (shown_) QGuiApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    QTimer timer_;
    bool shown_ = false;
};

void RunDeferred()
{
    std::vector<Deferred> actions;
    actions.swap(DeferredActions());
    for (Deferred& deferred : actions)
        if (deferred.context)
            QTimer::singleShot(0, deferred.context, [context = deferred.context, action = std::move(deferred.action)] {
                WhenNoWorkerCallOut(context, action);
            });
}

} // namespace

bool WorkerCallOut()
{
    return callsOut > 0;
}

void WhenNoWorkerCallOut(QObject* context, std::function<void()> action)
{
    if (callsOut == 0) {
        action();
        return;
    }
    DeferredActions().push_back(Deferred{context, std::move(action)});
}

void QueueWhenNoWorkerCallOut(QObject* context, std::function<void()> action)
{
    QTimer::singleShot(0, context, [context, action = std::move(action)] { WhenNoWorkerCallOut(context, action); });
}

WorkerThread::WorkerThread() = default;

WorkerThread::~WorkerThread()
{
    if (!thread_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void WorkerThread::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

void WorkerThread::Call(const std::function<void()>& job)
{
    // Started by the first call, so that a program that makes its worker
    // early does not pay for the thread before its first frame.
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    bool done = false;
    std::exception_ptr failure;
    std::condition_variable finished;
    QAbstractEventDispatcher* dispatcher = qApp ? QAbstractEventDispatcher::instance() : nullptr;
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back([&] {
            try {
                job();
            } catch (...) {
                failure = std::current_exception();
            }
            // Under the lock, so that the waiting side and its dispatcher are
            // still there.
            const std::lock_guard done_lock(mutex_);
            done = true;
            finished.notify_all();
            if (dispatcher) dispatcher->wakeUp();
        });
    }
    wake_.notify_all();

    if (!dispatcher) {
        std::unique_lock lock(mutex_);
        finished.wait(lock, [&] { return done; });
    } else {
        ++callsOut;
        {
            CloseHolder closes;
            const BusyCursor cursor;
            for (;;) {
                {
                    const std::lock_guard lock(mutex_);
                    if (done) break;
                }
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
            }
            closes.CloseHeld();
        }
        --callsOut;
        // The input held meanwhile is waiting in the queue: the next loop
        // must not sleep before it has taken it.
        dispatcher->wakeUp();
        if (callsOut == 0) RunDeferred();
    }
    if (failure) std::rethrow_exception(failure);
}

} // namespace platform
