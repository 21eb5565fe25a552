#include "about.h"

#include "controls.h"
#include "error_box.h"
#include "look.h"

TformAbout* formAbout = nullptr;

namespace {

// A red chip with a maroon rim, as on the table.
platform::TShape* MakeChip(QWidget* parent, const char* name, int x, int y)
{
    auto* chip = new platform::TShape(parent);
    chip->setObjectName(QLatin1String(name));
    chip->setGeometry(x, y, 25, 33);
    chip->SetBrush(QColor(255, 0, 0));
    chip->SetPen(QColor(128, 0, 0), 2);
    return chip;
}

} // namespace

TformAbout::TformAbout(QWidget* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("formAbout"));
    setWindowTitle(QStringLiteral("About"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(platform::kDefaultFontPixels);
    setFont(font);
    SetClientSize(kClientWidth, kClientHeight);

    Label1 = new platform::TLabel(QStringLiteral("Pelloway for 95"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAccessibleName(Label1->text());
    QFont titleFont(QStringLiteral("MS Sans Serif"));
    titleFont.setPixelSize(16);
    Label1->setFont(titleFont);
    Label1->move(79, 16);
    Label1->SetAutoSize(true);

    Chip3 = MakeChip(this, "Chip3", 20, 24);
    Shape1 = MakeChip(this, "Shape1", 236, 24);

    btnOk = new platform::TBitBtn(platform::TBitBtn::Kind::OK, QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setAccessibleName(btnOk->text());
    btnOk->setGeometry(104, 120, 75, 33);

    platform::Bind(btnOk, &QPushButton::clicked, this, &TformAbout::btnOkClick);
}

// The button has already set the modal result; hiding ends a modal showing.
void TformAbout::btnOkClick(QObject*)
{
    if (formAbout) formAbout->Hide();
}
