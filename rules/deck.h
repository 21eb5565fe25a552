#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <utility>

// The 52 card numbers in dealing order, indexed 1..52; always a permutation.
class DeckArray {
public:
    static constexpr int kSize = 52;
    std::int32_t& operator[](int index) { return cards_.at(std::size_t(index - 1)); }
    std::int32_t operator[](int index) const { return cards_.at(std::size_t(index - 1)); }

private:
    std::array<std::int32_t, kSize> cards_{};
};

namespace rules {

// A source of whole numbers drawn uniformly from 0 .. bound - 1.
template <class Generator>
concept DrawsBelow = requires(Generator& generator, int bound)
{
    {
        generator.Random(bound)
        } -> std::convertible_to<int>;
};

constexpr int kShufflePasses = 100;

// 100 passes over the deck; in each, every entry i = 1..52 in turn is
// exchanged with entry r + 1, r drawn from 0..51 (when that is i itself the
// entry stays). The deck is permuted from the order it has, never refilled.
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
