// The High Scores dialog with a stored name far longer than its label,
// against one with a name that fits: the CPU time of loading the scores and
// of opening the dialog (shown and painted), and the process's peak memory
// while it loads and opens (the peak is reset once the name is stored).
//
//   pelloway-bench-scores [--length N] [--openings N]
#include "bench/probe.h"
#include "bench/report.h"
#include "dialogs/scores.h"
#include "game/main_form.h"
#include "game/program.h"
#include "platform/widgets/look.h"
#include "store/score_store.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A figure of /proc/self/status in KiB ("VmHWM", "VmRSS").
double StatusKib(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0) return std::atof(line.c_str() + key.size() + 1);
    return 0;
}

struct Figures {
    double loadUs = 0;
    double openUs = 0;   // median
    double startMib = 0; // resident before the load
    double peakMib = 0;
};

Figures Measure(const QString& name, int openings)
{
    store::ScoreStore(*FormMain->Registry).WriteScore(1, name + QStringLiteral(" {{100}}"));
    // Resets VmHWM to the present size.
    std::ofstream(QStringLiteral("/proc/self/clear_refs").toStdString()) << "5";
    Figures figures;
    figures.startMib = StatusKib("VmRSS") / 1024;
    std::int64_t start = bench::ProcessCpuNs();
    FormMain->RetrieveValues();
    figures.loadUs = double(bench::ProcessCpuNs() - start) / 1e3;
    std::vector<double> opens;
    for (int i = 0; i < openings; ++i) {
        start = bench::ProcessCpuNs();
        formScores->show();
        formScores->repaint();
        QApplication::processEvents();
        opens.push_back(double(bench::ProcessCpuNs() - start) / 1e3);
        formScores->hide();
        QApplication::processEvents();
    }
    figures.openUs = bench::Median(opens);
    figures.peakMib = StatusKib("VmHWM") / 1024;
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    int length = 10'000'000;
    int openings = 20;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg(argv[i]);
        if (arg == "--length") {
            length = std::atoi(argv[i + 1]);
        } else if (arg == "--openings") {
            openings = std::atoi(argv[i + 1]);
        } else {
            std::fprintf(stderr, "usage: pelloway-bench-scores [--length N] [--openings N]\n");
            return 2;
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pelloway"));
    platform::ApplyClassicLook(app);
    QTemporaryDir store;
    if (!store.isValid()) return EXIT_FAILURE;
    CreateForms(store.filePath(QStringLiteral("registry.db")));
    FormMain->show();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();

    const QString pattern = QStringLiteral("Zo\u00eb Smith-Jones ");
    const Figures fits = Measure(pattern, openings);
    const Figures huge = Measure(pattern.repeated(length / pattern.size() + 1).left(length), openings);
    const std::string of =
        " (" + std::to_string(length) + " characters against " + std::to_string(pattern.size()) + ")";
    bench::PrintRow("High Scores, a stored name far longer than its label: opening the dialog, CPU time (median of " +
                        std::to_string(openings) + ")" + of,
                    bench::Format("%.0f µs", huge.openUs), bench::Format("%.0f µs", fits.openUs),
                    bench::Ratio(huge.openUs, fits.openUs), "—", bench::Met::NoGoal);
    bench::PrintRow("High Scores, the same name: loading the scores, CPU time" + of,
                    bench::Format("%.0f µs", huge.loadUs), bench::Format("%.0f µs", fits.loadUs),
                    bench::Ratio(huge.loadUs, fits.loadUs), "—", bench::Met::NoGoal);
    bench::PrintRow("High Scores, the same name: peak resident memory while loading and opening (VmHWM)" + of,
                    bench::Format("%.1f MiB", huge.peakMib), bench::Format("%.1f MiB", fits.peakMib),
                    bench::Ratio(huge.peakMib, fits.peakMib), "—", bench::Met::NoGoal);
    bench::PrintNote(bench::Format("resident before the load: %.1f MiB with the long name, ", huge.startMib) +
                     bench::Format("%.1f MiB with the one that fits", fits.startMib));
    DestroyForms();
    return EXIT_SUCCESS;
}
