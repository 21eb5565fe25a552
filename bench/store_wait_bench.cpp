// How long the table goes without answering the window manager while the
// store works on a slow disk: the longest wait of a _NET_WM_PING (sent with
// an expose every 20 ms, both answered only by the game's main thread)
// during a first start, a Pay-Off OK, a cash-out into place 1 and a next
// start, on the real disk and on disks made slow by the slow-disk shim
// (LD_PRELOAD), each in a copy of the game of its own on an X display.
//
//   pelloway-bench-store-wait [--quick] [--folder DIR]
//       prints the table's rows; DIR (the current folder by default) holds
//       the stores, so that "the real disk" is the disk DIR is on
//   pelloway-bench-store-wait --child ACTIONS STORE_FOLDER
//       one copy: runs ACTIONS (first,payoff,cashout,next) on its store and
//       prints "ACTION name longest_wait_ms took_ms syncs reads" for each
#include "bench/probe.h"
#include "bench/report.h"
#include "bench/window_ping.h"
#include "dialogs/payofftable.h"
#include "dialogs/scores.h"
#include "game/main_form.h"
#include "game/program.h"
#include "game/table_state.h"
#include "platform/widgets/look.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#ifndef SLOW_DISK_SHIM
#error "SLOW_DISK_SHIM must name the slow-disk shim"
#endif

namespace {

// ---- one copy of the game ----

struct Counts {
    long syncs = 0;
    long reads = 0;
};

// The shim's counts, or none without it.
Counts DiskCounts()
{
    using CountsFunction = void (*)(long*, long*);
    static const auto counts = reinterpret_cast<CountsFunction>(dlsym(RTLD_DEFAULT, "pelloway_slow_disk_counts"));
    Counts result;
    if (counts) counts(&result.syncs, &result.reads);
    return result;
}

void Spin(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Handles events until `done`, looking at it every few milliseconds.
void SpinUntil(const std::function<bool()>& done)
{
    QTimer tick;
    tick.start(5);
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// The time of the first paint of a window.
class FirstPaint final : public QObject {
public:
    explicit FirstPaint(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    std::int64_t atNs = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (atNs == 0 && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_)
            atNs = bench::MonotonicNs();
        return false;
    }

private:
    QWidget* window_;
};

class Copy {
public:
    explicit Copy(QString store) : store_(std::move(store)) {}
    ~Copy() { Close(); }

    // Shows the table and waits for its stored values, from the first frame.
    void Start(const char* action)
    {
        Close();
        CreateForms(store_);
        const FirstPaint paint(FormMain);
        const Counts before = DiskCounts();
        FormMain->show();
        ping_ = bench::WindowPing::Start(std::uint32_t(FormMain->winId()));
        if (!ping_) Fail("no X display");
        SpinUntil([&] { return paint.atNs != 0; });
        SpinUntil([] { return !formScores->Dollars(10)->text().isEmpty(); });
        Report(action, paint.atNs, bench::MonotonicNs(), before);
    }

    // Pay1 edited, then the Pay-Off Table's OK.
    void PayOffOk()
    {
        formPayOffTable->Show();
        Spin(200);
        formPayOffTable->Pay(1)->setText(QStringLiteral("12"));
        const Counts before = DiskCounts();
        const std::int64_t from = bench::MonotonicNs();
        formPayOffTable->BitBtn1->click();
        Report("payoff", from, bench::MonotonicNs(), before);
    }

    // $5000 cashed out into place 1, from the name prompt's OK.
    void CashOut()
    {
        Cash = 5000;
        std::int64_t from = 0;
        Counts before;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, &answer, [&] {
            QWidget* prompt = QApplication::activeModalWidget();
            auto* edit = prompt ? prompt->findChild<QLineEdit*>(QStringLiteral("Edit")) : nullptr;
            auto* ok = prompt ? prompt->findChild<QAbstractButton*>(QStringLiteral("OK")) : nullptr;
            if (!edit || !ok) return;
            answer.stop();
            edit->setText(QStringLiteral("Bench"));
            before = DiskCounts();
            from = bench::MonotonicNs();
            ok->click();
        });
        answer.start(5);
        FormMain->mnuCashOut->trigger();
        if (from == 0) Fail("the cash-out asked for no name");
        Report("cashout", from, bench::MonotonicNs(), before);
        formScores->Hide();
    }

private:
    [[noreturn]] static void Fail(const char* why)
    {
        std::fprintf(stderr, "pelloway-bench-store-wait: %s\n", why);
        std::exit(EXIT_FAILURE);
    }

    void Report(const char* action, std::int64_t from, std::int64_t to, const Counts& before)
    {
        const Counts after = DiskCounts();
        // Long enough for the last pings to be answered, and for what the
        // action brings after it (an activation) to be over.
        Spin(300);
        if (!action) return;
        if (ping_->Answered() == 0) Fail("the window answered no ping");
        std::printf("ACTION %s %.1f %.1f %ld %ld\n", action, ping_->LongestWaitMs(from, to), double(to - from) / 1e6,
                    after.syncs - before.syncs, after.reads - before.reads);
        std::fflush(stdout);
    }

    void Close()
    {
        ping_.reset();
        if (FormMain) DestroyForms();
    }

    QString store_;
    std::unique_ptr<bench::WindowPing> ping_;
};

int RunCopy(int argc, char** argv, const std::string& actions, const char* folder)
{
    QApplication app(argc, argv);
    platform::ApplyClassicLook(app);
    Copy copy(QString::fromLocal8Bit(folder) + QStringLiteral("/registry.db"));
    const bool first = actions.find("first") != std::string::npos;
    copy.Start(first ? "first" : nullptr);
    if (actions.find("payoff") != std::string::npos) copy.PayOffOk();
    if (actions.find("cashout") != std::string::npos) copy.CashOut();
    if (actions.find("next") != std::string::npos) copy.Start("next");
    return 0;
}

// ---- the launcher ----

struct Result {
    double waitMs = 0;
    double tookMs = 0;
    long syncs = 0;
    long reads = 0;
};
using Results = std::map<std::string, Result>;

struct Disk {
    const char* label;       // as the table names it
    const char* environment; // the shim's setting
    const char* actions;
    bool quick; // measured by --quick too
};

constexpr Disk kDisks[] = {
    {"the real disk", "", "first,payoff,cashout,next", true},
    {"syncs of 1 s", "PELLOWAY_SLOW_SYNC_MS=1000", "first,payoff,cashout", true},
    {"syncs of 3 s", "PELLOWAY_SLOW_SYNC_MS=3000", "first,payoff,cashout", false},
    {"reads of the store of 100 ms", "PELLOWAY_SLOW_READ_NAME=registry.db PELLOWAY_SLOW_READ_MS=100", "next", true},
    {"reads of the store of 1 s", "PELLOWAY_SLOW_READ_NAME=registry.db PELLOWAY_SLOW_READ_MS=1000", "next", false},
};

std::string Self()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "pelloway-bench-store-wait";
    path[length] = '\0';
    return path;
}

bool RunDisk(const Disk& disk, const std::string& folder, Results& results)
{
    std::string store = folder + "/store-wait.XXXXXX";
    if (!mkdtemp(store.data())) return false;
    const std::string shim = *disk.environment ? std::string(" LD_PRELOAD=") + SLOW_DISK_SHIM + " " : " ";
    const std::string command = std::string("env QT_QPA_PLATFORM=xcb") + shim + disk.environment + " '" + Self() +
                                "' --child " + disk.actions + " '" + store + "'";
    FILE* output = popen(command.c_str(), "r");
    if (!output) return false;
    char line[256];
    while (std::fgets(line, sizeof line, output)) {
        char action[32];
        Result result;
        if (std::sscanf(line, "ACTION %31s %lf %lf %ld %ld", action, &result.waitMs, &result.tookMs, &result.syncs,
                        &result.reads) == 5)
            results[action] = result;
    }
    const int status = pclose(output);
    std::error_code ignored;
    std::filesystem::remove_all(store, ignored);
    return status == 0;
}

const char* Describe(const std::string& action)
{
    if (action == "first") return "first start, from the first frame to the stored values shown";
    if (action == "payoff") return "Pay-Off Table OK after an edit";
    if (action == "cashout") return "cash-out into place 1, from the name prompt's OK";
    return "next start, from the first frame to the stored values shown";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--child") return RunCopy(argc, argv, argv[2], argv[3]);
    bool quick = false;
    std::string folder = ".";
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--quick") {
            quick = true;
        } else if (option == "--folder" && i + 1 < argc) {
            folder = argv[++i];
        } else {
            std::fprintf(stderr, "usage: pelloway-bench-store-wait [--quick] [--folder DIR]\n");
            return 2;
        }
    }
    if (!std::getenv("DISPLAY")) {
        bench::PrintNote("store wait: not measured (no X display)");
        return 0;
    }
    std::map<std::string, Results> byDisk;
    for (const Disk& disk : kDisks) {
        if (quick && !disk.quick) continue;
        if (!RunDisk(disk, folder, byDisk[disk.label])) {
            std::printf("FAILED: store wait on %s\n", disk.label);
            return 1;
        }
    }
    const Results& real = byDisk["the real disk"];
    constexpr double kGoalMs = 200;
    for (const Disk& disk : kDisks) {
        if (std::string(disk.label) == "the real disk" || !byDisk.count(disk.label)) continue;
        for (const char* action : {"first", "payoff", "cashout", "next"}) {
            const auto measured = byDisk[disk.label].find(action);
            if (measured == byDisk[disk.label].end()) continue;
            const Result& result = measured->second;
            const auto base = real.find(action);
            const std::string counted = result.reads > 0 ? bench::Format("%.0f reads", double(result.reads))
                                                         : bench::Format("%.0f syncs", double(result.syncs));
            bench::PrintRow("store wait, " + std::string(Describe(action)) + ", " + disk.label + " (" + counted + ", " +
                                bench::Format("%.1f s", result.tookMs / 1000) +
                                "): the longest a window manager's ping waited for its answer (baseline: the "
                                "real disk)",
                            bench::Format("%.1f ms", result.waitMs),
                            base == real.end() ? "—" : bench::Format("%.1f ms", base->second.waitMs), "—",
                            bench::Format("≤ %.0f ms", kGoalMs), bench::MetIf(result.waitMs <= kGoalMs));
        }
    }
    return 0;
}
