#include "dialogs/howto.h"

#include "platform/widgets/controls.h"
#include "platform/widgets/error_box.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/look.h"

#include <QTabBar>
#include <QTabWidget>

TFormHowTo* FormHowTo = nullptr;

namespace {

// Wrapped labels either keep the box they are given or keep its width and
// fit their height to the text.
enum class Box { Fitted, Fixed };
// Each page has one Bold text, the one that tells the player what to click; the explanations
// around it are Regular.
enum class Weight { Regular, Bold };

QFont DialogFont(Weight weight = Weight::Regular)
{
    return platform::PixelFont(platform::kDefaultFontPixels, weight == Weight::Bold);
}

QFont TitleFont()
{
    return platform::PixelFont(16, true, QStringLiteral("Times New Roman"));
}

// The page becomes the label's parent and so deletes it. Position and size are left to the caller,
// because titles and page numbers size themselves while texts are given a box.
platform::TLabel* MakeLabel(QWidget* page, const char* name, const QString& text, const QFont& font)
{
    auto* label = new platform::TLabel(text, page);
    label->setObjectName(QLatin1String(name));
    label->setAccessibleName(text);
    label->setFont(font);
    return label;
}

// The bold serif "Pelloway for 95" at the top of every page.
platform::TLabel* MakeTitle(QWidget* page, const char* name)
{
    platform::TLabel* label = MakeLabel(page, name, QStringLiteral("Pelloway for 95"), TitleFont());
    label->move(8, 8);
    label->SetAutoSize(true);
    return label;
}

// "Page n of 4" near the foot of every page.
platform::TLabel* MakePageNumber(QWidget* page, const char* name, const QString& text)
{
    platform::TLabel* label = MakeLabel(page, name, text, DialogFont());
    label->move(128, 264);
    label->SetAutoSize(true);
    return label;
}

// Font, wrapping and box are set before any fitting, since the height a text needs depends on the
// font and on where its lines break.
platform::TLabel* MakeText(QWidget* page, const char* name, const QRect& box, Box sizing, Weight weight,
                           const QString& text)
{
    platform::TLabel* label = MakeLabel(page, name, text, DialogFont(weight));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(box);
    // Fitted replaces only the height: Label2 asks for 278 x 52, keeps the 278 and takes the
    // height its wrapped text needs. Fixed leaves the box as it was given.
    if (sizing == Box::Fitted) label->resize(box.width(), label->heightForWidth(box.width()));
    return label;
}

QWidget* MakePage(QTabWidget* control, const char* name)
{
    // Made without a parent; addTab below hands the page to the tab control, which then owns it.
    // The one name serves as object name and as tab text.
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(name));
    control->addTab(page, QLatin1String(name));
    return page;
}

} // namespace

TFormHowTo::TFormHowTo(QWidget* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("FormHowTo"));
    setWindowTitle(QStringLiteral("How To Play Pelloway"));
    setFont(DialogFont());
    SetClientSize(kClientWidth, kClientHeight);
}

// The pages' texts are laid out when the dialog is first shown.
//
// The four pages are TabSheet1, TabSheet2, TabSheet4 and TabSheet5, their
// labels are numbered out of page order, and the texts keep their slips
// ("Stay of Bet 1", "have have", a missing full stop): deliberate, these
// are the game's names and words exactly as it ships them, not to be
// corrected. The layout tests find the pages and labels by these names and
// check these texts word for word, and a screen reader says them as they
// stand.
void TFormHowTo::CreateContents()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(0, 0, 328, 289);
    // The order of these calls sets the page indexes, not the numbers in the names: TabSheet4 is
    // index 2 and TabSheet5 is index 3. NextButtonClick and PreviousButtonClick spell out the same
    // order, so a new page has to be added there too.
    TabSheet1 = MakePage(PageControl1, "TabSheet1");
    TabSheet2 = MakePage(PageControl1, "TabSheet2");
    TabSheet4 = MakePage(PageControl1, "TabSheet4");
    TabSheet5 = MakePage(PageControl1, "TabSheet5");
    // No tabs: the pages are turned only with the buttons below.
    PageControl1->tabBar()->hide();

    Label1 = MakeTitle(TabSheet1, "Label1");
    Label2 = MakeText(TabSheet1, "Label2", {16, 48, 278, 52}, Box::Fitted, Weight::Regular,
                      QStringLiteral("Pelloway is a casino poker game.  It is played with 5 cards, 3 are placed in "
                                     "front of the player and the final 2 are placed in front of the dealer.  The "
                                     "dealer doesn't deal him/herself in, they simply hold the final two cards."));
    Label3 = MakeText(TabSheet1, "Label3", {16, 128, 281, 39}, Box::Fitted, Weight::Regular,
                      QStringLiteral("After the cards are dealt face down, you have a chance to change your wager.  "
                                     "The game is played with 3 equal bets.  The wager wages from $5.00 to a table "
                                     "limit of $25.00."));
    Label4 = MakeText(TabSheet1, "Label4", {16, 192, 279, 39}, Box::Fitted, Weight::Bold,
                      QStringLiteral("You can change the amount of the bet by clicking on the up and down arrows  "
                                     "Once you have selected your wager, click the Deal Button."));
    Label5 = MakePageNumber(TabSheet1, "Label5", QStringLiteral("Page 1 of 4"));

    Label6 = MakePageNumber(TabSheet2, "Label6", QStringLiteral("Page 2 of 4"));
    Label7 = MakeTitle(TabSheet2, "Label7");
    Label8 = MakeText(TabSheet2, "Label8", {16, 48, 272, 52}, Box::Fitted, Weight::Regular,
                      QStringLiteral("At this time, the 3 cards in front of you will turn face up.  Knowing 3 of the "
                                     "5 cards of your poker hand, you have a decision to make.  Whether to pull back "
                                     "the 1st of your 3 bets or to \"Pelloway.\""));
    Label9 = MakeText(TabSheet2, "Label9", {16, 128, 268, 39}, Box::Fitted, Weight::Bold,
                      QStringLiteral("If you want pull back the first bet, click on the highlighted chip.  If you "
                                     "want to \"Pelloway\", click on the button that says \"Stay of Bet 1\"."));
    // From this label on the texts are Fixed, so a changed wording must still fit the height
    // written here.
    Label14 = MakeText(TabSheet2, "Label14", {16, 204, 265, 33}, Box::Fixed, Weight::Regular,
                       QStringLiteral("After you make the decision to stay or pull back your bet, your 4th card will "
                                      "turn up."));

    Label11 = MakePageNumber(TabSheet4, "Label11", QStringLiteral("Page 3 of 4"));
    Label12 = MakeTitle(TabSheet4, "Label12");
    Label13 = MakeText(TabSheet4, "Label13", {16, 48, 281, 49}, Box::Fixed, Weight::Regular,
                       QStringLiteral("Now you have to make the same decision (whether you want to \"Pelloway\" or "
                                      "pull back a bet again), however, this time, you have 4 of the 5 cards "
                                      "showing."));
    Label10 = MakeText(TabSheet4, "Label10", {16, 120, 273, 57}, Box::Fixed, Weight::Bold,
                       QStringLiteral("Like the first round, if you want pull back the first bet, click on the "
                                      "highlighted chip.  If you want to \"Pelloway\", click on the button that says "
                                      "\"Stay of Bet 2\"."));
    Label15 = MakeText(TabSheet4, "Label15", {16, 204, 265, 41}, Box::Fixed, Weight::Regular,
                       QStringLiteral("After you make the decision to stay or pull back your bet, your 5th and final "
                                      "card will turn up, thus the end of this hand."));

    Label16 = MakeTitle(TabSheet5, "Label16");
    Label17 = MakePageNumber(TabSheet5, "Label17", QStringLiteral("Page 4 of 4"));
    Label18 = MakeText(TabSheet5, "Label18", {16, 52, 281, 57}, Box::Fixed, Weight::Regular,
                       QStringLiteral("If you have a winning hand, then you win the pay-off for your hand on EACH of "
                                      "your bets remaining in play!  For example, if you have 2 bets left on the "
                                      "table and you have a pair of queens, then you win 1:1 on each bet!"));
    Label19 = MakeText(TabSheet5, "Label19", {16, 132, 281, 49}, Box::Fixed, Weight::Regular,
                       QStringLiteral("However, if you have a losing hand, you lose the remaining chips in play.  If "
                                      "you have have a losing hand, you will always lose at least on of your 3 "
                                      "bets."));
    Label20 = MakeText(TabSheet5, "Label20", {16, 204, 281, 33}, Box::Fixed, Weight::Bold,
                       QStringLiteral("Finally, click on Start New Hand to play the next hand"));

    // The buttons are children of the form and not of a page, so they stay in view while the pages
    // turn. They sit at 296, below the tab control, which ends at 289.
    PreviousButton = new platform::TSpeedButton(QStringLiteral("<- Prev."), this);
    PreviousButton->setObjectName(QStringLiteral("PreviousButton"));
    PreviousButton->setAccessibleName(PreviousButton->text());
    PreviousButton->setGeometry(8, 296, 65, 25);
    // The dialog starts on the first page, where there is nothing to go back to. Next keeps its
    // enabled default.
    PreviousButton->setEnabled(false);

    NextButton = new platform::TSpeedButton(QStringLiteral("Next ->"), this);
    NextButton->setObjectName(QStringLiteral("NextButton"));
    NextButton->setAccessibleName(NextButton->text());
    NextButton->setGeometry(73, 296, 65, 25);

    BitBtn1 = new platform::TBitBtn(platform::TBitBtn::Kind::OK, QStringLiteral("Ok"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAccessibleName(BitBtn1->text());
    // The lower edge, 292 + 33 = 325, is exactly kClientHeight, so a taller button needs a taller
    // form.
    BitBtn1->setGeometry(250, 292, 75, 33);

    setTabOrder(PageControl1, BitBtn1);
    // Agrees with the disabled Prev. button above; starting on another page would need other
    // button states.
    PageControl1->setCurrentWidget(TabSheet1);

    // Bound last, when the pages and buttons that the handlers use all exist.
    platform::Bind(PreviousButton, &QPushButton::clicked, this, &TFormHowTo::PreviousButtonClick);
    platform::Bind(NextButton, &QPushButton::clicked, this, &TFormHowTo::NextButtonClick);
    platform::Bind(BitBtn1, &QPushButton::clicked, this, &TFormHowTo::BitBtn1Click);
}

// PageControl1 is null until CreateContents has run, so this and the other page methods may be
// called only after that.
int TFormHowTo::CurrentPageIndex() const
{
    return PageControl1->currentIndex();
}

QWidget* TFormHowTo::CurrentPage() const
{
    return PageControl1->currentWidget();
}

// The index counts pages in the order they were added, so 2 shows TabSheet4. The buttons keep
// their earlier state: after ShowPage(3) on a fresh dialog Next is still enabled, and a click on
// it finds no page to turn to.
void TFormHowTo::ShowPage(int index)
{
    PageControl1->setCurrentIndex(index);
}

// Asks the tab control anew at each call, so the answer changes as soon as MakeCurrent has run,
// even within one click.
bool TFormHowTo::IsCurrent(const QWidget* page) const
{
    return PageControl1->currentWidget() == page;
}

void TFormHowTo::MakeCurrent(QWidget* page)
{
    PageControl1->setCurrentWidget(page);
}

// Each test looks at the page current at that moment; the order, last page
// first, keeps a click to exactly one page.
void TFormHowTo::NextButtonClick(QObject*)
{
    // From TabSheet2 this test fails, the next one moves to TabSheet4, and the last fails as well:
    // one step. With the tests in the opposite order, a click on TabSheet1 would match all three
    // in turn and end on TabSheet5.
    if (IsCurrent(TabSheet4)) {
        MakeCurrent(TabSheet5);
        NextButton->setEnabled(false);
    }
    if (IsCurrent(TabSheet2)) MakeCurrent(TabSheet4);
    // Leaving the first page is the one step forward that has to enable Prev.; on the later pages
    // it is enabled already.
    if (IsCurrent(TabSheet1)) {
        MakeCurrent(TabSheet2);
        PreviousButton->setEnabled(true);
    }
}

// The mirror of NextButtonClick, first page first.
void TFormHowTo::PreviousButtonClick(QObject*)
{
    // Going back from TabSheet5 fails here and at the next test, and only the last one moves, to
    // TabSheet4. Tested last page first, the same click would run through to TabSheet1.
    if (IsCurrent(TabSheet2)) {
        MakeCurrent(TabSheet1);
        PreviousButton->setEnabled(false);
    }
    if (IsCurrent(TabSheet4)) MakeCurrent(TabSheet2);
    // Undoes the disabling done when NextButtonClick reached the last page.
    if (IsCurrent(TabSheet5)) {
        MakeCurrent(TabSheet4);
        NextButton->setEnabled(true);
    }
}

// The button has already set the modal result; hiding ends a modal showing.
void TFormHowTo::BitBtn1Click(QObject*)
{
    // Acts on the dialog the global points to, so FormHowTo must be set for this to hide anything.
    // Hiding destroys nothing: the current page and both button states stay as they are.
    if (FormHowTo) FormHowTo->Hide();
}
