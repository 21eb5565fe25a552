#pragma once

#include "rules/deck.h"

#include <QString>

#include <cstdint>

// The table's variables, one set for the whole run, held beside the main
// window rather than in it.

// A new game: the cash the player starts with and the per-bet wager.
constexpr std::int32_t kStartingCash = 100;
constexpr std::int32_t kStartingWager = 5;

// "$5": a per-bet wager as the three wager labels show it.
QString WagerCaption(std::int32_t wager);

extern rules::DeckArray Deck;
extern std::int32_t Cash;       // the player's money in whole dollars
extern std::int32_t Stake;      // the per-bet wager between hands, the dollars in play during one
extern std::int32_t LastPayOff; // what the latest winning hand paid
