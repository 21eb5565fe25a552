// Start-up and idle figures of the game against the baseline window: starts
// both programs the same way (a fresh XDG_CONFIG_HOME each time, the caller's
// display settings), interleaved, and reads what their probes report.
//
//   pelloway-bench-launch [--runs N] [--idle SECONDS] [--against PROGRAM]
//
// With --against, the baseline is PROGRAM, another build's
// pelloway-bench-startup-game (one without an optimisation, say), started as
// the game is: on a new store, then on the store that run made.
#include "bench/probe.h"
#include "bench/report.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Reply = std::map<std::string, std::string>;

// The run's scratch folder, removed however the program ends.
fs::path scratchFolder;
void RemoveScratch()
{
    std::error_code ignored;
    if (!scratchFolder.empty()) fs::remove_all(scratchFolder, ignored);
}

// A child that has not answered in this time is stopped and counted failed.
constexpr int kStartTimeoutMs = 30'000;

struct Program {
    const char* label;
    fs::path path;
};

struct Child {
    pid_t pid = -1;
    int out = -1;
    fs::path log;
};

// The caller's environment without the variables a run sets itself.
std::vector<std::string> BaseEnvironment()
{
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        if (text.starts_with("XDG_CONFIG_HOME=") || text.starts_with(bench::kLaunchNsVariable) ||
            text.starts_with(bench::kIdleSecondsVariable))
            continue;
        env.emplace_back(text);
    }
    return env;
}

// A fresh configuration folder under the scratch folder, for XDG_CONFIG_HOME.
class ConfigFolder {
public:
    explicit ConfigFolder(const fs::path& scratch)
    {
        std::string folder = (scratch / "config.XXXXXX").string();
        if (!mkdtemp(folder.data())) {
            std::perror("mkdtemp");
            std::exit(EXIT_FAILURE);
        }
        path_ = folder;
    }
    ~ConfigFolder()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ConfigFolder(const ConfigFolder&) = delete;
    ConfigFolder& operator=(const ConfigFolder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// Starts a program with `config` as its XDG_CONFIG_HOME; with `stampLaunch`,
// the launch time is passed in just before the spawn.
Child Spawn(const Program& program, const ConfigFolder& config, bool stampLaunch, int idleSeconds)
{
    Child child;
    child.log = config.Path().string() + ".log";

    std::vector<std::string> env = BaseEnvironment();
    env.push_back("XDG_CONFIG_HOME=" + config.Path().string());
    if (idleSeconds > 0) env.push_back(std::string(bench::kIdleSecondsVariable) + "=" + std::to_string(idleSeconds));

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        std::perror("pipe");
        std::exit(EXIT_FAILURE);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, child.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);

    std::string path = program.path.string();
    char* argv[] = {path.data(), nullptr};
    // The stamp is the last thing before the spawn; glibc's posix_spawn
    // shares the parent's memory until the exec, so little comes between.
    if (stampLaunch) env.push_back(std::string(bench::kLaunchNsVariable) + "=" + std::to_string(bench::MonotonicNs()));
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    const int error = posix_spawn(&child.pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (error != 0) {
        std::fprintf(stderr, "pelloway-bench-launch: cannot start %s: %s\n", path.c_str(), std::strerror(error));
        std::exit(EXIT_FAILURE);
    }
    child.out = pipeEnds[0];
    return child;
}

// Reads the child's report until it exits; nothing when it failed or hung.
std::optional<Reply> Collect(const Program& program, Child& child, int timeoutMs)
{
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool timedOut = false;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd fd{child.out, POLLIN, 0};
        const int ready = poll(&fd, 1, int(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(child.out, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, std::size_t(n));
    }
    close(child.out);
    if (timedOut) kill(child.pid, SIGKILL);
    int status = 0;
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    const bool ok = !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok) {
        std::fprintf(stderr, "pelloway-bench-launch: %s %s; its messages:\n", program.label,
                     timedOut ? "did not answer in time" : "failed");
        std::ifstream log(child.log);
        std::fprintf(stderr, "%s\n", std::string(std::istreambuf_iterator<char>(log), {}).c_str());
    }
    std::error_code ignored;
    fs::remove(child.log, ignored);
    if (!ok) return std::nullopt;
    Reply reply;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (const auto equals = line.find('='); equals != std::string::npos)
            reply[line.substr(0, equals)] = line.substr(equals + 1);
    return reply;
}

double Number(const Reply& reply, const std::string& key)
{
    const auto it = reply.find(key);
    return it == reply.end() ? 0 : std::strtod(it->second.c_str(), nullptr);
}

struct StartupSamples {
    std::vector<double> frameMs, paintMs, cpuMs, readyMs, peakMiB, threads;
    std::map<std::string, std::vector<double>> stepsMs;
    void Add(const Reply& reply)
    {
        for (const auto& [key, value] : reply)
            if (key.starts_with("step_") && key.ends_with("_ns"))
                stepsMs[key.substr(5, key.size() - 8)].push_back(std::strtod(value.c_str(), nullptr) / 1e6);
        frameMs.push_back(Number(reply, "first_frame_ns") / 1e6);
        paintMs.push_back(Number(reply, "first_paint_event_ns") / 1e6);
        cpuMs.push_back(Number(reply, "cpu_ns") / 1e6);
        readyMs.push_back(Number(reply, "ready_ns") / 1e6);
        peakMiB.push_back(Number(reply, "vmhwm_kib") / 1024);
        threads.push_back(Number(reply, "threads"));
    }
};

// "application 20.1, look 25.3, ...": each step's median, in the order they end.
std::string Steps(const StartupSamples& samples)
{
    std::vector<std::pair<double, std::string>> steps;
    for (const auto& [name, values] : samples.stepsMs)
        steps.emplace_back(bench::Median(values), name);
    std::sort(steps.begin(), steps.end());
    std::string text;
    for (const auto& [ms, name] : steps)
        text += (text.empty() ? "" : ", ") + name + " " + bench::Format("%.1f", ms);
    return text;
}

std::string Spread(const std::vector<double>& values)
{
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return bench::Format("%.1f", *low) + "–" + bench::Format("%.1f", *high);
}

Reply RunOnce(const Program& program, const ConfigFolder& config)
{
    Child child = Spawn(program, config, true, 0);
    std::optional<Reply> reply = Collect(program, child, kStartTimeoutMs);
    if (!reply) std::exit(EXIT_FAILURE);
    return *reply;
}

// Each round's game figure over the baseline's of the same round.
std::vector<double> RoundRatios(const std::vector<double>& game, const std::vector<double>& baseline)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < game.size() && i < baseline.size(); ++i)
        if (baseline[i] > 0) ratios.push_back(game[i] / baseline[i]);
    return ratios;
}

// "1.14× (1.09–1.19)": the median of the per-round ratios and its quartiles.
std::string PairedRatio(const std::vector<double>& ratios)
{
    return bench::Format("%.2f×", bench::Median(ratios)) + " (" + bench::Format("%.2f", bench::Quantile(ratios, 0.25)) +
           "–" + bench::Format("%.2f", bench::Quantile(ratios, 0.75)) + ")";
}

// Keeps the launcher, and so every program it starts, on the one CPU it runs
// on now, until the scope ends: a start that moves between CPUs, or lands on
// one that runs at another clock, moved a paired ratio by ±0.1 from run to
// run; on one CPU both programs of a round meet the same conditions.
class OnOneCpu {
public:
    OnOneCpu()
    {
        const int cpu = sched_getcpu();
        if (cpu < 0 || sched_getaffinity(0, sizeof before_, &before_) != 0) return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        if (sched_setaffinity(0, sizeof one, &one) == 0) cpu_ = cpu;
    }
    ~OnOneCpu()
    {
        if (cpu_ >= 0) sched_setaffinity(0, sizeof before_, &before_);
    }
    OnOneCpu(const OnOneCpu&) = delete;
    OnOneCpu& operator=(const OnOneCpu&) = delete;
    // The CPU, or -1 when the programs may run anywhere.
    int Cpu() const { return cpu_; }

private:
    cpu_set_t before_{};
    int cpu_ = -1;
};

void StartupFigures(const Program& game, const Program& baseline, bool baselineKeepsAStore, const fs::path& scratch,
                    int runs)
{
    const OnOneCpu pinned;
    // One discarded run of each fills the page cache and the font cache.
    for (const Program* program : {&game, &baseline})
        RunOnce(*program, ConfigFolder(scratch));
    // Paired rounds, interleaved: the game's first start on a new store and
    // a baseline, then the game's next start on the store the first one made
    // and another baseline. Each game start is judged against the baseline
    // started next to it, so a load that comes and goes moves both.
    StartupSamples newStore, existingStore, bareAfterNew, bareAfterExisting;
    for (int run = 0; run < runs; ++run) {
        const ConfigFolder config(scratch), baselineConfig(scratch);
        newStore.Add(RunOnce(game, config));
        bareAfterNew.Add(RunOnce(baseline, baselineConfig));
        existingStore.Add(RunOnce(game, config));
        // The baseline window keeps no store, and starts on a fresh folder;
        // another build of the game starts on the store it made.
        if (baselineKeepsAStore)
            bareAfterExisting.Add(RunOnce(baseline, baselineConfig));
        else
            bareAfterExisting.Add(RunOnce(baseline, ConfigFolder(scratch)));
    }
    using bench::Format;
    using bench::Median;
    const std::string of = " (paired rounds: median of " + std::to_string(runs) + " ratios, quartiles)";
    struct Figure {
        const char* which;
        const StartupSamples* game;
        const StartupSamples* bare;
        double goal;
    };
    const Figure starts[] = {{"first start, new store", &newStore, &bareAfterNew, 1.20},
                             {"next start, existing store", &existingStore, &bareAfterExisting, 1.15}};
    for (const Figure& f : starts) {
        const std::vector<double> ratios = RoundRatios(f.game->frameMs, f.bare->frameMs);
        bench::PrintRow(std::string("start-up, ") + f.which + ": exec to first frame" + of,
                        Format("%.1f ms", Median(f.game->frameMs)), Format("%.1f ms", Median(f.bare->frameMs)),
                        PairedRatio(ratios), Format("≤ %.2f×", f.goal), bench::MetIf(Median(ratios) <= f.goal));
    }
    for (const Figure& f : starts) {
        const std::vector<double> ratios = RoundRatios(f.game->cpuMs, f.bare->cpuMs);
        bench::PrintRow(std::string("start-up, ") + f.which + ": CPU time to first frame" + of,
                        Format("%.1f ms", Median(f.game->cpuMs)), Format("%.1f ms", Median(f.bare->cpuMs)),
                        PairedRatio(ratios), "—", bench::Met::NoGoal);
    }
    // The first activation reads the store (or makes it) once the first
    // frame is on the screen; this is when the table is ready for play.
    for (const Figure& f : starts) {
        const std::vector<double> ratios = RoundRatios(f.game->readyMs, f.bare->readyMs);
        bench::PrintRow(std::string("start-up, ") + f.which +
                            ": exec to the stored values read, after the first frame" + of,
                        Format("%.1f ms", Median(f.game->readyMs)), Format("%.1f ms", Median(f.bare->readyMs)),
                        PairedRatio(ratios), "—", bench::Met::NoGoal);
    }
    for (const Figure& f : starts) {
        const std::vector<double> ratios = RoundRatios(f.game->peakMiB, f.bare->peakMiB);
        bench::PrintRow(std::string("start-up, ") + f.which + ": peak resident memory at first frame (VmHWM)" + of,
                        Format("%.1f MiB", Median(f.game->peakMiB)), Format("%.1f MiB", Median(f.bare->peakMiB)),
                        PairedRatio(ratios), "≤ 1.10×", bench::MetIf(Median(ratios) <= 1.10));
    }
    bench::PrintNote(pinned.Cpu() >= 0 ? "start-up: every program ran on CPU " + std::to_string(pinned.Cpu()) + "."
                                       : std::string("start-up: the programs could not be kept on one CPU."));
    bench::PrintNote("start-up: exec to first frame ranged " + Spread(newStore.frameMs) + " ms (game, new store), " +
                     Spread(existingStore.frameMs) + " ms (game, existing store) and " + Spread(bareAfterNew.frameMs) +
                     " ms (baseline); threads at first frame " + Format("%.0f", Median(newStore.threads)) +
                     " (game) and " + Format("%.0f", Median(bareAfterNew.threads)) + " (baseline).");
    bench::PrintNote("start-up: steps done, median ms after exec: game on a new store " + Steps(newStore) +
                     ", first paint event " + Format("%.1f", Median(newStore.paintMs)) + "; on an existing store " +
                     Steps(existingStore) + ", first paint event " + Format("%.1f", Median(existingStore.paintMs)) +
                     "; baseline " + Steps(bareAfterNew) + ", first paint event " +
                     Format("%.1f", Median(bareAfterNew.paintMs)) + ".");
}

void IdleFigures(const Program& game, const Program& baseline, const fs::path& scratch, int seconds)
{
    // Side by side: the counts do not depend on each other's timing.
    const ConfigFolder gameConfig(scratch), baselineConfig(scratch);
    Child gameChild = Spawn(game, gameConfig, false, seconds);
    Child baselineChild = Spawn(baseline, baselineConfig, false, seconds);
    const int timeoutMs = kStartTimeoutMs + seconds * 1000;
    const std::optional<Reply> gameReply = Collect(game, gameChild, timeoutMs);
    const std::optional<Reply> baselineReply = Collect(baseline, baselineChild, timeoutMs);
    if (!gameReply || !baselineReply) std::exit(EXIT_FAILURE);

    const std::string during = "idle " + std::to_string(seconds) + " s: ";
    const auto count = [&](const char* figure, const char* key, bool goalNone) {
        const double g = Number(*gameReply, key), b = Number(*baselineReply, key);
        bench::PrintRow(during + figure, bench::Format("%.0f", g), bench::Format("%.0f", b), "—", goalNone ? "0" : "—",
                        goalNone ? bench::MetIf(g == 0) : bench::Met::NoGoal);
    };
    count("timer events (all objects of the main thread)", "idle_timer_events", true);
    count("wake-ups of the main thread (voluntary context switches)", "idle_main_voluntary_switches", true);
    count("events delivered in the main thread", "idle_events", false);
    count("voluntary context switches of the other threads", "idle_other_voluntary_switches", false);
    const double gameCpu = Number(*gameReply, "idle_cpu_ns") / 1e6,
                 baseCpu = Number(*baselineReply, "idle_cpu_ns") / 1e6;
    bench::PrintRow(during + "CPU time of the process", bench::Format("%.2f ms", gameCpu),
                    bench::Format("%.2f ms", baseCpu), "—", "—", bench::Met::NoGoal);
    const auto receivers = [](const Reply& reply) {
        const auto it = reply.find("idle_timer_receivers");
        return it == reply.end() || it->second.empty() ? std::string("none") : it->second;
    };
    bench::PrintNote(during + "timer events went to: game " + receivers(*gameReply) + "; baseline " +
                     receivers(*baselineReply) + ". Other threads: game " +
                     bench::Format("%.0f", Number(*gameReply, "idle_other_threads")) + ", baseline " +
                     bench::Format("%.0f", Number(*baselineReply, "idle_other_threads")) + ".");
}

fs::path OwnFolder()
{
    return fs::read_symlink("/proc/self/exe").parent_path();
}

int IntArgument(int& i, int argc, char** argv)
{
    if (i + 1 >= argc) {
        std::fprintf(stderr, "pelloway-bench-launch: %s needs a number\n", argv[i]);
        std::exit(2);
    }
    return std::atoi(argv[++i]);
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 40;
    int idleSeconds = 10;
    fs::path against;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "--runs") {
            runs = IntArgument(i, argc, argv);
        } else if (arg == "--idle") {
            idleSeconds = IntArgument(i, argc, argv);
        } else if (arg == "--against" && i + 1 < argc) {
            against = fs::absolute(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: pelloway-bench-launch [--runs N] [--idle SECONDS] [--against PROGRAM]\n");
            return 2;
        }
    }
    const Program game{"the game", OwnFolder() / "pelloway-bench-startup-game"};
    const Program baseline = against.empty() ? Program{"the baseline window", OwnFolder() / "pelloway-bench-baseline"}
                                             : Program{"the other build", against};

    std::string scratchText = (fs::temp_directory_path() / "pelloway-bench.XXXXXX").string();
    if (!mkdtemp(scratchText.data())) {
        std::perror("mkdtemp");
        return EXIT_FAILURE;
    }
    const fs::path scratch = scratchText;
    scratchFolder = scratch;
    std::atexit(RemoveScratch);
    if (runs > 0) StartupFigures(game, baseline, !against.empty(), scratch, runs);
    if (idleSeconds > 0) IdleFigures(game, baseline, scratch, idleSeconds);
    return EXIT_SUCCESS;
}
