#pragma once

#include <QObject>

#include <cstdint>
#include <thread>

class QWidget;

namespace bench {

// The environment variables through which pelloway-bench-launch tells a
// started program what to measure. Without either, the program runs as usual.
// The CLOCK_MONOTONIC time in nanoseconds just before the launcher spawned it.
inline constexpr const char* kLaunchNsVariable = "PELLOWAY_BENCH_LAUNCH_NS";
// Seconds to sit idle and count timer events and wake-ups.
inline constexpr const char* kIdleSecondsVariable = "PELLOWAY_BENCH_IDLE_SECONDS";

std::int64_t MonotonicNs();
std::int64_t ProcessCpuNs();
// The CPU time of the calling thread.
std::int64_t ThreadCpuNs();

// Notes how long after the launch a step of the start-up ended (the name is
// a literal); the probe reports the steps with its start-up figures.
void MarkStartupStep(const char* name);

// Watches a main window for its first painted frame and for the work queued
// with it (the game's first activation, which reads or makes the store),
// then either reports the start-up figures and quits (kLaunchNsVariable) or
// sits idle for a while, counts what happens and quits (kIdleSecondsVariable). Reports go to stdout
// as "key=value" lines; the launcher reads them.
class StartupProbe : public QObject {
    Q_OBJECT

public:
    // Returns a probe installed on the application when one of the two
    // variables is set, nullptr otherwise. The probe is owned by the
    // application object.
    static StartupProbe* InstallFromEnvironment(QWidget* mainWindow);
    ~StartupProbe() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    StartupProbe(QWidget* mainWindow, std::int64_t launchNs, int idleSeconds);
    void FirstFrameDone();
    void QueuedWithFirstFrameDone();
    void StartIdle();

    QWidget* mainWindow_ = nullptr;
    std::int64_t launchNs_;
    int idleSeconds_;
    bool painted_ = false;
    std::thread monitor_;
};

} // namespace bench
