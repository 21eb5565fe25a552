#pragma once

#include "cards/card_types.h"

#include <array>

// The nine questions that classify a five-card hand, as plain functions of
// the cards' (rank, suit) pairs in table positions 1..5. Each compares fixed
// groups of positions, so the same five cards give the same answers in any
// arrangement. Several also hold for better hands; the settlement asks the
// best hand first.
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

// The pay lines, numbered as the pay table's Pay1 .. Pay9: line 1 is a pair
// of tens or better, 2 two pair, 3 three of a kind, 4 a straight, 5 a flush,
// 6 a full house, 7 four of a kind, 8 a straight flush, 9 a royal flush.
constexpr int kPayLines = 9;
constexpr int kNoPayLine = 0;
// The line a finished hand is paid on, asking the predicates best hand first
// as the settlement does, or kNoPayLine for a losing hand.
int Classify(const Hand& cards);

} // namespace rules
