// The game started exactly as main.cpp and RunPelloway start it (the look,
// the icon, the five forms on the player's own store, the table shown), with
// the start-up probe watching the table. Kept apart from the game so that
// the game itself never prints anything.
#include "bench/probe.h"
#include "game/main_form.h"
#include "game/program.h"
#include "platform/sound/sound.h"
#include "platform/widgets/look.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pelloway"));
    bench::MarkStartupStep("application");
    platform::ApplyClassicLook(app);
    bench::MarkStartupStep("look");
    CreateForms();
    app.setWindowIcon(FormMain->windowIcon());
    bench::MarkStartupStep("forms");
    bench::StartupProbe::InstallFromEnvironment(FormMain);
    FormMain->show();
    bench::MarkStartupStep("show");
    const int result = app.exec();
    DestroyForms();
    platform::EndSound(result);
    return result;
}
