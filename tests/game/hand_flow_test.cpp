// One hand through the real widgets: wager, deal, keep or pull back the
// first two bets, settlement, new hand.
#include "tests/game/table_fixture.h"

#include "game/table_state.h"

#include <QAction>
#include <QTest>
#include <QToolButton>

namespace {

// These tests put the table up with ShowTable, work its widgets as a player would, then read back
// the widgets and the game's Stake and Cash.
class HandFlowTest : public TableTest {
protected:
    // Sends a real click to the middle of the 25 by 33 chip, not a direct call, so a disabled chip
    // has to ignore it just as it would for a player.
    void PullBack(platform::TShape* chip) { QTest::mouseClick(chip, Qt::LeftButton, Qt::NoModifier, QPoint(12, 16)); }
    // A holder counts as highlighted only when brush and pen are both white; at rest both are
    // black.
    bool Highlighted(platform::TShape* holder)
    {
        return holder->BrushColor() == QColor(Qt::white) && holder->PenColor() == QColor(Qt::white);
    }
    // A losing hand: 2C 5D 7H 9S JC.
    const std::array<int, 5> kLosing = {Number(rTwo, sClubs), Number(rFive, sDiamonds), Number(rSeven, sHearts),
                                        Number(rNine, sSpades), Number(rJack, sClubs)};
};

// Walks the wager over its whole range with real clicks. The first press is down at $5, which must
// stay $5; four presses up reach $25 and the fifth must leave it there.
TEST_F(HandFlowTest, theWagerStepsBetween5And25AndStopsAtTheEnds)
{
    ShowTable();
    QToolButton* up = table->SpinButton->UpButton();
    QToolButton* down = table->SpinButton->DownButton();
    // The rows are one continuous run: each expects the stake the row before it left, so they
    // cannot be reordered or dropped singly.
    const struct {
        QToolButton* arrow;
        const char* caption;
        int stake;
    } steps[] = {{down, "$5", 5}, {up, "$10", 10},   {up, "$15", 15},   {up, "$20", 20},   {up, "$25", 25},
                 {up, "$25", 25}, {down, "$20", 20}, {down, "$15", 15}, {down, "$10", 10}, {down, "$5", 5}};
    for (const auto& step : steps) {
        QTest::mouseClick(step.arrow, Qt::LeftButton);
        for (platform::TLabel* label : {table->Label1, table->Label2, table->Label3})
            EXPECT_EQ(label->text(), QString::fromLatin1(step.caption));
        EXPECT_EQ(Stake, step.stake);
    }
}

// Stake changes its meaning at the deal: before it, the single wager the arrows set; after it, the
// sum of the three bets, here 3 * 10 = 30.
TEST_F(HandFlowTest, dealingShowsThreeCardsAndPutsThreeWagersInPlay)
{
    ShowTable();
    table->SpinButton->UpButton()->click(); // $10
    table->Deal->click();
    EXPECT_EQ(table->Deal->text(), QStringLiteral("Stay on Bet 1"));
    EXPECT_EQ(Stake, 30);
    EXPECT_EQ(table->GameStatus->text(), QStringLiteral("Click on HighLighted Chip to Remove"));
    EXPECT_TRUE(table->GameStatus->isVisible());
    EXPECT_FALSE(table->SpinButton->isEnabled());
    EXPECT_FALSE(table->mnuCashOut->isEnabled());
    EXPECT_TRUE(table->Chip1->isEnabled());
    EXPECT_FALSE(table->Chip2->isEnabled());
    EXPECT_TRUE(Highlighted(table->Holder1));
    EXPECT_FALSE(Highlighted(table->Holder2));
    // Card1 and Card2 stay face down; Card2 turns after the first decision and Card1 after the
    // second.
    EXPECT_EQ(table->Card1->CardSide(), sBack);
    EXPECT_EQ(table->Card2->CardSide(), sBack);
    for (TOmbrelCards* card : {table->Card3, table->Card4, table->Card5})
        EXPECT_EQ(card->CardSide(), sFront);
    EXPECT_EQ(sound.played, QStringList({"shuffle.wav"}));
}

// One way through the two decisions. The third bet cannot be pulled back, so bets is 3 less the
// number pulled and never below 1.
struct Decisions {
    bool pullBet1;
    bool pullBet2;
    int bets; // how many wagers are settled
};

// "keep1_pull2": what the player does with the first and the second bet.
std::string DecisionName(const Decisions& d)
{
    // The result also becomes part of the test's name, where googletest allows only letters,
    // digits and underscores.
    return std::string(d.pullBet1 ? "pull1" : "keep1") + (d.pullBet2 ? "_pull2" : "_keep2");
}

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// Decisions.
void PrintTo(const Decisions& d, std::ostream* out)
{
    *out << DecisionName(d) << ", " << d.bets << " bets settled";
}

class DecisionTest : public HandFlowTest, public ::testing::WithParamInterface<Decisions> {};

// Pulling a chip and clicking Deal must both bring the hand to the same next stage, so the checks
// after each decision differ only in where the chip lies. With bet 1 pulled and bet 2 kept, two
// bets settle: Stake ends at 20 and Cash at 80.
TEST_P(DecisionTest, eachBetPulledBackIsNotSettled)
{
    const Decisions d = GetParam();
    ShowTable();
    table->SpinButton->UpButton()->click(); // $10
    // A losing hand pays nothing, so Cash falls from 100 by exactly the bets left in play.
    DealRigged(kLosing);
    if (d.pullBet1)
        PullBack(table->Chip1);
    else
        table->Deal->click();
    EXPECT_EQ(table->Deal->text(), QStringLiteral("Stay on Bet 2"));
    EXPECT_EQ(table->Card2->CardSide(), sFront);
    EXPECT_EQ(table->Card1->CardSide(), sBack);
    // A chip pulled back lies 56 pixels below its starting place at 160; a kept one has not moved.
    EXPECT_EQ(table->Chip1->y(), d.pullBet1 ? 216 : 160);
    EXPECT_FALSE(table->Chip1->isEnabled());
    EXPECT_TRUE(table->Chip2->isEnabled());
    EXPECT_FALSE(Highlighted(table->Holder1));
    EXPECT_TRUE(Highlighted(table->Holder2));
    EXPECT_FALSE(table->mnuCashOut->isEnabled());

    if (d.pullBet2)
        PullBack(table->Chip2);
    else
        table->Deal->click();
    EXPECT_EQ(table->Deal->text(), QStringLiteral("Start New Hand"));
    EXPECT_EQ(table->Card1->CardSide(), sFront);
    EXPECT_EQ(table->Chip2->y(), d.pullBet2 ? 216 : 160);
    EXPECT_FALSE(table->Chip2->isEnabled());
    EXPECT_FALSE(Highlighted(table->Holder2));
    EXPECT_EQ(Stake, 10 * d.bets);
    EXPECT_EQ(Cash, 100 - 10 * d.bets);
    EXPECT_EQ(table->CashLabel->text(), QString::number(100 - 10 * d.bets));
    EXPECT_EQ(table->GameStatus->text(), QStringLiteral("Sorry, You Lose"));
    // Cashing out is allowed again once the hand is settled, but the wager stays locked until a
    // new hand is started.
    EXPECT_TRUE(table->mnuCashOut->isEnabled());
    EXPECT_FALSE(table->SpinButton->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(KeepOrPull, DecisionTest,
                         ::testing::Values(Decisions{false, false, 3}, Decisions{true, false, 2},
                                           Decisions{false, true, 2}, Decisions{true, true, 1}),
                         [](const ::testing::TestParamInfo<Decisions>& testInfo) {
                             return DecisionName(testInfo.param);
                         });

// Tries the chips twice: before the deal, when none may be pulled, and while bet 1 is being
// decided.
TEST_F(HandFlowTest, clicksOnChipsThatAreNotHighlightedDoNothing)
{
    ShowTable();
    PullBack(table->Chip3);
    PullBack(table->Chip1);
    PullBack(table->Chip2);
    EXPECT_EQ(table->Deal->text(), QStringLiteral("Deal"));
    EXPECT_EQ(Stake, 5);
    table->Deal->click();
    // Chip1 is left out here, since it is now the highlighted one and a click would pull its bet.
    PullBack(table->Chip2);
    PullBack(table->Chip3);
    EXPECT_EQ(table->Deal->text(), QStringLiteral("Stay on Bet 1"));
    EXPECT_EQ(Stake, 15);
    EXPECT_EQ(table->Chip2->y(), 160);
    EXPECT_EQ(table->Chip3->y(), 160);
}

TEST_F(HandFlowTest, theWagerCannotChangeDuringAHand)
{
    ShowTable();
    table->Deal->click();
    QTest::mouseClick(table->SpinButton->UpButton(), Qt::LeftButton);
    EXPECT_EQ(table->Label1->text(), QStringLiteral("$5"));
    EXPECT_EQ(Stake, 15);
}

// Both bets are pulled, so one $15 bet is left, and the pair of aces pays 15 on it.
TEST_F(HandFlowTest, startNewHandClearsTheTable)
{
    ShowTable();
    table->SpinButton->UpButton()->click();
    table->SpinButton->UpButton()->click(); // $15
    DealRigged({Number(rAce, sSpades), Number(rAce, sHearts), Number(rTwo, sClubs), Number(rFive, sDiamonds),
                Number(rNine, sSpades)});
    PullBack(table->Chip1);
    PullBack(table->Chip2);
    EXPECT_EQ(table->PayOffLabel->text(), QStringLiteral("15"));
    table->Deal->click();
    EXPECT_EQ(table->Deal->text(), QStringLiteral("Deal"));
    EXPECT_EQ(table->GameStatus->text(), QStringLiteral("Place Your Bet"));
    EXPECT_TRUE(table->GameStatus->isVisible());
    EXPECT_TRUE(table->PayOffLabel->text().isEmpty());
    EXPECT_EQ(table->Chip1->y(), 160);
    EXPECT_EQ(table->Chip2->y(), 160);
    for (TOmbrelCards* card : table->Cards())
        EXPECT_EQ(card->CardSide(), sBack);
    EXPECT_TRUE(table->SpinButton->isEnabled());
    EXPECT_EQ(Stake, 15);
    table->Deal->click();
    // The wager of 15 carries over to the next hand, and dealing puts three of them in play.
    EXPECT_EQ(Stake, 45);
}

TEST_F(HandFlowTest, withSoundsOffNothingPlays)
{
    ShowTable();
    // Sounds go off before the deal, so the shuffle must be silent as well as the win.
    table->mnuSounds->trigger();
    ASSERT_FALSE(table->mnuSounds->isChecked());
    DealRigged({Number(rTen, sSpades), Number(rJack, sSpades), Number(rQueen, sSpades), Number(rKing, sSpades),
                Number(rAce, sSpades)});
    // Two clicks keep both bets and settle the hand.
    table->Deal->click();
    table->Deal->click();
    EXPECT_EQ(table->GameStatus->text(), QStringLiteral("WOOHOO!  ROYAL FLUSH"));
    EXPECT_TRUE(sound.played.isEmpty());
}

} // namespace
