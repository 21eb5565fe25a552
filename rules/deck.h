#pragma once

#include "platform/one_based_array.h"

#include <array>
#include <concepts>
#include <utility>

namespace rules {

// The 52 card numbers in dealing order, indexed 1..52 as the table names
// them; always a permutation.
using DeckArray = platform::OneBasedArray<52>;

// A source of whole numbers drawn uniformly from 0 .. bound - 1.
template <class Generator>
concept DrawsBelow = requires(Generator& generator, int bound) {
    { generator.Random(bound) } -> std::convertible_to<int>;
};

// 100 passes, 5,200 draws a deal: far more than a fair shuffle needs, and
// deliberate. The draws are part of the deal: one seed deals the same hands
// draw for draw, and the pinned deals of fixed seeds in the shuffle and deal
// tests follow these draws exactly. The deck is never refilled, so each deal goes on from
// the order the one before left; with one pass that order would show
// through (the fairness test catches a shuffle cut to one pass).
constexpr int kShufflePasses = 100;

// kShufflePasses passes over the deck; in each, every entry i = 1..52 in
// turn is exchanged with entry r + 1, r drawn from 0..51 (when that is i
// itself the entry stays). The deck is permuted from the order it has, never
// refilled.
template <DrawsBelow Generator> void Shuffle(Generator& random, DeckArray& deck)
{
    for (int pass = 0; pass < kShufflePasses; ++pass) {
        for (int i = 1; i <= DeckArray::kSize; ++i) {
            const int j = int(random.Random(DeckArray::kSize)) + 1;
            std::swap(deck[i], deck[j]);
        }
    }
}

// The deck entries that make the five cards of a hand, in table order
// Card1 .. Card5: the dealer's two from the back (Card1 is the fifth card
// turned, Card2 the fourth), the player's three from the front.
constexpr std::array<int, 5> kDealtEntries = {52, 51, 1, 2, 3};

} // namespace rules
