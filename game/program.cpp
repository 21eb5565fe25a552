#include "game/program.h"

#include "dialogs/about.h"
#include "dialogs/howto.h"
#include "dialogs/payofftable.h"
#include "dialogs/scores.h"
#include "game/main_form.h"
#include "platform/sound/sound.h"
#include "platform/widgets/error_box.h"
#include "platform/widgets/look.h"

#include <QApplication>

void CreateForms(const QString& registryPath)
{
    platform::SetApplicationTitle(QStringLiteral("Pelloway"));
    FormMain = new TFormMain(registryPath);
    formAbout = new TformAbout(FormMain);
    formScores = new TformScores(*FormMain, FormMain);
    formPayOffTable = new TformPayOffTable(*FormMain, FormMain);
    FormHowTo = new TFormHowTo(FormMain);
}

void DestroyForms()
{
    // The dialogs are children of the main window and go with it.
    delete FormMain;
    FormMain = nullptr;
    formAbout = nullptr;
    formScores = nullptr;
    formPayOffTable = nullptr;
    FormHowTo = nullptr;
}

int RunPelloway(QApplication& app)
{
    platform::ApplyClassicLook(app);
    CreateForms();
    // The dialogs show the table's icon; sharing it decodes the picture once.
    app.setWindowIcon(FormMain->windowIcon());
    FormMain->show();
    const int result = app.exec();
    DestroyForms();
    platform::EndSound(result);
    return result;
}
