// One hand from the choice of the wager to its settlement: the wager
// selector, the deal, keeping or pulling back bets 1 and 2, the new hand.
#include "game/main_form.h"

#include "game/table_state.h"
#include "platform/random.h"

#include <QAction>

namespace {

// These captions are also the states of the hand: DealClick compares the button's text with them,
// so they must differ from one another and the button must be given no other text.
const QString kStateDeal = QStringLiteral("Deal");
const QString kStateBet1 = QStringLiteral("Stay on Bet 1");
const QString kStateBet2 = QStringLiteral("Stay on Bet 2");
const QString kStateNewHand = QStringLiteral("Start New Hand");
const QString kStatusChoose = QStringLiteral("Click on HighLighted Chip to Remove");
const QString kStatusEnd = QStringLiteral("End Of Hand");
const QString kStatusBet = QStringLiteral("Place Your Bet");

// The wager steps, in order.
constexpr int kWagers[] = {kStartingWager, 10, 15, 20, 25};

} // namespace

// The wager of one bet is kept in Label1's caption, because Stake holds the sum of the bets while
// a hand is played. A caption that matches no step counts as the lowest wager.
int TFormMain::WagerFromLabel() const
{
    for (const int wager : kWagers)
        if (Label1->text() == WagerCaption(wager)) return wager;
    return kWagers[0];
}

void TFormMain::SetWagerCaptions(const QString& caption)
{
    Label1->SetCaption(caption);
    Label2->SetCaption(caption);
    Label3->SetCaption(caption);
}

void TFormMain::SetHighlight(platform::TShape* holder, bool on)
{
    const QColor colour = on ? Qt::white : Qt::black;
    holder->SetBrushColor(colour);
    holder->SetPenColor(colour);
}

void TFormMain::SpinButtonUpClick(QObject*)
{
    const int wager = WagerFromLabel();
    // A step up from 20 gives 25, and at 25 the captions stay as they are. The sum must itself be
    // one of kWagers, or WagerFromLabel would fall back to the lowest.
    if (wager < kWagers[4]) SetWagerCaptions(WagerCaption(wager + 5));
    Stake = WagerFromLabel();
}

void TFormMain::SpinButtonDownClick(QObject*)
{
    const int wager = WagerFromLabel();
    if (wager > kWagers[0]) SetWagerCaptions(WagerCaption(wager - 5));
    Stake = WagerFromLabel();
}

void TFormMain::ShuffleDeck()
{
    rules::Shuffle(platform::GameRandom(), Deck);
    // The dealer's cards go face down before their new numbers are set, so
    // their faces never show.
    Card1->SetCardSide(sBack);
    Card2->SetCardSide(sBack);
    const auto cards = Cards();
    // kDealtEntries says which deck entry each card shows, in the order Card1 to Card5.
    for (std::size_t i = 0; i < cards.size(); ++i)
        cards[i]->SetCardNumber(FCardNumberSet(Deck[rules::kDealtEntries[i]]));
    Card3->SetCardSide(sFront);
    Card4->SetCardSide(sFront);
    Card5->SetCardSide(sFront);
}

void TFormMain::DealClick(QObject*)
{
    const QString state = Deal->text();
    if (state == kStateDeal) {
        PlaySound(QStringLiteral("shuffle.wav"));
        ShuffleDeck();
        GameStatus->SetCaption(kStatusChoose);
        GameStatus->setVisible(true);
        // The selector stays locked until ResetTable, since a bet pulled back is taken off Stake
        // at the wager the label shows; a change in mid-hand would take off the wrong amount.
        SpinButton->setEnabled(false);
        mnuCashOut->setEnabled(false);
        Chip2->setEnabled(false);
        Chip1->setEnabled(true);
        SetHighlight(Holder1, true);
        Deal->setText(kStateBet1);
        // Stake held one wager until now and covers all three bets from here: a wager of 10 makes
        // it 30.
        Stake = Stake * 3;
    } else if (state == kStateBet1) {
        TurnFourthCard();
    } else if (state == kStateBet2) {
        TurnFifthCard();
        Settle();
    } else if (state == kStateNewHand) {
        ResetTable();
        // Back to a single wager, or the next deal would triple what the last hand left in Stake.
        Stake = WagerFromLabel();
    }
}

// Clears the table for a new hand but leaves Stake alone, so both callers, DealClick and the
// cash-out, set it themselves.
void TFormMain::ResetTable()
{
    Chip1->move(Chip1->x(), kChipOnHolderTop);
    Chip2->move(Chip2->x(), kChipOnHolderTop);
    for (TOmbrelCards* card : Cards())
        card->SetCardSide(sBack);
    Deal->setText(kStateDeal);
    GameStatus->SetCaption(kStatusBet);
    SpinButton->setEnabled(true);
    PayOffLabel->SetCaption(QString());
}

// Passes the choice from bet 1 to bet 2. Only one of the two chips is enabled at a time, so each
// bet can be pulled back once and in its turn.
void TFormMain::TurnFourthCard()
{
    Chip2->setEnabled(true);
    Chip1->setEnabled(false);
    SetHighlight(Holder1, false);
    SetHighlight(Holder2, true);
    Card2->SetCardSide(sFront);
    Deal->setText(kStateBet2);
}

void TFormMain::TurnFifthCard()
{
    Chip2->setEnabled(false);
    SetHighlight(Holder2, false);
    Card1->SetCardSide(sFront);
    Deal->setText(kStateNewHand);
    GameStatus->SetCaption(kStatusEnd);
    GameStatus->setVisible(true);
}

// Cashing out, barred since the deal, is allowed again only after WinCheck has returned.
void TFormMain::Settle()
{
    WinCheck();
    mnuCashOut->setEnabled(true);
}

void TFormMain::Chip1MouseUp(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    Chip1->move(Chip1->x(), kChipPulledBackTop);
    TurnFourthCard();
    // At a wager of 10, Stake goes from 30 to 20; pulling back bet 2 as well leaves 10, the third
    // bet.
    Stake = Stake - WagerFromLabel();
}

void TFormMain::Chip2MouseUp(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    Chip2->move(Chip2->x(), kChipPulledBackTop);
    TurnFifthCard();
    // The bet pulled back comes off before the settlement, so it is not settled.
    Stake = Stake - WagerFromLabel();
    Settle();
}
