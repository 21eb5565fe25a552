#pragma once

#include "cards/card_types.h"

#include <array>

// The nine questions that classify a five-card hand, as plain functions of
// the cards' (rank, suit) pairs in table positions 1..5. Each compares fixed
// groups of positions, so the same five cards give the same answers in any
// arrangement. Several also hold for better hands; the pay lines
// (rules/pay_lines.h) ask them best hand first.
namespace rules {

struct Card {
    FCardRankSet rank;
    FCardSuitSet suit;
};
using Hand = std::array<Card, 5>;

bool IsPairOfTensOrBetter(const Hand& cards);
bool IsTwoPair(const Hand& cards);
bool IsThreeOfAKind(const Hand& cards);
bool IsStraight(const Hand& cards);
bool IsFlush(const Hand& cards);
bool IsFullHouse(const Hand& cards);
bool IsFourOfAKind(const Hand& cards);
bool IsStraightFlush(const Hand& cards);
bool IsRoyalFlush(const Hand& cards);

} // namespace rules
