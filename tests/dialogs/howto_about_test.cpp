// How To Play and About: page turning, modal showing and the exact layout.
#include "dialogs/about.h"
#include "dialogs/howto.h"
#include "platform/widgets/controls.h"
#include "tests/support/modal.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

using platform::mrCancel;
using platform::mrOk;
using platform::TBitBtn;
using platform::TLabel;
using platform::TShape;
using platform::TSpeedButton;

namespace {

// Checks the two dialogs by driving real instances: clicks turn the pages, modal showings are
// answered from inside, and every box, font and text is compared with fixed values. The fixtures
// point the global dialog variable at their own form and build its controls before each test, so a
// test can use the buttons without showing the window. A modal test queues its answer first and
// then calls ShowModal, which returns only once that answer has closed the dialog. Page turns and
// labels are driven by tables of cases, one test per row. The contents, picture and focus tests
// make their own dialogs instead, because they depend on the controls being built by the first
// showing.
constexpr Qt::WindowFlags kBorderIcons =
    Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;

// Height a word-wrapped text needs at a width, in the label's own font.
int WrappedHeight(const QLabel* label, int width)
{
    // The rectangle fixes only the width at which lines break. Its height of 100000 is just room
    // to spare, so the returned height is that of all the wrapped lines and can be compared with a
    // label's box.
    return QFontMetrics(label->font())
        .boundingRect(QRect(0, 0, width, 100000), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, label->text())
        .height();
}

// A How To Play dialog that is the global one while the test runs, as the
// OK handler hides the global instance.
class HowToTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before any click, since the OK handler acts on the global and not on the button's
        // own window. The contents are built by hand because they are otherwise made only at the
        // first showing, and the button pointers are used before that.
        FormHowTo = &form;
        form.BuildContents();
    }
    // Runs before the fixture destroys the form, so the global never points at a dead dialog
    // between tests.
    void TearDown() override { FormHowTo = nullptr; }

    void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void ClickNext(int times)
    {
        for (int i = 0; i < times; ++i)
            Click(form.NextButton);
    }
    void ExpectState(int page, bool prevEnabled, bool nextEnabled)
    {
        EXPECT_EQ(form.CurrentPageIndex(), page);
        EXPECT_EQ(form.PreviousButton->isEnabled(), prevEnabled);
        EXPECT_EQ(form.NextButton->isEnabled(), nextEnabled);
    }

    TFormHowTo form;
};

// ---- Page turning -----------------------------------------------------------

struct Turn {
    // Page indexes count from 0, while the names and the "Page 1 of 4" texts count from 1. A row
    // gives the starting page, the button, the page reached and which buttons are enabled there.
    int from;
    bool next; // Next, or else Prev.
    int to;
    bool prevEnabled;
    bool nextEnabled;
};

// "NextFromPage1": the button and the page it is clicked on.
std::string TurnName(const Turn& turn)
{
    return std::string(turn.next ? "NextFromPage" : "PrevFromPage") + std::to_string(turn.from + 1);
}

// Found by the test framework through the argument's type, so a failure shows the case name
// instead of the raw bytes of the struct.
void PrintTo(const Turn& turn, std::ostream* out)
{
    *out << TurnName(turn);
}

class HowToTurnTest : public HowToTest, public ::testing::WithParamInterface<Turn> {};

TEST_P(HowToTurnTest, oneClickMovesOnePage)
{
    const Turn turn = GetParam();
    // The starting page is reached by real clicks from page 0, and the ASSERT stops the case if
    // that already went wrong. For Turn{2, false, 1, true, true}, two Next clicks reach page 2,
    // then one Prev click must give page 1 with both buttons enabled.
    ClickNext(turn.from);
    ASSERT_EQ(form.CurrentPageIndex(), turn.from);
    Click(turn.next ? form.NextButton : form.PreviousButton);
    ExpectState(turn.to, turn.prevEnabled, turn.nextEnabled);
}

// The six rows are Next from pages 0 to 2 and Prev from pages 1 to 3, which is every move an
// enabled button can make. The two moves off the ends are covered by disabledButtonIgnoresClicks.
// The generated names must stay unique, or the framework rejects them.
INSTANTIATE_TEST_SUITE_P(Pages, HowToTurnTest,
                         ::testing::Values(Turn{0, true, 1, true, true}, Turn{1, true, 2, true, true},
                                           Turn{2, true, 3, true, false}, Turn{1, false, 0, false, true},
                                           Turn{2, false, 1, true, true}, Turn{3, false, 2, true, true}),
                         [](const ::testing::TestParamInfo<Turn>& turn) { return TurnName(turn.param); });

TEST_F(HowToTest, startsOnFirstPageWithOnlyNextEnabled)
{
    ExpectState(0, false, true);
    EXPECT_EQ(form.CurrentPage(), form.TabSheet1);
}

TEST_F(HowToTest, threeNextReachLastPageAndThreePrevComeBack)
{
    ClickNext(3);
    ExpectState(3, true, false);
    EXPECT_EQ(form.CurrentPage(), form.TabSheet5);
    for (int i = 0; i < 3; ++i)
        Click(form.PreviousButton);
    ExpectState(0, false, true);
}

TEST_F(HowToTest, disabledButtonIgnoresClicks)
{
    Click(form.PreviousButton);
    ExpectState(0, false, true);
    ClickNext(3);
    // A fourth Next click, made on the last page. Qt drops mouse events sent to a disabled widget,
    // so the index has to stay at 3.
    Click(form.NextButton);
    ExpectState(3, true, false);
}

TEST_F(HowToTest, okEndsModalShowingAndHides)
{
    // Queued before ShowModal, because nothing after that call runs until the dialog has closed.
    // The button is looked up by object name, so renaming BitBtn1 breaks this test as well as the
    // layout ones.
    testing_support::ClickInNextModal(QStringLiteral("BitBtn1"));
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_FALSE(form.isVisible());
}

// Closing only hides the dialog: it opens again where it was left, whether
// closed with Ok or with the window's close.
TEST_F(HowToTest, reopensOnThePageWhereItWasClosed)
{
    for (const bool withOk : {true, false}) {
        SCOPED_TRACE(withOk ? "closed with Ok" : "closed by the program");
        // The first round leaves the dialog on page 2 with both buttons enabled, so the second
        // needs a fresh start. The buttons are set by hand to match page 0; without an enabled
        // Next, the clicks below would do nothing.
        form.ShowPage(0);
        form.PreviousButton->setEnabled(false);
        form.NextButton->setEnabled(true);

        // Two clicks from page 0 lead to page 2, a middle page, where both buttons are enabled.
        // That state differs from the opening one in both the page and the Prev button, so a
        // dialog that reset itself on closing would be noticed.
        testing_support::AnswerNextModal([this, withOk](QWidget*) {
            ClickNext(2);
            if (withOk)
                Click(form.BitBtn1);
            else
                form.close();
        });
        EXPECT_EQ(form.ShowModal(), withOk ? mrOk : mrCancel);
        EXPECT_FALSE(form.isVisible());

        // Each variable starts at the opposite of what is expected, or empty, so an answer that
        // never ran cannot pass for a good result.
        std::optional<int> shownPage;
        bool prevEnabled = false;
        bool nextEnabled = false;
        bool tabsVisible = true;
        testing_support::AnswerNextModal([&](QWidget*) {
            shownPage = form.CurrentPageIndex();
            prevEnabled = form.PreviousButton->isEnabled();
            nextEnabled = form.NextButton->isEnabled();
            // Read while the dialog is open: isVisible is false for any child of a hidden window,
            // so asking after ShowModal has returned would prove nothing about the tab bar.
            tabsVisible = form.PageControl1->tabBar()->isVisible();
            Click(form.BitBtn1);
        });
        EXPECT_EQ(form.ShowModal(), mrOk);
        ASSERT_TRUE(shownPage.has_value());
        EXPECT_EQ(*shownPage, 2);
        EXPECT_TRUE(prevEnabled);
        EXPECT_TRUE(nextEnabled);
        EXPECT_FALSE(tabsVisible);
    }
}

// ---- How To Play layout -------------------------------------------------------

TEST_F(HowToTest, windowAndPageControlAreAsLaidOut)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("How To Play Pelloway"));
    EXPECT_EQ(form.minimumSize(), QSize(328, 325));
    EXPECT_EQ(form.maximumSize(), QSize(328, 325));
    EXPECT_FALSE(form.windowFlags() & kBorderIcons);
    EXPECT_EQ(form.font().family(), QStringLiteral("Pelloway Sans 11"));
    EXPECT_EQ(form.font().pixelSize(), 11);

    QTabWidget* control = form.PageControl1;
    EXPECT_EQ(control->objectName(), QStringLiteral("PageControl1"));
    EXPECT_EQ(control->geometry(), QRect(0, 0, 328, 289));
    EXPECT_TRUE(control->tabBar()->isHidden());
    const QStringList pages{"TabSheet1", "TabSheet2", "TabSheet4", "TabSheet5"};
    ASSERT_EQ(control->count(), pages.size());
    for (int i = 0; i < control->count(); ++i)
        EXPECT_EQ(control->widget(i)->objectName(), pages[i]);
    EXPECT_EQ(control->widget(2), form.TabSheet4);
}

TEST_F(HowToTest, buttonsAreAsLaidOut)
{
    struct Case {
        QAbstractButton* button;
        const char* name;
        QRect box;
        QString caption;
    };
    const Case cases[] = {
        {form.PreviousButton, "PreviousButton", {8, 296, 65, 25}, QStringLiteral("<- Prev.")},
        {form.NextButton, "NextButton", {73, 296, 65, 25}, QStringLiteral("Next ->")},
        {form.BitBtn1, "BitBtn1", {250, 292, 75, 33}, QStringLiteral("Ok")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.button->objectName(), QLatin1String(c.name));
        EXPECT_EQ(c.button->geometry(), c.box);
        EXPECT_EQ(c.button->text(), c.caption);
        EXPECT_EQ(c.button->accessibleName(), c.caption);
        EXPECT_EQ(c.button->font().pixelSize(), 11);
    }
    EXPECT_NE(qobject_cast<TSpeedButton*>(form.PreviousButton), nullptr);
    EXPECT_NE(qobject_cast<TSpeedButton*>(form.NextButton), nullptr);
    EXPECT_EQ(form.BitBtn1->ButtonKind(), TBitBtn::Kind::OK);
    EXPECT_TRUE(form.BitBtn1->isDefault());
    EXPECT_FALSE(form.BitBtn1->icon().isNull());
}

TEST_F(HowToTest, pageControlComesBeforeOkInTabOrder)
{
    EXPECT_EQ(form.PreviousButton->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(form.NextButton->focusPolicy(), Qt::NoFocus);
    int controlAt = -1;
    int okAt = -1;
    int index = 0;
    // The focus chain is a ring, so the walk ends when it comes back to the form. Both positions
    // start at -1: a missing page control fails the ASSERT, and a missing OK button fails the
    // comparison, since no position from 0 up is less than -1.
    for (QWidget* w = form.nextInFocusChain(); w != &form; w = w->nextInFocusChain(), ++index) {
        if (w == form.PageControl1) controlAt = index;
        if (w == form.BitBtn1) okAt = index;
    }
    ASSERT_GE(controlAt, 0);
    EXPECT_LT(controlAt, okAt);
}

// Selects how a label's box is checked. Title and PageNumber labels size themselves to their text,
// and Title also has its own font. Fitted labels have a set width and take whatever height the
// wrapped text needs. Fixed labels have a set width and height that the text must fit into.
enum class Sizing { Title, PageNumber, Fitted, Fixed };

struct LabelCase {
    const char* name;
    const char* page;
    Sizing sizing;
    // For Fitted rows the height is not compared either: Label2 is checked for position (16, 48)
    // and width 278, while its height is measured from the font in use.
    QRect box; // For the title and page number only the position counts.
    bool bold;
    QString text;
};

void PrintTo(const LabelCase& c, std::ostream* out)
{
    *out << c.name;
}

// Must stay above kLabels, which copies it while the file's globals are initialised in order of
// definition.
const QString kTitle = QStringLiteral("Pelloway for 95");

// One row per label, five for each of the four pages. Texts are compared character by character,
// double spaces included, so any change of wording in the dialog has to be made here too. Rows are
// matched by page and label name, so their order does not matter.
const LabelCase kLabels[] = {
    {"Label1", "TabSheet1", Sizing::Title, {8, 8, 0, 0}, true, kTitle},
    {"Label2",
     "TabSheet1",
     Sizing::Fitted,
     {16, 48, 278, 52},
     false,
     QStringLiteral("Pelloway is a casino poker game.  It is played with 5 cards, 3 are placed in front of the "
                    "player and the final 2 are placed in front of the dealer.  The dealer doesn't deal "
                    "him/herself in, they simply hold the final two cards.")},
    {"Label3",
     "TabSheet1",
     Sizing::Fitted,
     {16, 128, 281, 39},
     false,
     QStringLiteral("After the cards are dealt face down, you have a chance to change your wager.  The game is "
                    "played with 3 equal bets.  The wager wages from $5.00 to a table limit of $25.00.")},
    {"Label4",
     "TabSheet1",
     Sizing::Fitted,
     {16, 192, 279, 39},
     true,
     QStringLiteral("You can change the amount of the bet by clicking on the up and down arrows  Once you have "
                    "selected your wager, click the Deal Button.")},
    {"Label5", "TabSheet1", Sizing::PageNumber, {128, 264, 0, 0}, false, QStringLiteral("Page 1 of 4")},
    {"Label6", "TabSheet2", Sizing::PageNumber, {128, 264, 0, 0}, false, QStringLiteral("Page 2 of 4")},
    {"Label7", "TabSheet2", Sizing::Title, {8, 8, 0, 0}, true, kTitle},
    {"Label8",
     "TabSheet2",
     Sizing::Fitted,
     {16, 48, 272, 52},
     false,
     QStringLiteral("At this time, the 3 cards in front of you will turn face up.  Knowing 3 of the 5 cards of your "
                    "poker hand, you have a decision to make.  Whether to pull back the 1st of your 3 bets or to "
                    "\"Pelloway.\"")},
    {"Label9",
     "TabSheet2",
     Sizing::Fitted,
     {16, 128, 268, 39},
     true,
     QStringLiteral("If you want pull back the first bet, click on the highlighted chip.  If you want to "
                    "\"Pelloway\", click on the button that says \"Stay of Bet 1\".")},
    {"Label14",
     "TabSheet2",
     Sizing::Fixed,
     {16, 204, 265, 33},
     false,
     QStringLiteral("After you make the decision to stay or pull back your bet, your 4th card will turn up.")},
    {"Label11", "TabSheet4", Sizing::PageNumber, {128, 264, 0, 0}, false, QStringLiteral("Page 3 of 4")},
    {"Label12", "TabSheet4", Sizing::Title, {8, 8, 0, 0}, true, kTitle},
    {"Label13",
     "TabSheet4",
     Sizing::Fixed,
     {16, 48, 281, 49},
     false,
     QStringLiteral("Now you have to make the same decision (whether you want to \"Pelloway\" or pull back a bet "
                    "again), however, this time, you have 4 of the 5 cards showing.")},
    {"Label10",
     "TabSheet4",
     Sizing::Fixed,
     {16, 120, 273, 57},
     true,
     QStringLiteral("Like the first round, if you want pull back the first bet, click on the highlighted chip.  If "
                    "you want to \"Pelloway\", click on the button that says \"Stay of Bet 2\".")},
    {"Label15",
     "TabSheet4",
     Sizing::Fixed,
     {16, 204, 265, 41},
     false,
     QStringLiteral("After you make the decision to stay or pull back your bet, your 5th and final card will turn "
                    "up, thus the end of this hand.")},
    {"Label16", "TabSheet5", Sizing::Title, {8, 8, 0, 0}, true, kTitle},
    {"Label17", "TabSheet5", Sizing::PageNumber, {128, 264, 0, 0}, false, QStringLiteral("Page 4 of 4")},
    {"Label18",
     "TabSheet5",
     Sizing::Fixed,
     {16, 52, 281, 57},
     false,
     QStringLiteral("If you have a winning hand, then you win the pay-off for your hand on EACH of your bets "
                    "remaining in play!  For example, if you have 2 bets left on the table and you have a pair of "
                    "queens, then you win 1:1 on each bet!")},
    {"Label19",
     "TabSheet5",
     Sizing::Fixed,
     {16, 132, 281, 49},
     false,
     QStringLiteral("However, if you have a losing hand, you lose the remaining chips in play.  If you have have a "
                    "losing hand, you will always lose at least on of your 3 bets.")},
    {"Label20",
     "TabSheet5",
     Sizing::Fixed,
     {16, 204, 281, 33},
     true,
     QStringLiteral("Finally, click on Start New Hand to play the next hand")},
};

class HowToLabelTest : public HowToTest, public ::testing::WithParamInterface<LabelCase> {
protected:
    // Shown, so that the page control has laid out its pages.
    void SetUp() override
    {
        // The base step comes first, so that the global is set and the controls exist before the
        // window appears.
        HowToTest::SetUp();
        form.show();
    }
};

TEST_P(HowToLabelTest, eachLabelHasItsTextFontAndBox)
{
    const LabelCase& c = GetParam();
    auto* page = form.PageControl1->findChild<QWidget*>(QLatin1String(c.page));
    ASSERT_NE(page, nullptr);
    auto* label = page->findChild<TLabel*>(QLatin1String(c.name));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parentWidget(), page);
    EXPECT_EQ(label->text(), c.text);
    EXPECT_EQ(label->accessibleName(), c.text);

    const QFont font = label->font();
    EXPECT_EQ(font.family(), c.sizing == Sizing::Title ? QStringLiteral("Pelloway Serif 16") : "Pelloway Sans 11");
    EXPECT_EQ(font.pixelSize(), c.sizing == Sizing::Title ? 16 : 11);
    EXPECT_EQ(font.bold(), c.bold);

    const QRect box = label->geometry();
    EXPECT_EQ(box.topLeft(), c.box.topLeft());
    switch (c.sizing) {
    case Sizing::Title:
    case Sizing::PageNumber:
        EXPECT_TRUE(label->AutoSize());
        EXPECT_EQ(box.size(), label->sizeHint());
        EXPECT_GE(box.width(), QFontMetrics(font).horizontalAdvance(c.text));
        break;
    case Sizing::Fitted:
        EXPECT_TRUE(label->wordWrap());
        EXPECT_EQ(box.width(), c.box.width());
        EXPECT_EQ(box.height(), WrappedHeight(label, c.box.width()));
        break;
    case Sizing::Fixed:
        EXPECT_TRUE(label->wordWrap());
        EXPECT_EQ(box, c.box);
        // The whole text shows inside the box: nothing cut at the foot.
        EXPECT_LE(WrappedHeight(label, box.width()), box.height());
        break;
    }
    // On its page, and so inside the page control once the page shows.
    EXPECT_TRUE(page->rect().contains(box)) << "runs off the page";
    form.PageControl1->setCurrentWidget(page);
    const QRect inControl(label->mapTo(form.PageControl1, QPoint(0, 0)), box.size());
    EXPECT_TRUE(form.PageControl1->rect().contains(inControl)) << "runs off the page control";
}

INSTANTIATE_TEST_SUITE_P(Layout, HowToLabelTest, ::testing::ValuesIn(kLabels),
                         [](const ::testing::TestParamInfo<LabelCase>& label) {
                             // Test names must be unique across the suite, which holds because no
                             // label name is used on two pages.
                             return std::string(label.param.name);
                         });

TEST_F(HowToTest, labelsOfAPageDoNotOverlap)
{
    form.show();
    for (QWidget* page : {form.TabSheet1, form.TabSheet2, form.TabSheet4, form.TabSheet5}) {
        const QList<TLabel*> labels = page->findChildren<TLabel*>();
        EXPECT_EQ(labels.size(), 5) << page->objectName().toStdString();
        // Compares each pair once, 4 + 3 + 2 + 1 = 10 for five labels. Starting j at i + 1 also
        // keeps a label from being compared with itself, which would count as an overlap.
        for (qsizetype i = 0; i < labels.size(); ++i)
            for (qsizetype j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(labels[i]->geometry().intersects(labels[j]->geometry()))
                    << labels[i]->objectName().toStdString() << " and " << labels[j]->objectName().toStdString();
    }
}

// ---- About ------------------------------------------------------------------

class AboutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        formAbout = &form;
        form.BuildContents();
    }
    void TearDown() override { formAbout = nullptr; }
    TformAbout form;
};

// Both dialogs exist from the start but lay out their texts only when first
// shown; the controls made then are kept for every later showing.
TEST(DialogContentsTest, madeAtTheFirstShowingAndKept)
{
    // Neither BuildContents nor the globals are used here: the first check needs dialogs that are
    // still without labels, and they are closed with Hide instead of their OK buttons.
    TFormHowTo howTo;
    TformAbout about;
    for (platform::TForm* form : {static_cast<platform::TForm*>(&howTo), static_cast<platform::TForm*>(&about)}) {
        SCOPED_TRACE(form->objectName().toStdString());
        EXPECT_TRUE(form->findChildren<TLabel*>().isEmpty());
        form->Show();
        const QList<TLabel*> labels = form->findChildren<TLabel*>();
        EXPECT_FALSE(labels.isEmpty());
        form->Hide();
        form->Show();
        // The lists hold pointers, so equality means the very same label objects in the same
        // order, not just labels with equal texts.
        EXPECT_EQ(form->findChildren<TLabel*>(), labels);
        form->Hide();
    }
    EXPECT_EQ(howTo.findChildren<TLabel*>().size(), 20);
}

TEST_F(AboutTest, everyControlIsAsLaidOut)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(form.minimumSize(), QSize(275, 162));
    EXPECT_EQ(form.maximumSize(), QSize(275, 162));
    EXPECT_FALSE(form.windowFlags() & kBorderIcons);
    EXPECT_EQ(form.font().family(), QStringLiteral("Pelloway Sans 11"));
    EXPECT_EQ(form.font().pixelSize(), 11);

    EXPECT_EQ(form.Label1->objectName(), QStringLiteral("Label1"));
    EXPECT_EQ(form.Label1->text(), kTitle);
    EXPECT_EQ(form.Label1->accessibleName(), kTitle);
    EXPECT_EQ(form.Label1->font().family(), QStringLiteral("Pelloway Sans 16"));
    EXPECT_EQ(form.Label1->font().pixelSize(), 16);
    EXPECT_FALSE(form.Label1->font().bold());
    EXPECT_EQ(form.Label1->pos(), QPoint(79, 16));
    EXPECT_TRUE(form.Label1->AutoSize());
    EXPECT_EQ(form.Label1->size(), form.Label1->sizeHint());

    for (TShape* chip : {form.Chip3, form.Shape1}) {
        SCOPED_TRACE(chip->objectName().toStdString());
        EXPECT_EQ(chip->size(), QSize(25, 33));
        EXPECT_EQ(chip->BrushColor(), QColor(255, 0, 0));
        EXPECT_EQ(chip->Style(), TShape::BrushStyle::Solid);
        EXPECT_EQ(chip->PenColor(), QColor(128, 0, 0));
        EXPECT_EQ(chip->PenWidth(), 2);
        EXPECT_FALSE(chip->geometry().intersects(form.Label1->geometry()));
    }
    EXPECT_EQ(form.Chip3->objectName(), QStringLiteral("Chip3"));
    EXPECT_EQ(form.Chip3->pos(), QPoint(20, 24));
    EXPECT_EQ(form.Shape1->objectName(), QStringLiteral("Shape1"));
    EXPECT_EQ(form.Shape1->pos(), QPoint(236, 24));

    EXPECT_EQ(form.btnOk->objectName(), QStringLiteral("btnOk"));
    EXPECT_EQ(form.btnOk->geometry(), QRect(104, 120, 75, 33));
    EXPECT_EQ(form.btnOk->text(), QStringLiteral("OK"));
    EXPECT_EQ(form.btnOk->accessibleName(), QStringLiteral("OK"));
    EXPECT_EQ(form.btnOk->ButtonKind(), TBitBtn::Kind::OK);
    EXPECT_TRUE(form.btnOk->isDefault());
    // The only control that takes the focus from the keyboard.
    for (QWidget* w = form.nextInFocusChain(); w != &form; w = w->nextInFocusChain()) {
        EXPECT_EQ(w == form.btnOk, bool(w->focusPolicy() & Qt::TabFocus)) << w->objectName().toStdString();
    }
}

TEST_F(AboutTest, okEndsModalShowingAndHides)
{
    testing_support::ClickInNextModal(QStringLiteral("btnOk"));
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_FALSE(form.isVisible());
}

// ---- Pictures -----------------------------------------------------------------

// Renders every page and the About box to PNG files for a person to look at:
// into PELLOWAY_SHOTS_DIR when set, else a temporary folder.
TEST(DialogPicturesTest, rendersEveryPageAndAbout)
{
    // Deletes its folder when the test ends, so the pictures can be looked at afterwards only if
    // the environment variable names another folder.
    QTemporaryDir temporary;
    const QString folder =
        qEnvironmentVariableIsSet("PELLOWAY_SHOTS_DIR") ? qEnvironmentVariable("PELLOWAY_SHOTS_DIR") : temporary.path();
    ASSERT_TRUE(QDir().mkpath(folder));

    TFormHowTo howTo;
    howTo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&howTo));
    for (int page = 0; page < TFormHowTo::kPageCount; ++page) {
        howTo.ShowPage(page);
        const QImage shot = howTo.grab().toImage();
        // An image counts device pixels, so this equals the window size only at a display scale of
        // 1.
        EXPECT_EQ(shot.size(), QSize(328, 325));
        EXPECT_TRUE(shot.save(QDir(folder).filePath(QStringLiteral("howto_page%1.png").arg(page + 1))));
    }
    howTo.hide();

    TformAbout about;
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    const QImage shot = about.grab().toImage();
    EXPECT_EQ(shot.size(), QSize(275, 162));
    // The chips are drawn: the centre of each is red.
    EXPECT_EQ(shot.pixelColor(about.Chip3->geometry().center()), QColor(255, 0, 0));
    // The geometry is used directly as a position in the window's picture, which works for a chip
    // placed directly on the dialog. Shape1 covers x 236 to 260 and y 24 to 56, so the pixel read
    // is (248, 40), far inside the border drawn by the 2-pixel pen.
    EXPECT_EQ(shot.pixelColor(about.Shape1->geometry().center()), QColor(255, 0, 0));
    EXPECT_TRUE(shot.save(QDir(folder).filePath(QStringLiteral("about.png"))));
}

} // namespace

// ---- Focus at every showing -------------------------------------------------

// Each dialog, made afresh so that its controls are built by its first
// showing: OK has the focus at that showing and at every later one, and Tab
// keeps it there (OK is the only control that takes the focus from the
// keyboard).
TEST(DialogFocusTest, okHasTheFocusAtEveryShowingTheFirstIncluded)
{
    TFormHowTo howTo;
    TformAbout about;
    // The buttons are fetched through functions because they do not exist yet: a pointer read here
    // would be taken before the first showing has built the controls.
    const std::pair<platform::TForm*, std::function<QWidget*()>> dialogs[] = {
        {&howTo, [&] { return static_cast<QWidget*>(howTo.BitBtn1); }},
        {&about, [&] { return static_cast<QWidget*>(about.btnOk); }},
    };
    for (const auto& entry : dialogs) {
        platform::TForm* const dialog = entry.first;
        const std::function<QWidget*()>& ok = entry.second;
        SCOPED_TRACE(dialog->objectName().toStdString());
        for (int showing = 1; showing <= 3; ++showing) {
            SCOPED_TRACE(showing);
            QWidget* focused = nullptr;
            QWidget* focusedAfterTab = nullptr;
            QWidget* button = nullptr;
            testing_support::AnswerNextModal([&](QWidget* modal) {
                button = ok();
                // The control the window gives the focus to (the headless
                // platform makes a dialog active at its first showing only).
                focused = modal->focusWidget();
                // With no focused control the key goes to the dialog itself, so the test goes on
                // to report the wrong focus instead of sending a key to a null widget.
                QTest::keyClick(focused ? focused : modal, Qt::Key_Tab);
                focusedAfterTab = modal->focusWidget();
                // Lets ShowModal return. The OK button is not clicked, as its handler works
                // through the globals, which this test leaves unset.
                dialog->Hide();
            });
            dialog->ShowModal();
            // Still null if the answer never ran; without this check the two comparisons below
            // would pass on three null pointers.
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(focused, button);
            EXPECT_EQ(focusedAfterTab, button);
        }
    }
}
