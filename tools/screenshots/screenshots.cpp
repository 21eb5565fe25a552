// Draws the table window and every dialog into PNG files in OUTDIR:
//   main-first.png            the table as it first appears
//   main-back-01..10.png      the table with each card back of the Cards menu
//   main-hand-bet1.png, main-hand-bet2.png, main-hand-settled.png
//                             one hand, dealt and played to its settlement
//   howto-page1..4.png, about.png, scores.png, payofftable.png,
//   payofftable-long-pays.png (pays of 1000 and 2147483647 loaded)
//   main-menu-game.png, main-menu-help.png
//                             the whole screen with the Game or Help menu
//                             open and its first item highlighted
//   box-confirm.png, box-name.png
//                             the High Scores "Clear" question, and the name
//                             prompt with a name typed in
//   scores-names.png          High Scores with names in accented letters
//   font-FACE.png             a contact sheet of each of the game's faces
// With --scale N (2 to 4) it draws the same windows as a screen scaled N
// times would, each name with "@Nx" before ".png";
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
#include "platform/widgets/message_boxes.h"
#include "store/registry.h"
#include "store/score_store.h"
#include "tools/screenshots/font_sheets.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// A fixed deck order, so that every run shows the same hand (one that pays,
// with the present shuffle, so the pay-off shows); --seed picks another.
constexpr std::uint64_t kDealSeed = 15;
constexpr int kSettleMilliseconds = 150;
constexpr int kModalPollMilliseconds = 250;

QString outDir;
// "@2x" at a scale of 2, empty at 1.
QString scaleSuffix;
int failures = 0;
// Set while a step opens a box on purpose (ShootModal).
bool modalExpected = false;
QtMessageHandler previousHandler = nullptr;

// Lets show, layout, paint and timer events run out.
void Settle()
{
    QDeadlineTimer deadline(kSettleMilliseconds);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Drops the warnings that every headless run prints and that say nothing
// about the pictures: the offscreen platform cannot raise windows, hint
// their sizes or grab the keyboard for a menu, and there may be no sound
// server.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("does not support raise()")) ||
        message.contains(QLatin1String("does not support propagateSizeHints()")) ||
        message.contains(QLatin1String("does not support grabbing the keyboard")) ||
        message.startsWith(QLatin1String("PulseAudioService:")))
        return;
    if (previousHandler) previousHandler(type, context, message);
}

void Save(const QPixmap& pixmap, QString name)
{
    name.insert(name.lastIndexOf(QLatin1String(".png")), scaleSuffix);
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
        if (QWidget* modal = QApplication::activeModalWidget(); modal && !modalExpected) {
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

// Runs `open`, which shows a box modally, and once the box is up types
// `typed` into its edit, if any, saves it as `name` and closes it.
void ShootModal(const QString& name, const std::function<void()>& open, const QString& typed = QString())
{
    modalExpected = true;
    QTimer::singleShot(0, qApp, [name, typed] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            std::fprintf(stderr, "pelloway-screenshots: no box opened for %s\n", qPrintable(name));
            ++failures;
            return;
        }
        if (auto* edit = modal->findChild<QLineEdit*>(); edit && !typed.isEmpty()) edit->setText(typed);
        Grab(modal, name);
        modal->close();
    });
    open();
    modalExpected = false;
}

void ShootBoxes()
{
    ShootModal(QStringLiteral("box-confirm.png"), [] {
        platform::AskYesNo(QStringLiteral("Information"),
                           QStringLiteral("Are you sure you want to clear the high scores?"));
    });
    ShootModal(
        QStringLiteral("box-name.png"),
        [] {
            platform::InputBox(QStringLiteral("1st Place!!!"), QStringLiteral("Enter Your Name (50 Characters Max)"));
        },
        QStringLiteral("Zoë Ñúñez-Müller, £5 © ß"));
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
    // Names as players from anywhere type them.
    scores.WriteScore(1, QStringLiteral("José Ñúñez {{950}}"));
    scores.WriteScore(2, QStringLiteral("Zoë Müller-Lüdenscheid {{420}}"));
    scores.WriteScore(3, QStringLiteral("Ægir Þórsson {{315}}"));
    scores.WriteScore(4, QStringLiteral("François Façade {{200}}"));
    FormMain->RetrieveValues();
    formScores->Show();
    Grab(formScores, QStringLiteral("scores-names.png"));
    formScores->Hide();
    ShootBoxes();
}

// A menu of the menu bar open with its first item highlighted, as the
// screen shows it: the table with the menu's window over it.
void ShootMenu(QMenu* open, QAction* first, const QString& name)
{
    FormMain->MainMenu1->setActiveAction(open->menuAction());
    Settle();
    open->setActiveAction(first);
    Settle();
    // The table and the menu's window, each where the screen has it.
    const QRect table = FormMain->geometry();
    const QRect menu = open->geometry();
    const QRect both = table | menu;
    const qreal ratio = FormMain->devicePixelRatio();
    QPixmap screen(both.size() * ratio);
    screen.setDevicePixelRatio(ratio);
    screen.fill(Qt::black);
    {
        QPainter painter(&screen);
        painter.drawPixmap(table.topLeft() - both.topLeft(), FormMain->grab());
        painter.drawPixmap(menu.topLeft() - both.topLeft(), open->grab());
    }
    Save(screen, name);
    open->hide();
    FormMain->MainMenu1->setActiveAction(nullptr);
    Settle();
}

} // namespace

int main(int argc, char** argv)
{
    int scale = 1;
    std::uint64_t seed = kDealSeed;
    for (int i = 1; i < argc; ++i) {
        if (QByteArrayView(argv[i]) == "--scale" && i + 1 < argc) {
            scale = std::atoi(argv[++i]);
            if (scale < 1 || scale > 4) {
                outDir.clear();
                break;
            }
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
        std::fprintf(stderr, "usage: pelloway-screenshots [--scale N] [--seed N] OUTDIR\n");
        return 2;
    }
    previousHandler = qInstallMessageHandler(QuietMessages);
    // Set before the application exists, as a high-resolution screen would.
    if (scale > 1) {
        qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
        scaleSuffix = QStringLiteral("@%1x").arg(scale);
    }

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
    Settle();
    if (const qreal ratio = FormMain->grab().devicePixelRatio(); ratio != scale) {
        std::fprintf(stderr, "pelloway-screenshots: the window drew at a pixel ratio of %g, not %d\n", ratio, scale);
        ++failures;
    }
    Grab(FormMain, QStringLiteral("main-first.png"));
    ShootMenu(FormMain->Game1, FormMain->Scores1, QStringLiteral("main-menu-game.png"));
    ShootMenu(FormMain->Help1, FormMain->Contents1, QStringLiteral("main-menu-help.png"));
    ShootBacks();
    ShootHand();
    ShootDialogs();
    for (const FontSheet& sheet : DrawFontSheets(scale))
        Save(QPixmap::fromImage(sheet.picture), sheet.name);
    DestroyForms();
    return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
