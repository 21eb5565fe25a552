/*
 * Turns a five-card hand into a mask of answers in two independent ways, one by asking the rules
 * predicates and one from a single tally of ranks and suits, so the two masks can be compared bit
 * for bit.
 */
#include "bench/counting_classifier.h"

#include <bit>

namespace bench {

unsigned ClassifyWithPredicates(const rules::Hand& cards)
{
    unsigned bits = 0;
    if (rules::IsPairOfTensOrBetter(cards)) bits |= kPairOfTensOrBetter;
    if (rules::IsTwoPair(cards)) bits |= kTwoPair;
    if (rules::IsThreeOfAKind(cards)) bits |= kThreeOfAKind;
    if (rules::IsStraight(cards)) bits |= kStraight;
    if (rules::IsFlush(cards)) bits |= kFlush;
    if (rules::IsFullHouse(cards)) bits |= kFullHouse;
    if (rules::IsFourOfAKind(cards)) bits |= kFourOfAKind;
    if (rules::IsStraightFlush(cards)) bits |= kStraightFlush;
    if (rules::IsRoyalFlush(cards)) bits |= kRoyalFlush;
    return bits;
}

unsigned ClassifyByCounting(const rules::Hand& cards)
{
    int rankCount[13] = {};
    int suitCount[4] = {};
    unsigned ranks = 0; // one bit a rank present
    for (const rules::Card& card : cards) {
        ++rankCount[card.rank];
        ++suitCount[card.suit];
        ranks |= 1u << card.rank;
    }
    int pairsOrMore = 0;
    int most = 0;
    bool highPair = false;
    for (int rank = rTwo; rank <= rAce; ++rank) {
        const int n = rankCount[rank];
        if (n >= 2) {
            ++pairsOrMore;
            highPair = highPair || rank >= rTen;
        }
        if (n > most) most = n;
    }
    // Any card's suit would do here, since a flush needs all five to share it.
    const bool flush = suitCount[cards[0].suit] == 5;
    // Five different ranks in a row; the ace also counts low (A 2 3 4 5).
    constexpr unsigned kAceLow = (1u << rAce) | 0xFu;
    // Five to nine gives 0xF8, which is 0x1F shifted up by its three empty low bits.
    const bool straight =
        std::popcount(ranks) == 5 && (ranks == (0x1Fu << std::countr_zero(ranks)) || ranks == kAceLow);
    constexpr unsigned kTenToAce = 0x1Fu << rTen;

    unsigned bits = 0;
    if (highPair) bits |= kPairOfTensOrBetter;
    // 9 9 9 9 K has just one rank counted in pairsOrMore, so four of a kind needs its own test.
    if (pairsOrMore >= 2 || most == 4) bits |= kTwoPair;
    if (most >= 3) bits |= kThreeOfAKind;
    if (straight) bits |= kStraight;
    if (flush) bits |= kFlush;
    // K K K 4 4 gives most 3 and pairsOrMore 2, as the triple counts there too.
    if (most == 3 && pairsOrMore == 2) bits |= kFullHouse;
    if (most == 4) bits |= kFourOfAKind;
    if (straight && flush) bits |= kStraightFlush;
    if (flush && ranks == kTenToAce) bits |= kRoyalFlush;
    return bits;
}

} // namespace bench
