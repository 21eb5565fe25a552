// The cost of play on the real table: whole hands driven through the Deal
// button's handler (winning hands, which dance, against losing ones), and the
// dance's CPU share of its wall time against the same ten pauses alone.
//
// With --sound-hands, also a winning hand with the real sound output against
// the same hand with sounds off.
//
//   pelloway-bench-table [--hands N] [--dances N] [--sound-hands N]
#include "bench/probe.h"
#include "bench/report.h"
#include "game/main_form.h"
#include "game/program.h"
#include "game/sleeper.h"
#include "platform/sound/sound.h"
#include "platform/widgets/look.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Sounds go nowhere, but the game still picks and starts them.
class SilentSound : public platform::SoundOutput {
public:
    void PlayAsync(const QString& fileName) override { last = fileName; }
    void WatchAudioOutput(QObject*, std::function<void(bool)>) override {}
    QString last;
};

using Cards = std::array<int, 5>;

// Pair of aces: pays line 1 and dances.
const Cards kWinning = {cards::CardNumberOf(sSpades, rAce), cards::CardNumberOf(sHearts, rAce),
                        cards::CardNumberOf(sClubs, rThree), cards::CardNumberOf(sDiamonds, rSeven),
                        cards::CardNumberOf(sSpades, rNine)};
// Nothing: no pair, no straight, no flush.
const Cards kLosing = {cards::CardNumberOf(sClubs, rTwo), cards::CardNumberOf(sHearts, rFive),
                       cards::CardNumberOf(sSpades, rEight), cards::CardNumberOf(sDiamonds, rJack),
                       cards::CardNumberOf(sClubs, rKing)};

// The pause the dance makes after each of its ten steps.
constexpr int kDanceSteps = 10;
constexpr int kDancePauseMs = 10;

[[noreturn]] void Fail(const QString& what)
{
    std::fprintf(stderr, "pelloway-bench-table: %s\n", qPrintable(what));
    std::exit(EXIT_FAILURE);
}

// One hand from Deal to the next Deal, every bet kept. Each click is followed
// by the repaint it causes, as in the running game; the rigging of the cards
// after the deal is not counted. Returns the hand's CPU time in nanoseconds.
std::int64_t PlayHand(const Cards& rigged, bool expectWin)
{
    std::int64_t cpu = 0;
    const auto timed = [&cpu](auto step) {
        const std::int64_t start = bench::ProcessCpuNs();
        step();
        QApplication::processEvents();
        cpu += bench::ProcessCpuNs() - start;
    };
    if (FormMain->Deal->text() != QLatin1String("Deal")) Fail(QStringLiteral("the table is not ready to deal"));
    timed([] { FormMain->Deal->click(); });
    const auto images = FormMain->Cards();
    for (std::size_t i = 0; i < images.size(); ++i)
        images[i]->SetCardNumber(FCardNumberSet(rigged[i]));
    QApplication::processEvents();
    timed([] { FormMain->Deal->click(); }); // Stay on Bet 1
    timed([] { FormMain->Deal->click(); }); // Stay on Bet 2: settles
    if (FormMain->GameStatus->text().startsWith(QLatin1String("Win")) != expectWin)
        Fail(QStringLiteral("the rigged hand settled as \"%1\"").arg(FormMain->GameStatus->text()));
    timed([] { FormMain->Deal->click(); }); // Start New Hand
    return cpu;
}

struct Share {
    double cpuNs;
    double wallNs;
};

template <class Steps> Share Measure(Steps steps)
{
    const std::int64_t wall = bench::MonotonicNs();
    const std::int64_t cpu = bench::ProcessCpuNs();
    steps();
    return {double(bench::ProcessCpuNs() - cpu), double(bench::MonotonicNs() - wall)};
}

void HandFigures(int hands)
{
    for (int warmUp = 0; warmUp < 10; ++warmUp) {
        PlayHand(kWinning, true);
        PlayHand(kLosing, false);
    }
    std::vector<double> winning, losing;
    for (int i = 0; i < hands; ++i) {
        winning.push_back(double(PlayHand(kWinning, true)) / 1e3);
        losing.push_back(double(PlayHand(kLosing, false)) / 1e3);
    }
    const double win = bench::Median(winning), lose = bench::Median(losing);
    bench::PrintRow("a hand through the handlers, CPU time: game = winning (dances), baseline = losing (median of " +
                        std::to_string(hands) + " each)",
                    bench::Format("%.0f µs", win), bench::Format("%.0f µs", lose), bench::Ratio(win, lose), "—",
                    bench::Met::NoGoal);
}

void DanceFigures(int dances)
{
    std::vector<double> danceShare, pauseShare, danceWall, pauseWall;
    const auto pausesAlone = [] {
        for (int step = 0; step < kDanceSteps; ++step)
            FormMain->Sleeper1->Wait(kDancePauseMs);
    };
    for (int i = 0; i < dances; ++i) {
        const Share dance = Measure([] { FormMain->Dance(); });
        QApplication::processEvents();
        const Share pauses = Measure(pausesAlone);
        danceShare.push_back(100 * dance.cpuNs / dance.wallNs);
        pauseShare.push_back(100 * pauses.cpuNs / pauses.wallNs);
        danceWall.push_back(dance.wallNs / 1e6);
        pauseWall.push_back(pauses.wallNs / 1e6);
    }
    const double share = bench::Median(danceShare), alone = bench::Median(pauseShare);
    const std::string of = " (median of " + std::to_string(dances) + ")";
    bench::PrintRow("the dance, CPU time / wall time: game = Dance(), baseline = its ten pauses alone" + of,
                    bench::Format("%.2f %%", share), bench::Format("%.2f %%", alone), bench::Ratio(share, alone),
                    "≤ 5 %", bench::MetIf(share <= 5));
    const double wall = bench::Median(danceWall), pausesWall = bench::Median(pauseWall);
    bench::PrintRow("the dance, wall time" + of, bench::Format("%.1f ms", wall), bench::Format("%.1f ms", pausesWall),
                    bench::Ratio(wall, pausesWall), "—", bench::Met::NoGoal);
}

// Lets the event loop run for a while without spinning.
void Settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The same winning hand with the real sound output, "&Sounds On" checked and
// then cleared, in pairs. Each hand is followed by time enough for its last
// sound to finish, and the CPU time of the whole process (the audio
// library's threads included) is counted over both.
void RealSoundFigures(int pairs)
{
    constexpr int kSettleMs = 1200; // the win sound and the sink's tail
    platform::SetSoundOutput(nullptr);
    // The question loads the sound module and connects to the server.
    const auto hasOutput = std::make_shared<bool>(true);
    platform::Sound().WatchAudioOutput(FormMain, [hasOutput](bool any) { *hasOutput = any; });
    FormMain->mnuSounds->setChecked(true);
    PlayHand(kWinning, true);
    Settle(kSettleMs);
    if (!*hasOutput) {
        bench::PrintNote("a hand with real sound output: not measured (no audio output)");
        return;
    }
    const auto measured = [&](bool soundsOn) {
        FormMain->mnuSounds->setChecked(soundsOn);
        const std::int64_t start = bench::ProcessCpuNs();
        PlayHand(kWinning, true);
        Settle(kSettleMs);
        return double(bench::ProcessCpuNs() - start) / 1e3;
    };
    std::vector<double> on, off, ratios;
    for (int i = 0; i < pairs; ++i) {
        on.push_back(measured(true));
        off.push_back(measured(false));
        ratios.push_back(on.back() / off.back());
    }
    // One PlayAsync alone, on the game's thread: it hands the file's lookup,
    // reading and decoding and the new sink to the sound module's threads.
    std::vector<double> calls;
    for (int i = 0; i < pairs; ++i) {
        const std::int64_t start = bench::ThreadCpuNs();
        platform::Sound().PlayAsync(QStringLiteral("win1.wav"));
        calls.push_back(double(bench::ThreadCpuNs() - start) / 1e3);
        Settle(kSettleMs);
    }
    FormMain->mnuSounds->setChecked(true);
    const std::string of = " (paired rounds: median of " + std::to_string(pairs) + " ratios, quartiles)";
    bench::PrintRow("a winning hand with real sound output and its sounds played out, CPU time of the process: game = "
                    "sounds on, baseline = sounds off" +
                        of,
                    bench::Format("%.0f µs", bench::Median(on)), bench::Format("%.0f µs", bench::Median(off)),
                    bench::Format("%.2f×", bench::Median(ratios)) + " (" +
                        bench::Format("%.2f", bench::Quantile(ratios, 0.25)) + "–" +
                        bench::Format("%.2f", bench::Quantile(ratios, 0.75)) + ")",
                    "≤ 1.30×", bench::MetIf(bench::Median(ratios) <= 1.30));
    bench::PrintRow("one PlayAsync (the file's lookup, reading and decoding and a new sink handed to other threads), "
                    "CPU time of the game's thread "
                    "(median of " +
                        std::to_string(pairs) + ")",
                    bench::Format("%.0f µs", bench::Median(calls)), "—", "—", "—", bench::Met::NoGoal);
}

int IntArgument(int& i, int argc, char** argv)
{
    if (i + 1 >= argc) Fail(QStringLiteral("%1 needs a number").arg(QString::fromLocal8Bit(argv[i])));
    return std::atoi(argv[++i]);
}

} // namespace

int main(int argc, char** argv)
{
    int hands = 200;
    int dances = 20;
    int soundPairs = 10;
    for (int i = 1; i < argc; ++i) {
        const std::string arg(argv[i]);
        if (arg == "--hands") {
            hands = IntArgument(i, argc, argv);
        } else if (arg == "--dances") {
            dances = IntArgument(i, argc, argv);
        } else if (arg == "--sound-hands") {
            soundPairs = IntArgument(i, argc, argv);
        } else {
            std::fprintf(stderr, "usage: pelloway-bench-table [--hands N] [--dances N] [--sound-hands N]\n");
            return 2;
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pelloway"));
    platform::ApplyClassicLook(app);
    SilentSound sound;
    platform::SetSoundOutput(&sound);
    QTemporaryDir store;
    if (!store.isValid()) Fail(QStringLiteral("no temporary folder for the store"));
    CreateForms(store.filePath(QStringLiteral("registry.db")));
    FormMain->show();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();

    if (hands > 0) HandFigures(hands);
    if (dances > 0) DanceFigures(dances);
    // The game's sounds are looked up in the current folder first.
    QDir::setCurrent(QStringLiteral(PELLOWAY_SOUND_DIR));
    if (soundPairs > 0) RealSoundFigures(soundPairs);

    DestroyForms();
    platform::SetSoundOutput(nullptr);
    platform::EndSound(EXIT_SUCCESS);
    return EXIT_SUCCESS;
}
