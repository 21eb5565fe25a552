#include "bench/probe.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QMap>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace bench {
namespace {

// Lets the start-up work that follows the first frame (the first activation,
// the store) finish before the idle count begins.
constexpr int kSettleMs = 1000;
// The monitor thread waits this long after the count starts before it takes
// its first reading, so that the main thread is already asleep in its loop.
constexpr auto kMonitorLeadIn = std::chrono::milliseconds(200);

std::int64_t ClockNs(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// A "Name:   value" line of a /proc status file, 0 when it is missing.
long long StatusField(const QString& path, const QByteArray& name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.startsWith(name + ':')) continue;
        QByteArray value = line.mid(name.size() + 1).trimmed();
        if (value.endsWith(" kB")) value.chop(3);
        return value.toLongLong();
    }
    return 0;
}

int ThreadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

void Report(const char* key, long long value)
{
    std::printf("%s=%lld\n", key, value);
}

// What happens in the main thread while the program sits idle.
struct IdleCount {
    std::atomic<bool> measuring{false};
    std::atomic<long long> timerEvents{0};
    std::atomic<long long> events{0};
    QMap<QString, int> timerReceivers; // main thread only
};
IdleCount idle;

std::vector<std::pair<const char*, std::int64_t>> startupSteps;

std::int64_t LaunchNs()
{
    const char* text = std::getenv(kLaunchNsVariable);
    return text ? std::atoll(text) : 0;
}

QString Describe(QObject* object)
{
    QString text = QString::fromLatin1(object->metaObject()->className());
    if (!object->objectName().isEmpty()) text += QLatin1Char('(') + object->objectName() + QLatin1Char(')');
    return text;
}

} // namespace

std::int64_t MonotonicNs()
{
    return ClockNs(CLOCK_MONOTONIC);
}

std::int64_t ProcessCpuNs()
{
    return ClockNs(CLOCK_PROCESS_CPUTIME_ID);
}

std::int64_t ThreadCpuNs()
{
    return ClockNs(CLOCK_THREAD_CPUTIME_ID);
}

void MarkStartupStep(const char* name)
{
    if (const std::int64_t launchNs = LaunchNs(); launchNs > 0)
        startupSteps.emplace_back(name, MonotonicNs() - launchNs);
}

StartupProbe* StartupProbe::InstallFromEnvironment(QWidget* mainWindow)
{
    const std::int64_t launchNs = LaunchNs();
    const int idleSeconds = qEnvironmentVariableIntValue(kIdleSecondsVariable);
    if (launchNs <= 0 && idleSeconds <= 0) return nullptr;
    auto* probe = new StartupProbe(mainWindow, launchNs, idleSeconds);
    QCoreApplication::instance()->installEventFilter(probe);
    return probe;
}

StartupProbe::StartupProbe(QWidget* mainWindow, std::int64_t launchNs, int idleSeconds)
    : QObject(QCoreApplication::instance()), mainWindow_(mainWindow), launchNs_(launchNs), idleSeconds_(idleSeconds)
{
}

StartupProbe::~StartupProbe()
{
    if (monitor_.joinable()) monitor_.join();
}

bool StartupProbe::eventFilter(QObject* watched, QEvent* event)
{
    if (idle.measuring.load(std::memory_order_relaxed)) {
        idle.events.fetch_add(1, std::memory_order_relaxed);
        if (event->type() == QEvent::Timer) {
            idle.timerEvents.fetch_add(1, std::memory_order_relaxed);
            ++idle.timerReceivers[Describe(watched)];
        }
    }
    if (!painted_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == mainWindow_) {
        painted_ = true;
        if (launchNs_ > 0) Report("first_paint_event_ns", MonotonicNs() - launchNs_);
        // The window and its children paint in one pass, started by one
        // event; a queued call runs once that pass and its flush are over.
        QMetaObject::invokeMethod(this, &StartupProbe::FirstFrameDone, Qt::QueuedConnection);
    }
    return false;
}

void StartupProbe::FirstFrameDone()
{
    if (launchNs_ > 0) {
        Report("first_frame_ns", MonotonicNs() - launchNs_);
        Report("cpu_ns", ProcessCpuNs());
        Report("vmhwm_kib", StatusField(QStringLiteral("/proc/self/status"), "VmHWM"));
        Report("threads", ThreadCount());
        for (const auto& [name, ns] : startupSteps)
            std::printf("step_%s_ns=%lld\n", name, static_cast<long long>(ns));
    }
    // Queued after what the first paint queued, so it runs once that is done.
    QMetaObject::invokeMethod(this, &StartupProbe::QueuedWithFirstFrameDone, Qt::QueuedConnection);
}

void StartupProbe::QueuedWithFirstFrameDone()
{
    if (launchNs_ > 0) {
        Report("ready_ns", MonotonicNs() - launchNs_);
    }
    if (idleSeconds_ <= 0) {
        std::fflush(stdout);
        QCoreApplication::exit(0);
        return;
    }
    QTimer::singleShot(kSettleMs, this, &StartupProbe::StartIdle);
}

void StartupProbe::StartIdle()
{
    // A thread of its own keeps the time, so the count needs no timer in
    // the main thread; it reads the main thread's switches from /proc.
    const QString mainStatus = QStringLiteral("/proc/self/task/%1/status").arg(gettid());
    monitor_ = std::thread([this, mainStatus] {
        std::this_thread::sleep_for(kMonitorLeadIn);
        const auto switchesLessThisThread = [] {
            rusage process{}, self{};
            getrusage(RUSAGE_SELF, &process);
            getrusage(RUSAGE_THREAD, &self);
            return std::pair{process.ru_nvcsw - self.ru_nvcsw, process.ru_nivcsw - self.ru_nivcsw};
        };
        const long long mainVoluntary0 = StatusField(mainStatus, "voluntary_ctxt_switches");
        const long long mainInvoluntary0 = StatusField(mainStatus, "nonvoluntary_ctxt_switches");
        const auto [voluntary0, involuntary0] = switchesLessThisThread();
        const std::int64_t cpu0 = ProcessCpuNs();
        idle.measuring = true;
        std::this_thread::sleep_for(std::chrono::seconds(idleSeconds_));
        idle.measuring = false;
        const std::int64_t cpu1 = ProcessCpuNs();
        const long long mainVoluntary1 = StatusField(mainStatus, "voluntary_ctxt_switches");
        const long long mainInvoluntary1 = StatusField(mainStatus, "nonvoluntary_ctxt_switches");
        const auto [voluntary1, involuntary1] = switchesLessThisThread();
        Report("idle_seconds", idleSeconds_);
        Report("idle_timer_events", idle.timerEvents);
        Report("idle_events", idle.events);
        Report("idle_main_voluntary_switches", mainVoluntary1 - mainVoluntary0);
        Report("idle_main_involuntary_switches", mainInvoluntary1 - mainInvoluntary0);
        // The process's switches less the main thread's and this thread's.
        Report("idle_other_voluntary_switches", voluntary1 - voluntary0 - (mainVoluntary1 - mainVoluntary0));
        Report("idle_other_involuntary_switches", involuntary1 - involuntary0 - (mainInvoluntary1 - mainInvoluntary0));
        Report("idle_cpu_ns", cpu1 - cpu0);
        Report("idle_other_threads", ThreadCount() - 2); // not the main thread, not this one
        QMetaObject::invokeMethod(
            this,
            [] {
                QStringList receivers;
                for (auto it = idle.timerReceivers.cbegin(); it != idle.timerReceivers.cend(); ++it)
                    receivers << QStringLiteral("%1*%2").arg(it.key()).arg(it.value());
                std::printf("idle_timer_receivers=%s\n", qPrintable(receivers.join(QLatin1Char(' '))));
                std::fflush(stdout);
                QCoreApplication::exit(0);
            },
            Qt::QueuedConnection);
    });
}

} // namespace bench
