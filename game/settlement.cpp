// Settling a finished hand: the nine predicates on the cards on the table,
// the pay-out or the loss, and the win display.
#include "game/main_form.h"

#include "dialogs/payofftable.h"
#include "game/sleeper.h"
#include "game/table_state.h"
#include "platform/conversion.h"
#include "rules/pay_lines.h"

#include <QCoreApplication>
#include <QTimer>

#include <array>

namespace {

// What the table does for one pay line.
struct LineSettlement {
    bool (TFormMain::*holds)(); // the table's question for the line's hand
    const char* status;
    const char* sound;
};

// Index = pay line (rules/pay_lines.h); the settlement asks the lines in the
// rules' order, best first.
constexpr std::array<LineSettlement, rules::kPayLines + 1> kLineSettlements = {{
    {nullptr, nullptr, nullptr}, // kNoPayLine: settled as a loss
    {&TFormMain::WinCheckPair, "Win!  Pair of Tens or Better!", "win1.wav"},
    {&TFormMain::WinCheckTwoPair, "Win!  Two Pair!", "win1.wav"},
    {&TFormMain::WinCheckThreeOfAKind, "Win!  Three of a Kind!", "win2.wav"},
    {&TFormMain::WinCheckStraight, "Win!  Straight!", "win3.wav"},
    {&TFormMain::WinCheckFlush, "Win!  Flush!", "win4.wav"},
    {&TFormMain::WinCheckFullHouse, "Win!  Full House!", "win4.wav"},
    {&TFormMain::WinCheckFourOfAKind, "WIN!  Four of a Kind!", "win5.wav"},
    {&TFormMain::WinCheckStraightFlush, "Win!  Straight Flush!", "win5.wav"},
    {&TFormMain::WinCheckRoyalFlush, "WOOHOO!  ROYAL FLUSH", "win6.wav"},
}};

} // namespace

rules::Hand TFormMain::HandOnTable() const
{
    rules::Hand cards{};
    const auto images = Cards();
    for (std::size_t i = 0; i < cards.size(); ++i)
        cards[i] = {images[i]->CardRank(), images[i]->CardSuit()};
    return cards;
}

bool TFormMain::WinCheckPair()
{
    return rules::IsPairOfTensOrBetter(HandOnTable());
}
bool TFormMain::WinCheckTwoPair()
{
    return rules::IsTwoPair(HandOnTable());
}
bool TFormMain::WinCheckThreeOfAKind()
{
    return rules::IsThreeOfAKind(HandOnTable());
}
bool TFormMain::WinCheckStraight()
{
    return rules::IsStraight(HandOnTable());
}
bool TFormMain::WinCheckFlush()
{
    return rules::IsFlush(HandOnTable());
}
bool TFormMain::WinCheckFullHouse()
{
    return rules::IsFullHouse(HandOnTable());
}
bool TFormMain::WinCheckFourOfAKind()
{
    return rules::IsFourOfAKind(HandOnTable());
}
bool TFormMain::WinCheckStraightFlush()
{
    return WinCheckStraight() && WinCheckFlush();
}
bool TFormMain::WinCheckRoyalFlush()
{
    return rules::IsRoyalFlush(HandOnTable());
}

void TFormMain::WinCheck()
{
    int paying = rules::kNoPayLine;
    for (const rules::PayLine& line : rules::kPayLinesBestFirst) {
        if ((this->*kLineSettlements[std::size_t(line.number)].holds)()) {
            paying = line.number;
            break;
        }
    }
    if (paying != rules::kNoPayLine) {
        const LineSettlement& row = kLineSettlements[std::size_t(paying)];
        // Read at the moment of payment; a text that is not a number fails
        // here, before anything has changed.
        const std::int32_t ratio = platform::StrToInt(formPayOffTable->PayText(paying));
        // Money saturates at the 32-bit bounds instead of wrapping round.
        LastPayOff = platform::SaturatingMul(ratio, Stake);
        PayOffLabel->SetCaption(platform::IntToStr(LastPayOff));
        Cash = platform::SaturatingAdd(Cash, LastPayOff);
        GameStatus->SetCaption(QString::fromLatin1(row.status));
        PlaySound(QString::fromLatin1(row.sound));
        Dance();
    } else {
        Cash = platform::SaturatingSub(Cash, Stake);
        GameStatus->SetCaption(QStringLiteral("Sorry, You Lose"));
    }
    CashLabel->SetCaption(platform::IntToStr(Cash));
}

void TFormMain::Dance()
{
    struct Step {
        TOmbrelCards* card;
        int dy;
    };
    const Step steps[] = {{Card1, +10}, {Card2, +10}, {Card1, -10}, {Card2, -10}, {Card3, +10},
                          {Card4, +10}, {Card3, -10}, {Card4, -10}, {Card5, +10}, {Card5, -10}};
    {
        // Cleared however the dance ends.
        struct DancingFlag {
            bool& flag;
            explicit DancingFlag(bool& f) : flag(f) { flag = true; }
            ~DancingFlag() { flag = false; }
        } dancing(dancing_);
        for (const Step& step : steps) {
            step.card->move(step.card->x(), step.card->y() + step.dy);
            Sleeper1->Wait(10);
        }
    }
    if (closePending_) {
        // "&Exit" or the window's Close came during the dance.
        closePending_ = false;
        QTimer::singleShot(0, this, &TFormMain::close);
    }
}
