// Draws the table window and every dialog into PNG files in OUTDIR:
//   main-first.png            the table as it first appears
//   main-back-01..10.png      the table with each card back of the Cards menu
//   main-hand-bet1.png, main-hand-bet2.png, main-hand-settled.png
//                             one hand, dealt and played to its settlement
//   howto-page1..4.png, about.png, scores.png, payofftable.png,
//   payofftable-long-pays.png (pays of 1000 and 2147483647 loaded)
// With --hidpi it instead draws only main-first@2x.png at a scale factor of 2;
// --seed N deals another hand.
// Run it headless (QT_QPA_PLATFORM=offscreen) with a throw-away
// XDG_CONFIG_HOME; the game's store goes to a temporary file either way.
#include "dialogs/about.h"
#include "dialogs/howto.h"
#include "dialogs/payofftable.h"
#include "dialogs/scores.h"
#include "game/main_form.h"
#include "game/program.h"
#include "platform/random.h"
#include "platform/widgets/look.h"
#include "store/registry.h"
#include "store/score_store.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// A fixed deck order, so that every run shows the same hand (one that pays,
// with the present shuffle, so the pay-off shows); --seed picks another.
constexpr std::uint64_t kDealSeed = 15;
constexpr int kSettleMilliseconds = 150;
constexpr int kModalPollMilliseconds = 250;

QString outDir;
int failures = 0;
QtMessageHandler previousHandler = nullptr;

// Lets show, layout, paint and timer events run out.
void Settle()
{
    QDeadlineTimer deadline(kSettleMilliseconds);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Drops two warnings that every headless run prints and that say nothing
// about the pictures: the offscreen platform cannot raise windows, and there
// may be no sound server.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("does not support raise()")) ||
        message.startsWith(QLatin1String("PulseAudioService:")))
        return;
    if (previousHandler) previousHandler(type, context, message);
}

void Save(const QPixmap& pixmap, const QString& name)
{
    const QString path = outDir + QLatin1Char('/') + name;
    if (pixmap.isNull() || !pixmap.save(path, "PNG")) {
        std::fprintf(stderr, "pelloway-screenshots: could not write %s\n", qPrintable(path));
        ++failures;
        return;
    }
    std::printf("%s (%dx%d)\n", qPrintable(path), pixmap.width(), pixmap.height());
}

// The whole window, menu bar and status line included.
void Grab(QWidget* window, const QString& name)
{
    Settle();
    Save(window->grab(), name);
}

// A box that some step opens modally would stop the run; save a picture of
// it and close it, and count it as a failure since no step here should open
// one.
void WatchForModalBoxes()
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        static int count = 0;
        if (QWidget* modal = QApplication::activeModalWidget()) {
            const QString name = QStringLiteral("unexpected-modal-%1.png").arg(++count);
            std::fprintf(stderr, "pelloway-screenshots: a modal window \"%s\" opened; saved as %s and closed\n",
                         qPrintable(modal->windowTitle()), qPrintable(name));
            Save(modal->grab(), name);
            ++failures;
            modal->close();
        }
    });
    timer->start(kModalPollMilliseconds);
}

void ShootBacks()
{
    QAction* const designs[] = {FormMain->mnuHand,  FormMain->mnuBeach, FormMain->mnuCastle,  FormMain->mnuConch,
                                FormMain->mnuBlue,  FormMain->mnuCyan,  FormMain->mnuBLeaves, FormMain->mnuGLeaves,
                                FormMain->mnuRoses, FormMain->mnuRobot};
    int number = 0;
    for (QAction* design : designs) {
        design->trigger();
        Grab(FormMain, QStringLiteral("main-back-%1.png").arg(++number, 2, 10, QLatin1Char('0')));
    }
    // Back to the first design for the rest.
    FormMain->mnuHand->trigger();
}

void ShootHand()
{
    // No sound for the deal and the win display.
    if (FormMain->mnuSounds->isChecked()) FormMain->mnuSounds->trigger();
    const char* const states[] = {"main-hand-bet1.png", "main-hand-bet2.png", "main-hand-settled.png"};
    for (const char* name : states) {
        FormMain->Deal->click();
        Grab(FormMain, QString::fromLatin1(name));
    }
    std::printf("settled hand: %s\n", qPrintable(FormMain->GameStatus->text()));
}

void ShootDialogs()
{
    FormHowTo->Show();
    FormHowTo->ShowPage(0);
    for (int page = 0; page < TFormHowTo::kPageCount; ++page) {
        // The later pages are reached with Next, as a player would.
        if (page > 0) FormHowTo->NextButton->click();
        if (FormHowTo->CurrentPageIndex() != page) {
            std::fprintf(stderr, "pelloway-screenshots: Next did not reach page %d\n", page + 1);
            ++failures;
            FormHowTo->ShowPage(page);
        }
        Grab(FormHowTo, QStringLiteral("howto-page%1.png").arg(page + 1));
    }
    FormHowTo->Hide();

    const std::pair<platform::TForm*, const char*> dialogs[] = {
        {formAbout, "about.png"}, {formScores, "scores.png"}, {formPayOffTable, "payofftable.png"}};
    for (const auto& [dialog, name] : dialogs) {
        dialog->Show();
        Grab(dialog, QString::fromLatin1(name));
        dialog->Hide();
    }

    // Pays longer than the three characters an edit takes by typing, loaded
    // from the store as a player's edited table would be.
    store::ScoreStore scores(*FormMain->Registry);
    scores.WritePay(4, 1000);
    scores.WritePay(9, 2147483647);
    FormMain->RetrieveValues();
    formPayOffTable->Show();
    Grab(formPayOffTable, QStringLiteral("payofftable-long-pays.png"));
    formPayOffTable->Hide();
    scores.WritePay(4, 5);
    scores.WritePay(9, 200);
    FormMain->RetrieveValues();
}

} // namespace

int main(int argc, char** argv)
{
    bool hidpi = false;
    std::uint64_t seed = kDealSeed;
    for (int i = 1; i < argc; ++i) {
        if (QByteArrayView(argv[i]) == "--hidpi") {
            hidpi = true;
        } else if (QByteArrayView(argv[i]) == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (argv[i][0] != '-' && outDir.isEmpty()) {
            outDir = QString::fromLocal8Bit(argv[i]);
        } else {
            outDir.clear();
            break;
        }
    }
    if (outDir.isEmpty()) {
        std::fprintf(stderr, "usage: pelloway-screenshots [--hidpi] [--seed N] OUTDIR\n");
        return 2;
    }
    previousHandler = qInstallMessageHandler(QuietMessages);
    // Set before the application exists, as a high-resolution screen would.
    if (hidpi) qputenv("QT_SCALE_FACTOR", "2");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pelloway"));
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "pelloway-screenshots: cannot create %s\n", qPrintable(outDir));
        return 1;
    }
    QTemporaryDir store;
    if (!store.isValid()) {
        std::fprintf(stderr, "pelloway-screenshots: cannot make a temporary folder\n");
        return 1;
    }

    platform::ApplyClassicLook(app);
    app.setWindowIcon(QIcon(QStringLiteral(":/icons/icon.png")));
    CreateForms(store.filePath(QStringLiteral("registry.db")));
    platform::GameRandom().Seed(seed);
    WatchForModalBoxes();

    FormMain->show();
    if (hidpi) {
        Settle();
        const QPixmap pixmap = FormMain->grab();
        if (pixmap.devicePixelRatio() != 2.0) {
            std::fprintf(stderr, "pelloway-screenshots: the window drew at a pixel ratio of %g, not 2\n",
                         pixmap.devicePixelRatio());
            ++failures;
        }
        Save(pixmap, QStringLiteral("main-first@2x.png"));
    } else {
        Grab(FormMain, QStringLiteral("main-first.png"));
        ShootBacks();
        ShootHand();
        ShootDialogs();
    }
    DestroyForms();
    return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
