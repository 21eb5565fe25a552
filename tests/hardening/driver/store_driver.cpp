// One copy of the game on a store, driven line by line from standard input,
// for the tests that end it at a write point or run two copies at once.
// Each command is answered with one line, "ok" or "error <box texts joined
// by |, each line break as \n>", once it has run:
//   start              create the forms and show the table (first activation)
//   crash-at N         end the process (status 77) just before the N-th write
//                      point (write, truncate, sync or delete of a file) from now
//   slow-sync MS END   every sync of a file whose name ends with END takes MS
//                      milliseconds longer; "sync <file>" is printed as it starts
//   cashout NAME CASH  cash out CASH, typing NAME into the prompt if it comes
//   dismiss            hide the High Scores dialog: the table is activated again
//   payoff P1 .. P9    type the nine pays and press the Pay-Off Table's OK
//   clear              press Clear in the High Scores dialog and answer Yes
//   points             answers "points N": the write points since crash-at
//   quit
#include "dialogs/payofftable.h"
#include "dialogs/scores.h"
#include "game/main_form.h"
#include "game/program.h"
#include "game/table_state.h"
#include "platform/widgets/look.h"
#include "tests/hardening/faulty_vfs.h"
#include "tests/support/fake_sound.h"
#include "tests/support/modal.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void Answer(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: hardening_store_driver STORE\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::ApplyClassicLook(app);
    testing_support::RecordingSound sound;
    testing_support::ErrorBoxRecorder errors;
    hardening::FaultyVfs vfs;
    const QString store = QString::fromLocal8Bit(argv[1]);

    std::string input;
    while (std::getline(std::cin, input)) {
        const QStringList words = QString::fromStdString(input).split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty()) continue;
        const QString command = words[0];
        if (command == QLatin1String("quit")) break;
        if (command == QLatin1String("start")) {
            CreateForms(store);
            FormMain->show();
            Settle();
        } else if (command == QLatin1String("crash-at") && words.size() == 2) {
            vfs.SetCrashPoint(words[1].toInt());
        } else if (command == QLatin1String("points")) {
            Answer(QStringLiteral("points %1").arg(vfs.WritePoints()));
            continue;
        } else if (command == QLatin1String("slow-sync") && words.size() == 3) {
            vfs.SetSlowSync(words[1].toInt(), words[2].toStdString(), [](const char* file) {
                std::printf("sync %s\n", file);
                std::fflush(stdout);
            });
        } else if (command == QLatin1String("cashout") && words.size() == 3) {
            Cash = words[2].toInt();
            const QString name = words[1];
            testing_support::AnswerNextModal(
                [name](QWidget* prompt) {
                    auto* edit = prompt->findChild<QLineEdit*>(QStringLiteral("Edit"));
                    auto* ok = prompt->findChild<QAbstractButton*>(QStringLiteral("OK"));
                    if (!edit || !ok) return; // not the name prompt: a cash-out that did not rank
                    edit->setText(name);
                    ok->click();
                },
                2000);
            FormMain->mnuCashOut->trigger();
            Settle();
        } else if (command == QLatin1String("dismiss")) {
            formScores->Hide();
            Settle();
        } else if (command == QLatin1String("payoff") && words.size() == 10) {
            for (int line = 1; line <= 9; ++line)
                formPayOffTable->Pay(line)->setText(words[line]);
            formPayOffTable->BitBtn1->click();
            Settle();
        } else if (command == QLatin1String("clear")) {
            testing_support::ClickInNextModal(QStringLiteral("Yes"), 2000);
            formScores->BitBtn2->click();
            Settle();
        } else {
            Answer(QStringLiteral("error unknown command: %1").arg(QString::fromStdString(input)));
            continue;
        }
        Answer(errors.texts.isEmpty()
                   ? QStringLiteral("ok")
                   : QStringLiteral("error ") + errors.texts.join(u'|').replace(u'\n', QStringLiteral("\\n")));
        errors.texts.clear();
    }
    if (FormMain) DestroyForms();
    return 0;
}
