/*
 * Wait restarts a single QTimer and processes the application's events until TimerTick sets done_,
 * so other handlers can run before Wait returns.
 */
#include "game/sleeper.h"

#include "platform/widgets/error_box.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

TSleeper::TSleeper(QObject* owner) : QObject(owner), timer_(new QTimer(this))
{
    timer_->stop();
    timer_->setTimerType(Qt::PreciseTimer);
}

TSleeper::~TSleeper() = default;

std::int32_t TSleeper::Interval() const
{
    return timer_->interval();
}

void TSleeper::SetInterval(std::int32_t milliseconds)
{
    timer_->setInterval(milliseconds);
}

void TSleeper::Wait(std::int32_t milliseconds)
{
    if (milliseconds != timer_->interval()) timer_->setInterval(milliseconds);
    done_ = false;
    // Every call connects a new lambda; without dropping the previous one, handlers would pile up
    // on the timer.
    timer_->disconnect(this);
    QObject::connect(timer_, &QTimer::timeout, this, [this] { platform::Guarded([this] { TimerTick(); }); });
    timer_->start();
    while (!done_)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    timer_->stop();
}

void TSleeper::TimerTick()
{
    done_ = true;
}
