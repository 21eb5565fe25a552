#pragma once

#include "odds/pay_table.h"

#include <array>
#include <cstdint>
#include <vector>

namespace odds {

// Seen cards that share every expectation: the same ranks, and whether they
// are all of one suit. Only that matters to the final hand, because a flush
// needs all five cards of one suit and the predicates otherwise look at
// ranks alone; so the 22,100 three-card sets fall into 741 classes and the
// 270,725 four-card sets into 2,535.
struct SeenClass {
    std::array<int, 4> ranks{}; // ascending rank ordinals (rTwo = 0 .. rAce = 12); the first `size`
    int size = 0;               // 3 or 4 cards
    bool suited = false;
    std::int64_t sets = 0; // how many card sets of the deck are in the class
    // Over the unordered completions to five cards (1,176 or 48): how many
    // end on each line, and the sum of what one bet wins on them.
    LineCounts lines{};
    std::int64_t sum = 0;
    bool Rides() const { return sum > 0; }
};

struct Evaluation {
    TableFigures figures;
    std::vector<SeenClass> threeCards;
    std::vector<SeenClass> fourCards;
};

// The exact figures of a pay table, from the classes above and a table of
// the pay line of every five ranks (built with rules::Classify, so the game's
// own predicates decide every hand).
Evaluation Evaluate(const PayTable& pays);

} // namespace odds
