// The exact figures of a pay table against the plain enumeration of every
// ordered deal.
#include "bench/plain_odds.h"
#include "odds/exact_odds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace {

// rules::Classify of every five-card set, worked out once: the plain
// enumeration then needs no optimised build to finish in seconds, and still
// sees the game's answer for every hand it deals.
class MemoClassify {
public:
    MemoClassify() : lines_(std::size_t(odds::kFiveCardSets))
    {
        for (int a = 0; a < 52; ++a)
            for (int b = a + 1; b < 52; ++b)
                for (int c = b + 1; c < 52; ++c)
                    for (int d = c + 1; d < 52; ++d)
                        for (int e = d + 1; e < 52; ++e) {
                            const rules::Hand h = {Card(a), Card(b), Card(c), Card(d), Card(e)};
                            lines_[Index({a, b, c, d, e})] = std::uint8_t(rules::Classify(h));
                        }
    }
    int operator()(const rules::Hand& h) const
    {
        std::array<int, 5> cards;
        for (std::size_t i = 0; i < 5; ++i)
            cards[i] = int(h[i].suit) * 13 + int(h[i].rank);
        std::sort(cards.begin(), cards.end());
        return lines_[Index(cards)];
    }

private:
    static rules::Card Card(int index) { return {FCardRankSet(index % 13), FCardSuitSet(index / 13)}; }
    // The combinatorial number of an ascending set of five.
    static std::size_t Index(const std::array<int, 5>& sorted)
    {
        std::size_t index = 0;
        for (std::size_t k = 0; k < 5; ++k) {
            std::size_t choose = 1;
            for (std::size_t i = 0; i <= k; ++i)
                choose = choose * (std::size_t(sorted[k]) - i) / (i + 1);
            index += choose;
        }
        return index;
    }
    std::vector<std::uint8_t> lines_;
};

const MemoClassify& Memo()
{
    static const MemoClassify memo;
    return memo;
}

struct TableCase {
    const char* name;
    odds::PayTable pays;
};

class ExactOddsTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(ExactOddsTest, agreesWithThePlainEnumerationOfEveryOrderedDeal)
{
    const odds::PayTable& pays = GetParam().pays;
    const odds::Evaluation exact = odds::Evaluate(pays);
    const odds::TableFigures plain = bench::PlainFigures(pays, Memo());
    EXPECT_EQ(exact.figures.returnNumerator, plain.returnNumerator);
    EXPECT_EQ(exact.figures.bet1Rides, plain.bet1Rides);
    EXPECT_EQ(exact.figures.bet2Rides, plain.bet2Rides);
    EXPECT_EQ(exact.figures.finalHands, plain.finalHands);
    EXPECT_EQ(exact.figures.finalHandsByBets, plain.finalHandsByBets);

    // The return is also what the bets riding on each final hand win.
    std::int64_t won = 0;
    for (std::size_t bets = 0; bets < 3; ++bets)
        for (int line = 0; line <= rules::kPayLines; ++line)
            won += exact.figures.finalHandsByBets[bets][std::size_t(line)] * std::int64_t(bets + 1) *
                   odds::Payout(pays, line);
    EXPECT_EQ(won, exact.figures.returnNumerator);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ExactOddsTest,
    ::testing::Values(TableCase{"Default", {1, 2, 3, 5, 8, 11, 50, 100, 200}},
                      TableCase{"AllZero", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
                      TableCase{"NegativePair", {-3, 2, 3, 5, 8, 11, 50, 100, 200}},
                      // Every three-card set rides, and the sums are at their largest.
                      TableCase{"AllAtMost",
                                {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX}}),
    [](const ::testing::TestParamInfo<TableCase>& table) { return std::string(table.param.name); });

TEST(ExactOddsCountsTest, theClassesCoverEveryCardSetAndTheKnownFinalHands)
{
    const odds::Evaluation exact = odds::Evaluate({1, 2, 3, 5, 8, 11, 50, 100, 200});
    std::int64_t three = 0, four = 0;
    for (const odds::SeenClass& seen : exact.threeCards)
        three += seen.sets;
    for (const odds::SeenClass& seen : exact.fourCards)
        four += seen.sets;
    EXPECT_EQ(three, odds::kThreeCardSets);
    EXPECT_EQ(four, odds::kFourCardSets);
    EXPECT_EQ(exact.threeCards.size(), 741u);
    EXPECT_EQ(exact.fourCards.size(), 2535u);
    // Every five-card set is reached by 20 ordered deals (10 ways to pick the
    // three seen first, 2 orders of the last two).
    const odds::LineCounts known = {1'978'380 * 20, 422'400 * 20, 123'552 * 20, 54'912 * 20, 10'200 * 20,
                                    5'108 * 20,     3'744 * 20,   624 * 20,     36 * 20,     4 * 20};
    EXPECT_EQ(exact.figures.finalHands, known);
}

TEST(ExactOddsCountsTest, aTableOfLargeRatiosLetsEveryThreeCardSetRide)
{
    const odds::PayTable huge = {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX};
    const odds::TableFigures figures = odds::Evaluate(huge).figures;
    EXPECT_EQ(figures.bet1Rides, odds::kThreeCardSets);
    // Four cards such as 2-3-5-8 of mixed suits can end only on a losing
    // hand, so bet 2 never rides on every set, whatever the table.
    EXPECT_LT(figures.bet2Rides, odds::kFourCardSets);
    EXPECT_GT(figures.returnNumerator, 0);
}

} // namespace
