// Advice on three or four seen cards, and reading card names.
#include "odds/advice.h"
#include "odds/exact_odds.h"

#include <gtest/gtest.h>

namespace {

const odds::PayTable kDefault = {1, 2, 3, 5, 8, 11, 50, 100, 200};
const odds::PayTable kAllZero = {0, 0, 0, 0, 0, 0, 0, 0, 0};
const odds::PayTable kPairCosts = {-3, 2, 3, 5, 8, 11, 50, 100, 200};

std::vector<rules::Card> Cards(const std::vector<std::string>& names)
{
    std::string error;
    const auto cards = odds::ParseSeenCards(names, error);
    EXPECT_TRUE(cards) << error;
    return cards.value_or(std::vector<rules::Card>{});
}

struct AdviceCase {
    const char* name;
    odds::PayTable pays;
    std::vector<std::string> cards;
    bool ride;
    const char* expectation; // the exact value where it is worked out by hand, else empty
};

class AdviceTest : public ::testing::TestWithParam<AdviceCase> {};

TEST_P(AdviceTest, decidesAsTheRulesSay)
{
    const AdviceCase& c = GetParam();
    const odds::Advice advice = odds::Advise(Cards(c.cards), c.pays);
    EXPECT_EQ(advice.ride, c.ride);
    EXPECT_EQ(advice.completions, c.cards.size() == 3 ? 1176 : 48);
    if (*c.expectation) {
        EXPECT_EQ(odds::ToText(advice.expectation), c.expectation);
    }
}

INSTANTIATE_TEST_SUITE_P(Hands, AdviceTest,
                         ::testing::Values(
                             // A pair of tens or better is paid already: riding cannot lose.
                             AdviceCase{"PairOfTens", kDefault, {"TH", "TS", "2C"}, true, ""},
                             AdviceCase{"PairOfAces", kDefault, {"AS", "AD", "7C"}, true, ""},
                             AdviceCase{"PairOfJacksFourCards", kDefault, {"JH", "JS", "4D", "9C"}, true, ""},
                             // Three low cards of mixed suits, no pair: mostly a loss.
                             AdviceCase{"LowMixed", kDefault, {"2C", "5D", "9H"}, false, ""},
                             AdviceCase{"LowMixedRun", kDefault, {"3S", "4D", "5H"}, false, ""},
                             // Four to a flush: 9 hearts pay 8, the other 39 cards lose: 33/48.
                             AdviceCase{"FourToAFlush", kDefault, {"2H", "4H", "7H", "9H"}, true, "11/16"},
                             // 8 and K fill the straight (8 x 5), 9 cards pair a 10, J or Q (9 x 1),
                             // 31 lose: 18/48.
                             AdviceCase{"OpenEndedWithHighCards", kDefault, {"9C", "TD", "JH", "QS"}, true, "3/8"},
                             // 4 and 9 fill it (8 x 5), 40 lose: exactly zero, so pull back.
                             AdviceCase{"OpenEndedLowIsATie", kDefault, {"5C", "6D", "7H", "8S"}, false, "0"},
                             // Every completion is paid at zero: a tie again.
                             AdviceCase{"PaidAtZero", kAllZero, {"TH", "TS", "2C", "5D"}, false, "0"},
                             // Every completion is paid, and the pair line costs 3.
                             AdviceCase{"PairLineNegative", kPairCosts, {"TH", "TS", "2C", "5D"}, false, ""}),
                         [](const ::testing::TestParamInfo<AdviceCase>& test) { return std::string(test.param.name); });

TEST(AdviceClassesTest, oneHandOfEveryClassAgreesWithTheExactSums)
{
    const odds::Evaluation exact = odds::Evaluate(kDefault);
    for (const auto* classes : {&exact.threeCards, &exact.fourCards})
        for (const odds::SeenClass& seen : *classes) {
            // One suit for a suited class; otherwise the cards of a rank
            // take different suits and the last card another suit than the first.
            std::vector<rules::Card> cards;
            int used[13] = {};
            for (int i = 0; i < seen.size; ++i) {
                const int rank = seen.ranks[std::size_t(i)];
                cards.push_back({FCardRankSet(rank), FCardSuitSet(seen.suited ? 0 : used[rank]++)});
            }
            if (!seen.suited && cards.front().suit == cards.back().suit) cards.back().suit = sHearts;
            const odds::Advice advice = odds::Advise(cards, kDefault);
            ASSERT_EQ(advice.expectation, odds::Fraction::Of(seen.sum, advice.completions));
            ASSERT_EQ(advice.ride, seen.Rides());
        }
}

TEST(ParseCardTest, namesEveryCardInEitherCase)
{
    EXPECT_EQ(odds::ParseCard("AS")->rank, rAce);
    EXPECT_EQ(odds::ParseCard("as")->suit, sSpades);
    for (const char* ten : {"10H", "10h", "TH", "th"}) {
        ASSERT_TRUE(odds::ParseCard(ten)) << ten;
        EXPECT_EQ(odds::ParseCard(ten)->rank, rTen);
        EXPECT_EQ(odds::ParseCard(ten)->suit, sHearts);
    }
    EXPECT_EQ(odds::ParseCard("2c")->rank, rTwo);
    EXPECT_EQ(odds::ParseCard("Kd")->suit, sDiamonds);
    for (const char* wrong : {"", "A", "S", "1S", "11S", "AX", "ASS", "10", "0S", "A S", "\xC3\x81S"})
        EXPECT_FALSE(odds::ParseCard(wrong)) << wrong;
}

TEST(ParseCardTest, refusesRepeatedCardsAndWrongCounts)
{
    struct Case {
        std::vector<std::string> names;
        const char* error;
    };
    for (const Case& c :
         {Case{{"AS", "KD", "as"}, "'as' is named twice"}, Case{{"TH", "10H", "2C"}, "'10H' is named twice"},
          Case{{"AS", "KD"}, "three or four cards, got 2"},
          Case{{"AS", "KD", "QH", "JC", "TS"}, "three or four cards, got 5"},
          Case{{"AS", "KD", "ZZ"}, "'ZZ' is not a card"}}) {
        std::string error;
        EXPECT_FALSE(odds::ParseSeenCards(c.names, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(FractionTest, roundsOnceHalfAwayFromZero)
{
    using odds::Fraction;
    EXPECT_EQ(Fraction::Of(6, -4), (Fraction{-3, 2}));
    EXPECT_EQ(odds::ToText(Fraction::Of(0, 7)), "0");
    EXPECT_EQ(odds::ToText(Fraction::Of(-68483 * 32, 1624350 * 32)), "-68483/1624350");
    EXPECT_EQ(odds::ToDecimal(Fraction::Of(1, 8), 2), "0.13");
    EXPECT_EQ(odds::ToDecimal(Fraction::Of(-1, 8), 2), "-0.13");
    EXPECT_EQ(odds::ToDecimal(Fraction::Of(-1, 1000), 2), "0.00");
    EXPECT_EQ(odds::ToDecimal(Fraction::Of(1999999, 2000000), 6), "1.000000");
    EXPECT_EQ(odds::ToDecimal(Fraction::Of(-68483, 1624350), 6), "-0.042160");
    EXPECT_EQ(odds::ToDecimal(Fraction::Of(7, 1), 0), "7");
}

} // namespace
