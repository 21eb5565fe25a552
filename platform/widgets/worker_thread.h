#pragma once

#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

namespace platform {

// A thread of its own for work that may wait on the disk, so that the
// program's windows never stop answering. Jobs run there one at a time, in
// the order they were given.
class WorkerThread {
public:
    // How long a call runs before the cursor says that the program is busy.
    static constexpr int kBusyCursorAfterMs = 200;

    // The thread starts at the first call.
    WorkerThread();
    // Ends the thread once the job it runs, if any, is over.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Runs `job` on the thread and returns once it has run, throwing again
    // what it threw. Meanwhile the main thread goes on as a modal wait does:
    // the windows repaint and the window manager gets its answers, the
    // player's input is held and acted on after the return, and a window
    // closed meanwhile closes after it. After kBusyCursorAfterMs the cursor
    // is the busy cursor until the return. Called from the main thread.
    void Call(const std::function<void()>& job);
    // The same for a job that may give a value, which this returns.
    template <class Job> auto Run(Job&& job) -> std::invoke_result_t<Job&>
    {
        using Result = std::invoke_result_t<Job&>;
        if constexpr (std::is_void_v<Result>) {
            Call(job);
        } else {
            std::optional<Result> result;
            Call([&] { result.emplace(job()); });
            return std::move(*result);
        }
    }

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

// True while a WorkerThread::Call waits on the main thread: what would
// reach the worker's resources then (a timer, an activation) waits for it.
bool WorkerCallOut();
// Runs `action` at once when no call is out; otherwise from the event loop
// once none is, unless `context` is gone by then.
void WhenNoWorkerCallOut(QObject* context, std::function<void()> action);
// Runs `action` from the event loop once the current event is handled and
// no call is out: a handler's queued step that looks at the windows and may
// reach the worker's resources then sees them as they are after the call.
void QueueWhenNoWorkerCallOut(QObject* context, std::function<void()> action);

} // namespace platform
