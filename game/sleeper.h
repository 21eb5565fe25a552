#pragma once

#include <QObject>

#include <cstdint>

class QTimer;

// A delay component: Wait pauses for a number of milliseconds while the
// program goes on handling its messages, so windows repaint and nothing
// freezes. The pause blocks on the event queue, so it costs no CPU.
class TSleeper : public QObject {
    Q_OBJECT

public:
    explicit TSleeper(QObject* owner = nullptr);
    ~TSleeper() override;

    // The timer's interval in milliseconds.
    std::int32_t Interval() const;
    void SetInterval(std::int32_t milliseconds);

    // Returns after the timer's first tick. A different number of
    // milliseconds becomes the timer's interval and stays so.
    void Wait(std::int32_t milliseconds);

private:
    void TimerTick();

    QTimer* timer_ = nullptr; // a child, made in the constructor
    bool done_ = false;
};
