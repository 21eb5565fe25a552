#pragma once

#include "rules/pay_lines.h"

#include <array>
#include <cstdint>

namespace odds {

// The ratios of Pay1 .. Pay9, as the settlement reads them.
using PayTable = std::array<std::int32_t, rules::kPayLines>;

// What one bet left on the table wins on a hand of this line, in units of
// the bet: the line's ratio on a paying hand (zero and negative ratios
// included), minus the bet on any other hand.
constexpr std::int64_t Payout(const PayTable& pays, int line)
{
    return line == rules::kNoPayLine ? -1 : std::int64_t(pays[std::size_t(line - 1)]);
}

// The hand of a pay line as the Pay-Off Table names it, or "Any other hand"
// for kNoPayLine.
constexpr const char* LineName(int line)
{
    return line == rules::kNoPayLine ? "Any other hand" : rules::PayLineNumbered(line).name;
}

// The orders of the cards seen before each decision and after the last.
constexpr std::int64_t kThreeCardSets = 22'100;   // C(52, 3)
constexpr std::int64_t kFourCardSets = 270'725;   // C(52, 4)
constexpr std::int64_t kFiveCardSets = 2'598'960; // C(52, 5)
// The deals as the player meets them: three cards as a set, then the fourth
// and the fifth card in order. All of them are equally likely.
constexpr std::int64_t kOrderedDeals = kThreeCardSets * 49 * 48;

// The final hands, index = pay line, kNoPayLine for a losing hand.
using LineCounts = std::array<std::int64_t, rules::kPayLines + 1>;

// Everything about one pay table under best play: a bet is pulled back
// exactly when riding has a negative or zero expectation given the
// cards seen. Bet 3 always rides.
struct TableFigures {
    // The expected result of a hand, in units of one bet, over kOrderedDeals.
    std::int64_t returnNumerator = 0;
    std::int64_t bet1Rides = 0; // of the 22,100 three-card sets
    std::int64_t bet2Rides = 0; // of the 270,725 four-card sets
    // Deals (of kOrderedDeals) by final hand, and by final hand and the number
    // of bets riding on it (index 0 for one bet .. 2 for three).
    LineCounts finalHands{};
    std::array<LineCounts, 3> finalHandsByBets{};
    friend bool operator==(const TableFigures&, const TableFigures&) = default;
};

} // namespace odds
