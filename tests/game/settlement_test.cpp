// Settlement with rigged cards: which line pays, how much, what shows and
// what plays, and the dance.
#include "tests/game/table_fixture.h"

#include "dialogs/payofftable.h"
#include "game/sleeper.h"
#include "game/table_state.h"
#include "store/score_store.h"

#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <limits>

namespace {

// The rank comes first here and the suit first in CardNumberOf, so the two arguments change places
// on the way.
constexpr int N(FCardRankSet rank, FCardSuitSet suit)
{
    return cards::CardNumberOf(suit, rank);
}

// Plays a hand through the Deal button, with cards, stake and cash replaced just before it
// settles, so that the expected money is exact. A win adds stake times ratio to the cash and a
// loss takes the stake off: from 100 with 15 in play, a ratio of 3 leaves 145 and a loss leaves
// 85.
class SettlementTest : public TableTest {
protected:
    // Settles `numbers` with `stake` in play and `cash` before the hand.
    void Settle(const std::array<int, 5>& numbers, std::int32_t stake, std::int32_t cash = 100)
    {
        // The first click deals and the second stays on bet 1. The rigged values have to wait
        // until both are done, because dealing shuffles and puts new cards on the table. The table
        // must be ready for a deal on entry, so after a settled hand the caller first clicks Deal
        // once more to start a new one.
        table->Deal->click();
        table->Deal->click();
        SetCards(numbers);
        // Overwrites what the bets added up to without touching the wager labels, so a stake such
        // as 75 can be in play while they still show $5.
        Stake = stake;
        Cash = cash;
        table->Deal->click(); // bet 2 stays: the fifth card turns and the hand settles
    }
};

// One row of the pay table test. The empty sound is what marks a loss, and the test branches on it
// rather than on the ratio.
struct HandCase {
    const char* label;
    std::array<int, 5> cards;
    const char* status;
    const char* sound; // "" for a losing hand
    int ratio;         // at the default pay table; 0 with "" sound: a loss
};

void PrintTo(const HandCase& c, std::ostream* out)
{
    *out << c.label;
}

// Many rows hold their cards out of order, so a hand has to be recognised wherever its cards lie.
// The rows also fix the edges: an ace ends 10-J-Q-K-A and starts A-2-3-4-5 but does not join
// Q-K-A-2-3, tens are the lowest single pair that pays, and two pairs pay even when both are below
// tens.
const HandCase kHands[] = {
    {"royal flush",
     {N(rTen, sHearts), N(rAce, sHearts), N(rQueen, sHearts), N(rKing, sHearts), N(rJack, sHearts)},
     "WOOHOO!  ROYAL FLUSH",
     "win6.wav",
     200},
    {"straight flush",
     {N(rNine, sClubs), N(rTen, sClubs), N(rJack, sClubs), N(rQueen, sClubs), N(rKing, sClubs)},
     "Win!  Straight Flush!",
     "win5.wav",
     100},
    {"steel wheel",
     {N(rAce, sSpades), N(rTwo, sSpades), N(rThree, sSpades), N(rFour, sSpades), N(rFive, sSpades)},
     "Win!  Straight Flush!",
     "win5.wav",
     100},
    {"four of a kind",
     {N(rSix, sClubs), N(rSix, sHearts), N(rKing, sClubs), N(rSix, sSpades), N(rSix, sDiamonds)},
     "WIN!  Four of a Kind!",
     "win5.wav",
     50},
    {"full house",
     {N(rKing, sClubs), N(rTwo, sHearts), N(rKing, sSpades), N(rTwo, sClubs), N(rKing, sDiamonds)},
     "Win!  Full House!",
     "win4.wav",
     11},
    {"flush",
     {N(rTwo, sDiamonds), N(rNine, sDiamonds), N(rFour, sDiamonds), N(rJack, sDiamonds), N(rSix, sDiamonds)},
     "Win!  Flush!",
     "win4.wav",
     8},
    {"straight, ace high",
     {N(rTen, sClubs), N(rJack, sHearts), N(rQueen, sSpades), N(rKing, sClubs), N(rAce, sClubs)},
     "Win!  Straight!",
     "win3.wav",
     5},
    {"straight, ace low",
     {N(rFive, sClubs), N(rAce, sHearts), N(rThree, sSpades), N(rFour, sClubs), N(rTwo, sClubs)},
     "Win!  Straight!",
     "win3.wav",
     5},
    {"three kings",
     {N(rKing, sClubs), N(rKing, sHearts), N(rTwo, sSpades), N(rKing, sSpades), N(rSeven, sClubs)},
     "Win!  Three of a Kind!",
     "win2.wav",
     3},
    {"two low pairs",
     {N(rThree, sClubs), N(rThree, sHearts), N(rFive, sSpades), N(rFive, sClubs), N(rKing, sClubs)},
     "Win!  Two Pair!",
     "win1.wav",
     2},
    {"pair of jacks",
     {N(rJack, sClubs), N(rTwo, sHearts), N(rFive, sSpades), N(rJack, sHearts), N(rNine, sClubs)},
     "Win!  Pair of Tens or Better!",
     "win1.wav",
     1},
    {"pair of tens",
     {N(rTen, sClubs), N(rTwo, sHearts), N(rTen, sSpades), N(rFour, sHearts), N(rNine, sClubs)},
     "Win!  Pair of Tens or Better!",
     "win1.wav",
     1},
    {"pair of nines",
     {N(rNine, sClubs), N(rTwo, sHearts), N(rFive, sSpades), N(rNine, sHearts), N(rKing, sClubs)},
     "Sorry, You Lose",
     "",
     0},
    {"queen-king-ace-two-three",
     {N(rQueen, sClubs), N(rKing, sHearts), N(rAce, sSpades), N(rTwo, sHearts), N(rThree, sClubs)},
     "Sorry, You Lose",
     "",
     0},
};

class PayTableTest : public SettlementTest, public ::testing::WithParamInterface<HandCase> {};

TEST_P(PayTableTest, theBestHandPaysItsOwnLine)
{
    const HandCase& c = GetParam();
    ShowTable();
    // 15 stands for three bets of $5. A full house then pays 15 * 11 = 165 and leaves 265 in cash.
    Settle(c.cards, 15);
    EXPECT_EQ(table->GameStatus->text(), QString::fromLatin1(c.status));
    // The first character of an empty C string is its terminator, so this is false for a losing
    // row.
    if (*c.sound) {
        EXPECT_EQ(LastPayOff, 15 * c.ratio);
        EXPECT_EQ(Cash, 100 + 15 * c.ratio);
        EXPECT_EQ(table->PayOffLabel->text(), QString::number(15 * c.ratio));
        EXPECT_EQ(sound.played.last(), QString::fromLatin1(c.sound));
    } else {
        // The stake of 15 is gone from the 100. A loss leaves the pay-off label blank instead of
        // showing 0, and the shuffle of the deal remains the one sound played.
        EXPECT_EQ(Cash, 85);
        EXPECT_TRUE(table->PayOffLabel->text().isEmpty());
        EXPECT_EQ(sound.played, QStringList({"shuffle.wav"}));
    }
    EXPECT_EQ(table->CashLabel->text(), QString::number(Cash));
    EXPECT_TRUE(errors.texts.isEmpty());

    // rules::Classify, which the odds are worked out with, settles the same
    // cards on the same line (each default ratio names one line).
    rules::Hand cards{};
    for (std::size_t i = 0; i < cards.size(); ++i)
        cards[i] = {cards::RankOf(c.cards[i]), cards::SuitOf(c.cards[i])};
    const int line = rules::Classify(cards);
    if (*c.sound) {
        // Has to stop the test here, since kNoPayLine stands for no entry of the array indexed
        // next.
        ASSERT_NE(line, rules::kNoPayLine);
        EXPECT_EQ(store::kDefaultPays[std::size_t(line - 1)], c.ratio);
    } else {
        EXPECT_EQ(line, rules::kNoPayLine);
    }
}

INSTANTIATE_TEST_SUITE_P(Hands, PayTableTest, ::testing::ValuesIn(kHands),
                         [](const ::testing::TestParamInfo<HandCase>& param) {
                             QString name = QString::fromLatin1(param.param.label);
                             // Test names may hold letters, digits and underscores, so each other
                             // character becomes an underscore: "straight, ace high" turns into
                             // "straight__ace_high". Digits are replaced too, so labels that
                             // differ just in a digit would end up with the same name.
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z]")), QStringLiteral("_"));
                             return name.toStdString();
                         });

TEST_F(SettlementTest, aRoyalFlushWithAllBetsOnAFiveDollarWagerPays3000)
{
    ShowTable();
    // The ratio of 200 applies to the whole stake: 15 * 200 = 3000, added to the 100 held before.
    Settle({N(rTen, sSpades), N(rJack, sSpades), N(rQueen, sSpades), N(rKing, sSpades), N(rAce, sSpades)}, 15);
    EXPECT_EQ(LastPayOff, 3000);
    EXPECT_EQ(table->PayOffLabel->text(), QStringLiteral("3000"));
    EXPECT_EQ(Cash, 3100);
}

TEST_F(SettlementTest, aLossCanTakeCashBelowZero)
{
    ShowTable();
    // The last argument starts the hand with 10 in cash, less than the 15 in play. The loss is
    // taken in full, 10 - 15 = -5, and is not held at zero.
    Settle({N(rNine, sClubs), N(rTwo, sHearts), N(rFive, sSpades), N(rNine, sHearts), N(rKing, sClubs)}, 15, 10);
    EXPECT_EQ(table->CashLabel->text(), QStringLiteral("-5"));
}

TEST_F(SettlementTest, aZeroRatioStillWinsButPaysNothing)
{
    ShowTable();
    // The ratio is read from the text of the pay-off table when the hand settles, so an edit
    // counts at once without being saved. The hand alone decides that this is a win: the label
    // shows 0 where a loss leaves it blank, and the stake is not taken.
    formPayOffTable->Pay(1)->setText(QStringLiteral("0"));
    Settle({N(rJack, sClubs), N(rTwo, sHearts), N(rFive, sSpades), N(rJack, sHearts), N(rNine, sClubs)}, 15);
    EXPECT_EQ(table->GameStatus->text(), QStringLiteral("Win!  Pair of Tens or Better!"));
    EXPECT_EQ(table->PayOffLabel->text(), QStringLiteral("0"));
    EXPECT_EQ(Cash, 100);
    EXPECT_EQ(sound.played.last(), QStringLiteral("win1.wav"));
}

TEST_F(SettlementTest, aRatioThatIsNoNumberChangesNothingAndLeavesCashOutGreyed)
{
    ShowTable();
    formPayOffTable->Pay(2)->setText(QStringLiteral("x"));
    Settle({N(rThree, sClubs), N(rThree, sHearts), N(rFive, sSpades), N(rFive, sClubs), N(rKing, sClubs)}, 15);
    ASSERT_EQ(errors.texts.size(), 1);
    EXPECT_EQ(errors.texts[0], QStringLiteral("'x' is not a valid integer value."));
    EXPECT_EQ(Cash, 100);
    EXPECT_EQ(LastPayOff, 0);
    EXPECT_EQ(table->CashLabel->text(), QStringLiteral("100"));
    EXPECT_TRUE(table->PayOffLabel->text().isEmpty());
    EXPECT_EQ(table->GameStatus->text(), QStringLiteral("End Of Hand"));
    EXPECT_EQ(table->Deal->text(), QStringLiteral("Start New Hand"));
    EXPECT_FALSE(table->mnuCashOut->isEnabled());
    EXPECT_EQ(sound.played, QStringList({"shuffle.wav"}));

    // A later hand of another kind settles normally.
    table->Deal->click();
    Settle({N(rJack, sClubs), N(rTwo, sHearts), N(rFive, sSpades), N(rJack, sHearts), N(rNine, sClubs)}, 15);
    EXPECT_EQ(Cash, 115);
    EXPECT_TRUE(table->mnuCashOut->isEnabled());
}

TEST_F(SettlementTest, bothBetsPulledOnAPairOfJacksPaysOneWager)
{
    ShowTable();
    // Settle is not used here because it would overwrite the stake. The stake starts at three bets
    // of $5, and each chip clicked takes one back: 15, then 10, then 5. The second click also
    // settles the hand, so the cards are set before either.
    table->Deal->click();
    SetCards({N(rJack, sClubs), N(rTwo, sHearts), N(rFive, sSpades), N(rJack, sHearts), N(rNine, sClubs)});
    QTest::mouseClick(table->Chip1, Qt::LeftButton);
    QTest::mouseClick(table->Chip2, Qt::LeftButton);
    EXPECT_EQ(LastPayOff, 5);
    EXPECT_EQ(Cash, 105);
}

TEST_F(SettlementTest, moneySaturatesInsteadOfWrapping)
{
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
    ShowTable();
    // The dollar sign marks a hexadecimal number, here the largest 32-bit value. Multiplied by 75
    // it passes the range and the pay-off stops at the maximum. The 5 already in cash makes the
    // addition overflow as well, so both steps are tested.
    formPayOffTable->Pay(9)->setText(QStringLiteral("$7FFFFFFF"));
    Settle({N(rTen, sSpades), N(rJack, sSpades), N(rQueen, sSpades), N(rKing, sSpades), N(rAce, sSpades)}, 75, 5);
    EXPECT_EQ(LastPayOff, max);
    EXPECT_EQ(Cash, max);
    EXPECT_EQ(table->CashLabel->text(), QString::number(max));

    table->Deal->click();
    // The same two steps at the lower end: the product stops at the minimum, and adding it to -5
    // would pass the range again.
    formPayOffTable->Pay(9)->setText(QStringLiteral("-2147483648"));
    Settle({N(rTen, sSpades), N(rJack, sSpades), N(rQueen, sSpades), N(rKing, sSpades), N(rAce, sSpades)}, 75, -5);
    EXPECT_EQ(LastPayOff, min);
    EXPECT_EQ(Cash, min);

    table->Deal->click();
    // The loss has its own subtraction to guard: 10 above the minimum less 75 would wrap round to
    // a large positive sum.
    Settle({N(rNine, sClubs), N(rTwo, sHearts), N(rFive, sSpades), N(rNine, sHearts), N(rKing, sClubs)}, 75, min + 10);
    EXPECT_EQ(Cash, min);
}

TEST_F(SettlementTest, theDanceMovesEachCardAndPutsEveryOneBack)
{
    ShowTable();
    std::array<QPoint, 5> before;
    const auto cards = table->Cards();
    for (std::size_t i = 0; i < 5; ++i)
        before[i] = cards[i]->pos();
    // Watch the tops during the dance from the pauses' own event handling.
    QList<std::array<int, 5>> seen;
    // Settle does not return until the dance is over, so a timer is the way to look at the cards
    // meanwhile. It can fire because the pauses of the dance keep handling events.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        std::array<int, 5> tops;
        for (std::size_t i = 0; i < 5; ++i)
            tops[i] = cards[i]->y();
        // Ticks come faster than the cards move, so a position is kept when it differs from the
        // last one.
        if (seen.isEmpty() || seen.last() != tops) seen.append(tops);
    });
    watcher.start(1);
    Settle({N(rJack, sClubs), N(rTwo, sHearts), N(rFive, sSpades), N(rJack, sHearts), N(rNine, sClubs)}, 15);
    watcher.stop();
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(cards[i]->pos(), before[i]);
    bool anyMoved = false;
    for (const auto& tops : seen)
        for (std::size_t i = 0; i < 5; ++i) {
            // A card is either at rest or 10 pixels lower, never in between or further away.
            EXPECT_TRUE(tops[i] == before[i].y() || tops[i] == before[i].y() + 10);
            anyMoved = anyMoved || tops[i] != before[i].y();
        }
    // Without this the loop above would also pass if no movement had been seen at all.
    EXPECT_TRUE(anyMoved);
    EXPECT_EQ(table->Sleeper1->Interval(), 10);
}

TEST_F(SettlementTest, clicksDuringTheDanceAreIgnored)
{
    ShowTable();
    int clicksTried = 0;
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        // Ticks outside the dance must do nothing, because the same clicks are valid then and
        // would change the game.
        if (!table->IsDancing()) return;
        ++clicksTried;
        table->Deal->click(); // would start a new hand
        table->SpinButton->UpButton()->click();
        table->mnuCashOut->trigger();
    });
    clicker.start(1);
    Settle({N(rJack, sClubs), N(rTwo, sHearts), N(rFive, sSpades), N(rJack, sHearts), N(rNine, sClubs)}, 15);
    clicker.stop();
    // Shows that clicks did fall into the dance, as the checks below would pass without them. Each
    // checks one control: the button still offers a new hand, the wager did not rise, and the 115
    // was not cashed out, which would have put the cash back to 100.
    EXPECT_GT(clicksTried, 0);
    EXPECT_EQ(table->Deal->text(), QStringLiteral("Start New Hand"));
    EXPECT_EQ(table->Label1->text(), QStringLiteral("$5"));
    EXPECT_EQ(Cash, 115);
    EXPECT_EQ(table->CashLabel->text(), QStringLiteral("115"));
}

TEST_F(SettlementTest, exitDuringTheDanceClosesOnceTheDanceIsOver)
{
    ShowTable();
    bool exitTried = false;
    QTimer exiter;
    QObject::connect(&exiter, &QTimer::timeout, [&] {
        // One try is enough, and it has to fall within the dance to test the delay.
        if (!table->IsDancing() || exitTried) return;
        exitTried = true;
        table->mnuExit->trigger();
        // The exit is held back: closing here would take the table away while its own settlement
        // is still running further up the stack.
        EXPECT_TRUE(table->isVisible());
    });
    exiter.start(1);
    Settle({N(rJack, sClubs), N(rTwo, sHearts), N(rFive, sSpades), N(rJack, sHearts), N(rNine, sClubs)}, 15);
    exiter.stop();
    ASSERT_TRUE(exitTried);
    EXPECT_EQ(table->CashLabel->text(), QStringLiteral("115"));
    // The closing may need further turns of the event loop after the settlement returns, so the
    // test waits for up to five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !table->isVisible(); }, 5000));
}

} // namespace
