#pragma once

#include "rules/hand_evaluation.h"

#include <array>
#include <cstddef>

namespace rules {

// The pay lines, numbered as the pay table's Pay1 .. Pay9.
constexpr int kPayLines = 9;
// What Classify gives a hand that no line pays.
constexpr int kNoPayLine = 0;

// One line of the pay table.
struct PayLine {
    int number;                       // 1 .. kPayLines: Pay1 .. Pay9, the Pay-Off Table's rows top to bottom
    bool (*holds)(const Hand& cards); // the predicate that recognises the line's hand
    const char* name;                 // the hand as the Pay-Off Table names it
};

// Best hand first, the order in which a finished hand's line is found:
// several predicates also hold for better hands (two pair for a full house,
// a straight for a straight flush), so each is asked only once every better
// line has failed.
inline constexpr std::array<PayLine, kPayLines> kPayLinesBestFirst = {{
    {9, IsRoyalFlush, "Royal Flush"},
    {8, IsStraightFlush, "Straight Flush"},
    {7, IsFourOfAKind, "Four of a Kind"},
    {6, IsFullHouse, "Full House"},
    {5, IsFlush, "Flush"},
    {4, IsStraight, "Straight"},
    {3, IsThreeOfAKind, "Three of a Kind"},
    {2, IsTwoPair, "Two Pair"},
    {1, IsPairOfTensOrBetter, "Pair of Tens or Higher"},
}};

// The line numbered `number`, 1 .. kPayLines.
constexpr const PayLine& PayLineNumbered(int number)
{
    return kPayLinesBestFirst.at(std::size_t(kPayLines - number));
}

// PayLineNumbered relies on the lines running from kPayLines down to 1.
static_assert([] {
    for (int number = 1; number <= kPayLines; ++number)
        if (PayLineNumbered(number).number != number) return false;
    return true;
}());

// The line a finished hand is paid on, the first of kPayLinesBestFirst that
// holds, or kNoPayLine for a losing hand.
int Classify(const Hand& cards);

} // namespace rules
