#pragma once

#include "odds/exact_odds.h"

#include <string>
#include <vector>

namespace odds {

// The best play of a pay table in words a player can learn: the kinds of
// three-card (bet 1) and four-card (bet 2) hands on which the bet rides,
// most general first. A kind of which only some hands ride names those
// hands (or the ones that do not) by their ranks. Every line is indented by
// two blanks per level and starts with "- ".
struct StrategyChart {
    std::vector<std::string> bet1;
    std::vector<std::string> bet2;
};

StrategyChart ChartOf(const Evaluation& evaluation);

} // namespace odds
