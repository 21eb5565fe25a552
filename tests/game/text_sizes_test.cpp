// Every text the windows size or wrap, at the size and line count the
// layouts give it in the game's own faces, and every caption and button
// text within its box.
#include "tests/game/table_fixture.h"

#include "dialogs/about.h"
#include "dialogs/howto.h"
#include "dialogs/payofftable.h"
#include "dialogs/scores.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

enum class Fit {
    Exact,   // a caption sized to its text: the text's size is the label's
    Wrapped, // word-wrapped at the label's width into `lines` lines
    Within,  // each text fits the size: a label's line, a button's contents
};

enum class Window { Table, HowTo, PayOff, Scores, About };

struct TextCase {
    Window window;
    const char* name;
    Fit fit;
    QSize size;
    int lines;         // Wrapped only
    const char* texts; // "|"-separated texts the control shows; none: its own
};

constexpr TextCase kTexts[] = {
    // The table.
    {Window::Table, "Label4", Fit::Exact, {35, 13}, 0, nullptr},
    {Window::Table, "Label5", Fit::Exact, {47, 16}, 0, nullptr},
    {Window::Table, "Label6", Fit::Exact, {56, 16}, 0, nullptr},
    {Window::Table, "Label1", Fit::Within, {37, 20}, 0, "$5|$10|$15|$20|$25"},
    {Window::Table, "CashLabel", Fit::Within, {52, 16}, 0, nullptr},
    {Window::Table,
     "GameStatus",
     Fit::Within,
     {273, 21},
     0,
     "Place Your Bet|Click on HighLighted Chip to Remove|End Of Hand|Sorry, You Lose|"
     "Win!  Pair of Tens or Better!|Win!  Two Pair!|Win!  Three of a Kind!|Win!  Straight!|Win!  Flush!|"
     "Win!  Full House!|Win!  Four of a Kind!|Win!  Straight Flush!|Win!  Royal Flush!"},
    {Window::Table, "Deal", Fit::Within, {89, 33}, 0, "Deal|Stay on Bet 1|Stay on Bet 2|Start New Hand"},
    // How To Play: each text wraps to the lines its box holds.
    {Window::HowTo, "Label2", Fit::Wrapped, {278, 52}, 4, nullptr},
    {Window::HowTo, "Label3", Fit::Wrapped, {281, 39}, 3, nullptr},
    {Window::HowTo, "Label4", Fit::Wrapped, {279, 39}, 3, nullptr},
    {Window::HowTo, "Label8", Fit::Wrapped, {272, 52}, 4, nullptr},
    {Window::HowTo, "Label9", Fit::Wrapped, {268, 39}, 3, nullptr},
    {Window::HowTo, "Label14", Fit::Wrapped, {265, 33}, 2, nullptr},
    {Window::HowTo, "Label13", Fit::Wrapped, {281, 49}, 3, nullptr},
    {Window::HowTo, "Label10", Fit::Wrapped, {273, 57}, 4, nullptr},
    {Window::HowTo, "Label15", Fit::Wrapped, {265, 41}, 3, nullptr},
    {Window::HowTo, "Label18", Fit::Wrapped, {281, 57}, 4, nullptr},
    {Window::HowTo, "Label19", Fit::Wrapped, {281, 49}, 3, nullptr},
    {Window::HowTo, "Label20", Fit::Wrapped, {281, 33}, 2, nullptr},
    // The title from its corner to the page's edge, above the first text;
    // the page number above the buttons.
    {Window::HowTo, "Label1", Fit::Within, {320, 40}, 0, nullptr},
    {Window::HowTo, "Label5", Fit::Within, {200, 25}, 0, nullptr},
    {Window::HowTo, "PreviousButton", Fit::Within, {65, 25}, 0, nullptr},
    {Window::HowTo, "NextButton", Fit::Within, {65, 25}, 0, nullptr},
    {Window::HowTo, "BitBtn1", Fit::Within, {75, 33}, 0, nullptr},
    // The Pay-Off Table: headings in their boxes, hands left of the edits.
    {Window::PayOff, "Label1", Fit::Within, {38, 16}, 0, nullptr},
    {Window::PayOff, "Label2", Fit::Within, {47, 16}, 0, nullptr},
    {Window::PayOff, "Label3", Fit::Within, {160 - 13, 13}, 0, nullptr},
    {Window::PayOff, "Label5", Fit::Within, {160 - 28, 13}, 0, nullptr},
    {Window::PayOff, "Label10", Fit::Within, {160 - 31, 13}, 0, nullptr},
    {Window::PayOff, "Label9", Fit::Within, {160 - 32, 13}, 0, nullptr},
    {Window::PayOff, "BitBtn1", Fit::Within, {75, 31}, 0, nullptr},
    // High Scores.
    {Window::Scores, "Label1", Fit::Within, {42, 16}, 0, nullptr},
    {Window::Scores, "Label2", Fit::Within, {51, 16}, 0, nullptr},
    {Window::Scores, "Dollars1", Fit::Within, {65, 13}, 0, "100|2147483647"},
    {Window::Scores, "BitBtn1", Fit::Within, {75, 33}, 0, nullptr},
    {Window::Scores, "BitBtn2", Fit::Within, {73, 33}, 0, nullptr},
    // About: the title between the two chips.
    {Window::About, "Label1", Fit::Within, {236 - 79, 20}, 0, nullptr},
    {Window::About, "btnOk", Fit::Within, {75, 33}, 0, nullptr},
};

QWidget* WindowOf(Window window, TFormMain* table)
{
    switch (window) {
    case Window::Table:
        return table;
    case Window::HowTo:
        return FormHowTo;
    case Window::PayOff:
        return formPayOffTable;
    case Window::Scores:
        return formScores;
    case Window::About:
        return formAbout;
    }
    return nullptr;
}

QStringList TextsOf(const TextCase& c, const QWidget* control)
{
    if (c.texts) return QString::fromUtf8(c.texts).split(u'|');
    if (auto* label = qobject_cast<const QLabel*>(control)) return {label->text()};
    return {qobject_cast<const QAbstractButton*>(control)->text()};
}

// The room a button's style leaves for its text and glyph.
QSize ButtonContents(const QAbstractButton* button, const QSize& size)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = QRect(QPoint(), size);
    option.features = QStyleOptionButton::DefaultButton;
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).size();
}

class TextSizesTest : public TableTest {};

TEST_F(TextSizesTest, everyTextHasTheSizeAndLinesItsBoxGives)
{
    ShowTable();
    for (platform::TForm* dialog :
         {static_cast<platform::TForm*>(FormHowTo), static_cast<platform::TForm*>(formAbout),
          static_cast<platform::TForm*>(formScores), static_cast<platform::TForm*>(formPayOffTable)})
        dialog->BuildContents();
    for (const TextCase& c : kTexts) {
        SCOPED_TRACE(c.name);
        QWidget* window = WindowOf(c.window, table);
        SCOPED_TRACE(window->objectName().toStdString());
        auto* control = window->findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(control, nullptr);
        const QFontMetrics metrics(control->font());
        for (const QString& text : TextsOf(c, control)) {
            SCOPED_TRACE(text.toStdString());
            switch (c.fit) {
            case Fit::Exact:
                EXPECT_EQ(metrics.size(Qt::TextSingleLine, text), c.size);
                EXPECT_EQ(control->size(), c.size);
                break;
            case Fit::Wrapped: {
                const QRect wrapped =
                    metrics.boundingRect(QRect(0, 0, c.size.width(), 1000), Qt::TextWordWrap | Qt::AlignLeft, text);
                EXPECT_EQ(wrapped.height(), c.lines * metrics.lineSpacing());
                EXPECT_LE(wrapped.height(), c.size.height());
                EXPECT_EQ(control->width(), c.size.width());
                EXPECT_GE(control->height(), wrapped.height());
                break;
            }
            case Fit::Within:
                if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                    const QSize room = ButtonContents(button, c.size);
                    const int glyph = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
                    EXPECT_LE(metrics.horizontalAdvance(text) + glyph, room.width());
                    EXPECT_LE(metrics.height(), room.height());
                } else {
                    const QSize size = metrics.size(Qt::TextSingleLine, text);
                    EXPECT_LE(size.width(), c.size.width());
                    EXPECT_LE(size.height(), c.size.height());
                }
                break;
            }
        }
    }
}

} // namespace
