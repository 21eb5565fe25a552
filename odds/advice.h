#pragma once

#include "odds/fraction.h"
#include "odds/pay_table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace odds {

// A card by its name: the rank ("A", "2" .. "10" or "T", "J", "Q", "K") and
// then the suit ("C", "D", "H", "S"), in either case. Nothing else is a card.
std::optional<rules::Card> ParseCard(std::string_view name);

// Whether to let a bet ride with three (bet 1) or four (bet 2) cards seen.
struct Advice {
    bool ride = false;            // only when riding has a positive expectation
    Fraction expectation;         // what riding wins per unit bet, over every completion
    std::int64_t completions = 0; // 1,176 or 48, all equally likely
};

// Three or four different cards, as ParseSeenCards gives them. Every
// completion is classified with rules::Classify.
Advice Advise(const std::vector<rules::Card>& seen, const PayTable& pays);

// Reads three or four card names; on a mistake, empty with `error` saying
// which name is wrong or repeated.
std::optional<std::vector<rules::Card>> ParseSeenCards(const std::vector<std::string>& names, std::string& error);

} // namespace odds
