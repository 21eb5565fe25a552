#include "dialogs/payofftable.h"

#include "cards/chip.h"
#include "dialogs/main_window_link.h"
#include "platform/conversion.h"
#include "platform/widgets/error_box.h"
#include "platform/widgets/fonts.h"

#include <exception>
#include <vector>

TformPayOffTable* formPayOffTable = nullptr;

namespace {

// The label of each pay line's row, top to bottom as on screen, that is by
// line number; its caption is the line's name. "Four of a Kind" (line 7)
// stands above "Straight Flush" (line 8).
struct PayRow {
    const char* label;
    int left;
    int top;
};

constexpr PayRow kRows[rules::kPayLines] = {
    {"Label3", 13, 40},   // line 1
    {"Label4", 43, 62},   // line 2
    {"Label5", 28, 84},   // line 3
    {"Label6", 46, 106},  // line 4
    {"Label7", 52, 128},  // line 5
    {"Label8", 39, 150},  // line 6
    {"Label10", 31, 172}, // line 7
    {"Label9", 32, 194},  // line 8
    {"Label11", 37, 216}, // line 9
};

} // namespace

TformPayOffTable::TformPayOffTable(MainWindowLink& mainWindow, QWidget* parent) : TForm(parent), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("formPayOffTable"));
    setWindowTitle(QStringLiteral("PayOff Table"));
    setFont(platform::PixelFont(11));
    SetClientSize(222, 279);
    for (int line = 1; line <= rules::kPayLines; ++line)
        payTexts_[std::size_t(line - 1)] = platform::IntToStr(store::kDefaultPays[std::size_t(line - 1)]);
}

platform::TEdit* TformPayOffTable::Pay(int line)
{
    BuildContents();
    return pays_.at(std::size_t(line - 1));
}

QString TformPayOffTable::PayText(int line) const
{
    const std::size_t index = std::size_t(line - 1);
    return pays_.at(index) ? pays_[index]->text() : payTexts_.at(index);
}

void TformPayOffTable::SetPayText(int line, const QString& text)
{
    const std::size_t index = std::size_t(line - 1);
    if (pays_.at(index))
        pays_[index]->setText(text);
    else
        payTexts_.at(index) = text;
}

void TformPayOffTable::CreateContents()
{
    Label1 = new platform::TLabel(QStringLiteral("Hand"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(platform::PixelFont(13, true));
    Label1->setGeometry(45, 8, 38, 16);
    Label2 = new platform::TLabel(QStringLiteral("PayOff"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(platform::PixelFont(13, true));
    Label2->setGeometry(152, 8, 47, 16);

    for (int line = 1; line <= rules::kPayLines; ++line) {
        const PayRow& row = kRows[line - 1];
        const QString caption = QString::fromLatin1(rules::PayLineNumbered(line).name);
        auto* label = new platform::TLabel(caption, this);
        label->setObjectName(QString::fromLatin1(row.label));
        label->move(row.left, row.top);
        label->SetAutoSize(true);
        auto* edit = new platform::TEdit(this);
        edit->setObjectName(QStringLiteral("Pay%1").arg(line));
        edit->setGeometry(160, 36 + 22 * (line - 1), 29, 21);
        edit->setText(payTexts_[std::size_t(line - 1)]);
        edit->SetMaxTypedLength(kTypedPayLength);
        // A stored pay of four digits shows whole, although only three can
        // be typed.
        edit->SetShownDigits(kTypedPayLength + 1);
        edit->setAccessibleName(caption);
        label->setBuddy(edit);
        pays_[std::size_t(line - 1)] = edit;
    }

    Shape1 = MakeChip(this, QStringLiteral("Shape1"), 28, 240);
    Chip3 = MakeChip(this, QStringLiteral("Chip3"), 180, 240);
    BitBtn1 = new platform::TBitBtn(platform::TBitBtn::Kind::OK, QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(79, 242, 75, 31);

    // The OK button first, so it has the focus when the dialog opens, then
    // the edits from Pay1 down.
    setTabOrder(BitBtn1, pays_[0]);
    for (int line = 1; line < rules::kPayLines; ++line)
        setTabOrder(pays_[std::size_t(line - 1)], pays_[std::size_t(line)]);
    BitBtn1->setFocus();
    platform::Bind(BitBtn1, &QPushButton::clicked, this, &TformPayOffTable::BitBtn1Click);
}

void TformPayOffTable::BitBtn1Click(QObject*)
{
    // One change in the store. Each edit is converted and written before the
    // next; a failure stops the save there, the pays before it are kept, and
    // the dialog closes all the same. The edits are read here, before the
    // store's thread writes what they hold.
    std::vector<std::int32_t> pays;
    std::exception_ptr unconverted;
    try {
        for (int line = 1; line <= rules::kPayLines; ++line)
            pays.push_back(platform::StrToInt(PayText(line)));
    } catch (...) {
        unconverted = std::current_exception();
    }
    mainWindow_.UseRegistry([&](store::TRegistry& registry) {
        store::ScoreStore(registry).SavePays([&](int line) {
            if (std::size_t(line) > pays.size()) std::rethrow_exception(unconverted);
            return pays[std::size_t(line - 1)];
        });
    });
    Hide();
}
