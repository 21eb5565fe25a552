#pragma once

#include "odds/advice.h"
#include "odds/exact_odds.h"

#include <ostream>
#include <string>
#include <vector>

// What pelloway-odds prints: for a table, the figures under best play and
// the strategy chart; for seen cards, the advice. As text for a player or
// as one JSON object for another program.
namespace odds_cli {

struct TableReport {
    odds::PayTable pays{};
    std::string source; // where the pay table came from, for the text
    odds::Evaluation evaluation;
};

void PrintTable(const TableReport& report, std::ostream& out);
void PrintTableJson(const TableReport& report, std::ostream& out);

struct AdviceReport {
    odds::PayTable pays{};
    std::string source;
    std::vector<std::string> cards; // as named on the command line
    odds::Advice advice;
};

void PrintAdvice(const AdviceReport& report, std::ostream& out);
void PrintAdviceJson(const AdviceReport& report, std::ostream& out);

} // namespace odds_cli
