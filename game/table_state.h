#pragma once

#include "one_based_array.h"

#include <cstdint>

// The table's variables, one set for the whole run, held beside the main
// window rather than in it.

// The 52 card numbers in dealing order, indexed 1..52; always a permutation.
using DeckArray = platform::OneBasedArray<52>;

extern DeckArray Deck;
extern std::int32_t Cash;       // the player's money in whole dollars
extern std::int32_t Stake;      // the per-bet wager between hands, the dollars in play during one
extern std::int32_t LastPayOff; // what the latest winning hand paid
