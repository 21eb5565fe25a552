// The game run as main.cpp runs it (RunPelloway, with its real sound
// output), driven by the steps on its command line, so that a test can end
// it at a chosen moment of its sounds:
//   deal      clicks Deal ("&Sounds On" is checked: the shuffle sound starts)
//   menu      opens and closes the Game menu
//   wait:MS   lets the game run MS milliseconds
//   sync      writes "sync" and waits for a line on standard input
//   exit      writes "exit" and chooses File > Exit
#include "game/main_form.h"
#include "game/program.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

QStringList steps;

void Say(const char* what)
{
    std::printf("%s\n", what);
    std::fflush(stdout);
}

void RunNextStep()
{
    if (steps.isEmpty()) return;
    const QString step = steps.takeFirst();
    int waitMs = 0;
    if (step == QLatin1String("deal")) {
        FormMain->Deal->click();
    } else if (step == QLatin1String("menu")) {
        FormMain->Game1->popup(FormMain->mapToGlobal(QPoint(0, 0)));
        FormMain->Game1->hide();
    } else if (step.startsWith(QLatin1String("wait:"))) {
        waitMs = step.mid(5).toInt();
    } else if (step == QLatin1String("sync")) {
        Say("sync");
        std::string line;
        std::getline(std::cin, line);
    } else if (step == QLatin1String("exit")) {
        Say("exit");
        FormMain->mnuExit->trigger();
        return;
    } else {
        std::fprintf(stderr, "exit probe: unknown step %s\n", qPrintable(step));
        QApplication::exit(2);
        return;
    }
    QTimer::singleShot(waitMs, FormMain, RunNextStep);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pelloway"));
    steps = QApplication::arguments().mid(1);
    QTimer::singleShot(0, &app, RunNextStep);
    return RunPelloway(app);
}
