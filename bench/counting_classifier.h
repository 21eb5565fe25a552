#pragma once

#include "rules/hand_evaluation.h"

namespace bench {

// The nine answers about a hand as bits, in the order of hand_evaluation.h.
enum HandBits : unsigned {
    kPairOfTensOrBetter = 1u << 0,
    kTwoPair = 1u << 1,
    kThreeOfAKind = 1u << 2,
    kStraight = 1u << 3,
    kFlush = 1u << 4,
    kFullHouse = 1u << 5,
    kFourOfAKind = 1u << 6,
    kStraightFlush = 1u << 7,
    kRoyalFlush = 1u << 8,
};

// The game's nine predicates, each asked once.
unsigned ClassifyWithPredicates(const rules::Hand& cards);

// The same nine answers worked out from how many cards there are of each
// rank and each suit, with the predicates' meaning (two pair also holds for
// four of a kind and a full house, three of a kind for them too, ...).
unsigned ClassifyByCounting(const rules::Hand& cards);

} // namespace bench
