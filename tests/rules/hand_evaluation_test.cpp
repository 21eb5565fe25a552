// The nine predicates against an independent classifier that counts ranks
// and suits, over every five-card hand.
#include "rules/hand_evaluation.h"
#include "rules/pay_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace {

using rules::Card;
using rules::Hand;

// Lose = rules::kNoPayLine, then the pay lines 1..9 in order.
enum Final { Lose, PairTensUp, TwoPair, Trips, Straight, Flush, FullHouse, Quads, StraightFlush, RoyalFlush };

// What each predicate should answer by itself, not the hand's final name, so several fields can be
// true at once: K K K 4 4 sets pair, twoPair, trips and fullHouse.
struct Truth {
    bool pair, twoPair, trips, straight, flush, fullHouse, quads, straightFlush, royal;
};

// Written from the rank and suit counts alone.
Truth CountedTruth(const Hand& h)
{
    int rankCount[13] = {};
    int suitCount[4] = {};
    for (const Card& c : h) {
        ++rankCount[c.rank];
        ++suitCount[c.suit];
    }
    // The sizes of the rank groups, largest first: K K K 4 4 gives {3, 2}, four of a kind {4, 1},
    // and five different ranks {1, 1, 1, 1, 1}.
    std::vector<int> counts;
    for (int n : rankCount)
        if (n) counts.push_back(n);
    std::sort(counts.rbegin(), counts.rend());
    bool highPair = false;
    for (int r = rTen; r <= rAce; ++r)
        highPair = highPair || rankCount[r] >= 2;
    const bool flush = *std::max_element(suitCount, suitCount + 4) == 5;
    bool straight = false;
    if (counts.size() == 5) {
        // Ranks as bits with the ace both high (bit 12) and low (bit -1 -> 13).
        unsigned bits = 0;
        for (const Card& c : h)
            bits |= 1u << c.rank;
        if (bits & (1u << rAce)) bits |= 1u << 13;
        // Stops at 9, whose window is bits 8 to 12, ten to ace. One step more would take in bit
        // 13, the ace's second copy, and pass J Q K A with any fifth card as a straight.
        for (int low = 0; low <= 9; ++low) {
            // Windows of five ranks: ace-low is {13, 0, 1, 2, 3}.
            unsigned window = low == 0 ? ((1u << 13) | 0xFu) : (0x1Fu << (low - 1));
            if ((bits & window) == window) straight = true;
        }
    }
    // The ten and king keep out A 2 3 4 5 of one suit, which has an ace but stays a plain straight
    // flush.
    const bool royal = flush && straight && rankCount[rTen] && rankCount[rAce] && rankCount[rKing];
    Truth t{};
    t.pair = highPair;
    // Four of a kind needs its own clause: its counts are {4, 1}, so no second group reaches two.
    t.twoPair = (counts[0] >= 2 && counts.size() >= 2 && counts[1] >= 2) || counts[0] == 4;
    t.trips = counts[0] >= 3;
    t.straight = straight;
    t.flush = flush;
    t.fullHouse = counts[0] == 3 && counts[1] == 2;
    t.quads = counts[0] == 4;
    t.straightFlush = straight && flush;
    t.royal = royal;
    return t;
}

// Asks from the highest hand down, because the predicates overlap: a full house also answers yes
// to three of a kind and two pair, and would settle as one of those if they came first.
Final Settled(const Hand& h)
{
    if (rules::IsRoyalFlush(h)) return RoyalFlush;
    if (rules::IsStraightFlush(h)) return StraightFlush;
    if (rules::IsFourOfAKind(h)) return Quads;
    if (rules::IsFullHouse(h)) return FullHouse;
    if (rules::IsFlush(h)) return Flush;
    if (rules::IsStraight(h)) return Straight;
    if (rules::IsThreeOfAKind(h)) return Trips;
    if (rules::IsTwoPair(h)) return TwoPair;
    if (rules::IsPairOfTensOrBetter(h)) return PairTensUp;
    return Lose;
}

// Returns void because the ASSERT macros need it; a failure ends this function, not the test that
// called it.
void ExpectSame(const Hand& h, const Truth& t)
{
    ASSERT_EQ(rules::IsPairOfTensOrBetter(h), t.pair);
    ASSERT_EQ(rules::IsTwoPair(h), t.twoPair);
    ASSERT_EQ(rules::IsThreeOfAKind(h), t.trips);
    ASSERT_EQ(rules::IsStraight(h), t.straight);
    ASSERT_EQ(rules::IsFlush(h), t.flush);
    ASSERT_EQ(rules::IsFullHouse(h), t.fullHouse);
    ASSERT_EQ(rules::IsFourOfAKind(h), t.quads);
    ASSERT_EQ(rules::IsStraightFlush(h), t.straightFlush);
    ASSERT_EQ(rules::IsRoyalFlush(h), t.royal);
}

// Gives 52 different cards: 17 is rank 4 of suit 1, 51 is rank 12 of suit 3.
Card CardOf(int index) // 0..51
{
    return {FCardRankSet(index % 13), FCardSuitSet(index / 13)};
}

TEST(HandEvaluationTest, everyHandAgreesWithACountingClassifierInAnyArrangement)
{
    // A fixed seed, so that a failing arrangement comes up again on the next run.
    std::mt19937 shuffle(12345);
    std::map<Final, int> finals;
    int hands = 0;
    for (int a = 0; a < 52; ++a)
        for (int b = a + 1; b < 52; ++b)
            for (int c = b + 1; c < 52; ++c)
                for (int d = c + 1; d < 52; ++d)
                    for (int e = d + 1; e < 52; ++e) {
                        Hand h = {CardOf(a), CardOf(b), CardOf(c), CardOf(d), CardOf(e)};
                        const Truth truth = CountedTruth(h);
                        ExpectSame(h, truth);
                        const Final settled = Settled(h);
                        ++finals[settled];
                        // The pay lines are numbered as Final counts them.
                        ASSERT_EQ(rules::Classify(h), int(settled));
                        // The same five cards in another arrangement.
                        std::shuffle(h.begin(), h.end(), shuffle);
                        // The truth from before the shuffle still holds, since it rests on counts
                        // and not on positions.
                        ExpectSame(h, truth);
                        ++hands;
                    }
    EXPECT_EQ(hands, 2598960);
    // The known number of each final hand.
    EXPECT_EQ(finals[RoyalFlush], 4);
    // Ten runs in four suits make 40, less the 4 royal flushes.
    EXPECT_EQ(finals[StraightFlush], 36);
    EXPECT_EQ(finals[Quads], 624);
    EXPECT_EQ(finals[FullHouse], 3744);
    EXPECT_EQ(finals[Flush], 5108);
    EXPECT_EQ(finals[Straight], 10200);
    EXPECT_EQ(finals[Trips], 54912);
    EXPECT_EQ(finals[TwoPair], 123552);
    // Each pair rank gives 6 * 220 * 64 = 84480 hands, and five ranks count, ten to ace.
    EXPECT_EQ(finals[PairTensUp], 5 * 84480);
    EXPECT_EQ(finals[Lose], 2598960 - 4 - 36 - 624 - 3744 - 5108 - 10200 - 54912 - 123552 - 5 * 84480);
}

TEST(HandEvaluationTest, everyArrangementOfSampleHandsGivesTheSameAnswers)
{
    std::mt19937 pick(777);
    std::vector<int> deck(52);
    for (int i = 0; i < 52; ++i)
        deck[std::size_t(i)] = i;
    for (int sample = 0; sample < 2000; ++sample) {
        std::shuffle(deck.begin(), deck.end(), pick);
        Hand h = {CardOf(deck[0]), CardOf(deck[1]), CardOf(deck[2]), CardOf(deck[3]), CardOf(deck[4])};
        const Truth truth = CountedTruth(h);
        std::array<int, 5> order = {0, 1, 2, 3, 4};
        const Hand original = h;
        // Permutes indexes rather than cards, starting from sorted order, so next_permutation
        // passes through all 120 arrangements before it returns false.
        do {
            for (std::size_t i = 0; i < 5; ++i)
                h[i] = original[std::size_t(order[i])];
            ExpectSame(h, truth);
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

} // namespace
