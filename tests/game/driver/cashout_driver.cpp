// Plays cash-outs through the real table, headless, for the tests that kill
// the game or run two copies of it on one store. Prints one line per
// finished cash-out: "<name> <cash>", and each error box as a line
// "error: <text>" on the standard error.
#include "dialogs/scores.h"
#include "game/main_form.h"
#include "game/program.h"
#include "game/table_state.h"
#include "platform/widgets/error_box.h"
#include "platform/widgets/look.h"
#include "tests/support/fake_sound.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>
#include <random>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: cashout_driver STORE COUNT SEED TAG\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::ApplyClassicLook(app);
    testing_support::RecordingSound sound;
    platform::SetErrorBoxHook([](const QString& text) {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
        std::fflush(stderr);
    });
    const QString store = QString::fromLocal8Bit(argv[1]);
    const int count = std::atoi(argv[2]);
    std::mt19937 random(static_cast<unsigned>(std::atoi(argv[3])));
    const QString tag = QString::fromLocal8Bit(argv[4]);
    CreateForms(store);
    FormMain->show();
    QApplication::processEvents();
    QApplication::processEvents();
    for (int i = 0; i < count; ++i) {
        Cash = std::uniform_int_distribution<int>(101, 1000000)(random);
        const QString name = QStringLiteral("%1-%2").arg(tag).arg(i);
        // Answer the name prompt, if one comes, from inside its loop.
        QTimer answer;
        answer.setInterval(1);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (QWidget* prompt = QApplication::activeModalWidget()) {
                answer.stop();
                prompt->findChild<QLineEdit*>(QStringLiteral("Edit"))->setText(name);
                prompt->findChild<QAbstractButton*>(QStringLiteral("OK"))->click();
            }
        });
        answer.start();
        const int cash = Cash;
        FormMain->mnuCashOut->trigger();
        answer.stop();
        std::printf("%s %d\n", qPrintable(name), cash);
        std::fflush(stdout);
        formScores->Hide();
        QApplication::processEvents();
    }
    DestroyForms();
    return 0;
}
