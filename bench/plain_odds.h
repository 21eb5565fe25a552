#pragma once

// The figures of a pay table by plain enumeration: every three-card set,
// then every fourth and every fifth card in order, each final hand
// classified. No symmetry, no tables: the baseline that the exact
// computation of odds/ must agree with to the last digit.

#include "odds/pay_table.h"

#include <array>

namespace bench {

// `classify` gives the pay line of a hand in table order (rules::Classify, or
// a stand-in that gives the same answers faster).
template <class Classify> odds::TableFigures PlainFigures(const odds::PayTable& pays, Classify classify)
{
    constexpr int kDeck = 52;
    const auto card = [](int index) { return rules::Card{FCardRankSet(index % 13), FCardSuitSet(index / 13)}; };
    odds::TableFigures figures;
    std::int64_t fourCardRides = 0;
    for (int a = 0; a < kDeck; ++a)
        for (int b = a + 1; b < kDeck; ++b)
            for (int c = b + 1; c < kDeck; ++c) {
                std::int64_t bet1Sum = 0;
                std::array<std::int64_t, kDeck> bet2Sum{};
                std::array<odds::LineCounts, kDeck> lines{};
                rules::Hand cards{rules::Card{}, rules::Card{}, card(a), card(b), card(c)};
                for (int fourth = 0; fourth < kDeck; ++fourth) {
                    if (fourth == a || fourth == b || fourth == c) continue;
                    cards[1] = card(fourth);
                    for (int fifth = 0; fifth < kDeck; ++fifth) {
                        if (fifth == a || fifth == b || fifth == c || fifth == fourth) continue;
                        cards[0] = card(fifth);
                        const int line = classify(cards);
                        const std::int64_t won = odds::Payout(pays, line);
                        bet1Sum += won;
                        bet2Sum[std::size_t(fourth)] += won;
                        ++lines[std::size_t(fourth)][std::size_t(line)];
                    }
                }
                const bool bet1 = bet1Sum > 0;
                figures.bet1Rides += bet1;
                figures.returnNumerator += bet1Sum * (bet1 ? 2 : 1);
                for (int fourth = 0; fourth < kDeck; ++fourth) {
                    if (fourth == a || fourth == b || fourth == c) continue;
                    const bool bet2 = bet2Sum[std::size_t(fourth)] > 0;
                    fourCardRides += bet2;
                    if (bet2) figures.returnNumerator += bet2Sum[std::size_t(fourth)];
                    for (std::size_t line = 0; line < lines[0].size(); ++line) {
                        figures.finalHandsByBets[std::size_t(bet1 + bet2)][line] += lines[std::size_t(fourth)][line];
                        figures.finalHands[line] += lines[std::size_t(fourth)][line];
                    }
                }
            }
    // Each four-card set was seen once for each of its cards as the fourth.
    figures.bet2Rides = fourCardRides / 4;
    return figures;
}

} // namespace bench
