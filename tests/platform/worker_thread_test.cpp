// The worker thread and the main thread's wait for its calls: what a job
// gives back, and what the program does meanwhile with its windows, the
// player's input, window closes, deferred actions and the cursor.
#include "platform/exceptions.h"
#include "platform/widgets/worker_thread.h"
#include "tests/support/event_probes.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <thread>

namespace {

using testing_support::PaintCounter;

// What keeps a job running until the main thread lets it end.
class Gate {
public:
    void Open() { opened_.set_value(); }
    void Wait() { future_.wait(); }

private:
    std::promise<void> opened_;
    std::shared_future<void> future_ = opened_.get_future().share();
};

// Runs `step` on the main thread every few milliseconds while a call is out,
// until it says it is done.
class WhileCallOut final : public QObject {
public:
    explicit WhileCallOut(std::function<bool()> step) : step_(std::move(step))
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (platform::WorkerCallOut() && step_()) timer_.stop();
        });
        timer_.start(5);
    }

private:
    std::function<bool()> step_;
    QTimer timer_;
};

TEST(WorkerThreadTest, aCallGivesWhatItsJobReturnedOrThrewFromTheWorkersThread)
{
    platform::WorkerThread worker;
    std::thread::id ranOn;
    EXPECT_EQ(worker.Run([&] {
        ranOn = std::this_thread::get_id();
        return 42;
    }),
              42);
    EXPECT_NE(ranOn, std::this_thread::get_id());

    try {
        worker.Run([] { throw platform::Exception(QStringLiteral("Failed to set data for 'Pay1'")); });
        ADD_FAILURE() << "the job's exception was not thrown again";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Failed to set data for 'Pay1'"));
    }
    // The thread goes on after a job that failed, on the same thread.
    std::thread::id nextOn;
    worker.Run([&] { nextOn = std::this_thread::get_id(); });
    EXPECT_EQ(nextOn, ranOn);
    EXPECT_FALSE(platform::WorkerCallOut());
}

// Two clicks come while the job runs: the button repaints meanwhile but is
// not clicked; after the call each click is acted on once.
TEST(WorkerThreadTest, theWindowRepaintsDuringACallAndItsInputIsActedOnOnceAfterwards)
{
    QWidget window;
    window.resize(200, 100);
    QPushButton button(QStringLiteral("Deal"), &window);
    button.setGeometry(10, 10, 80, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, &button, [&] { ++clicks; });
    const PaintCounter paints(&button);

    platform::WorkerThread worker;
    Gate gate;
    bool queued = false;
    int clicksDuring = -1;
    const WhileCallOut during([&] {
        if (!queued) {
            testing_support::QueueClick(&button);
            testing_support::QueueClick(&button);
            button.update();
            queued = true;
            return false;
        }
        if (paints.count == 0) return false;
        clicksDuring = clicks;
        gate.Open();
        return true;
    });
    const int paintsBefore = paints.count;
    worker.Call([&] { gate.Wait(); });

    EXPECT_GT(paints.count, paintsBefore);
    EXPECT_EQ(clicksDuring, 0);
    EXPECT_EQ(clicks, 0) << "acted on before the call returned";
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicks == 2; }, 5000)) << clicks;
    QTest::qWait(20);
    EXPECT_EQ(clicks, 2);
}

// A window closed during a call, actions deferred to its end (one asked
// during it, one queued before it) and the cursor: the window closes and the
// actions run once the call is over, and the busy cursor shows only while
// the call is out.
TEST(WorkerThreadTest, aCloseAndADeferredActionWaitForTheCallAndTheCursorIsBusyMeanwhile)
{
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int ranAtOnce = 0;
    platform::WhenNoWorkerCallOut(&window, [&] { ++ranAtOnce; });
    EXPECT_EQ(ranAtOnce, 1);

    // A step queued before the call, which comes due during it.
    int queuedRuns = 0;
    bool queuedDuringCall = false;
    platform::QueueWhenNoWorkerCallOut(&window, [&] {
        ++queuedRuns;
        queuedDuringCall = platform::WorkerCallOut();
    });

    platform::WorkerThread worker;
    Gate gate;
    int deferredRuns = 0;
    bool visibleAfterClose = false;
    bool asked = false;
    const WhileCallOut during([&] {
        if (!asked) {
            window.close();
            visibleAfterClose = window.isVisible();
            platform::WhenNoWorkerCallOut(&window, [&] { ++deferredRuns; });
            asked = true;
        }
        // The job ends once the cursor has turned busy.
        const QCursor* cursor = QGuiApplication::overrideCursor();
        if (!cursor || cursor->shape() != Qt::WaitCursor) return false;
        gate.Open();
        return true;
    });
    worker.Call([&] { gate.Wait(); });

    EXPECT_TRUE(visibleAfterClose);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(deferredRuns, 0);
    EXPECT_EQ(queuedRuns, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return deferredRuns == 1 && queuedRuns == 1 && !window.isVisible(); }, 5000));
    QTest::qWait(20);
    EXPECT_EQ(deferredRuns, 1);
    EXPECT_EQ(queuedRuns, 1);
    EXPECT_FALSE(queuedDuringCall);
}

} // namespace
