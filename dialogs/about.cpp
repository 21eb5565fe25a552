#include "dialogs/about.h"

#include "cards/chip.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/error_box.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/look.h"

TformAbout* formAbout = nullptr;

TformAbout::TformAbout(QWidget* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("formAbout"));
    setWindowTitle(QStringLiteral("About"));
    setFont(platform::PixelFont(platform::kDefaultFontPixels));
    SetClientSize(kClientWidth, kClientHeight);
}

// Made when the box is first shown.
void TformAbout::CreateContents()
{
    Label1 = new platform::TLabel(QStringLiteral("Pelloway for 95"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAccessibleName(Label1->text());
    Label1->setFont(platform::PixelFont(16));
    Label1->move(79, 16);
    Label1->SetAutoSize(true);

    Chip3 = MakeChip(this, QStringLiteral("Chip3"), 20, 24);
    Shape1 = MakeChip(this, QStringLiteral("Shape1"), 236, 24);

    btnOk = new platform::TBitBtn(platform::TBitBtn::Kind::OK, QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setAccessibleName(btnOk->text());
    btnOk->setGeometry(104, 120, 75, 33);

    platform::Bind(btnOk, &QPushButton::clicked, this, &TformAbout::btnOkClick);
}

// The button has already set the modal result; hiding ends a modal showing.
void TformAbout::btnOkClick(QObject*)
{
    // Goes through the global and not through this, so whoever creates the box must set formAbout;
    // while it is null, this handler hides nothing.
    if (formAbout) formAbout->Hide();
}
