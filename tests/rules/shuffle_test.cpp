// The shuffle as a plain function of a generator and a deck.
#include "rules/deck.h"

#include "platform/random.h"

#include <gtest/gtest.h>

namespace {

rules::DeckArray InOrder()
{
    rules::DeckArray deck;
    for (int i = 1; i <= rules::DeckArray::kSize; ++i)
        deck[i] = i;
    return deck;
}

std::vector<int> Entries(const rules::DeckArray& deck)
{
    std::vector<int> entries;
    for (int i = 1; i <= rules::DeckArray::kSize; ++i)
        entries.push_back(deck[i]);
    return entries;
}

// Draws r = i - 1 at the i-th step of every pass, so that each exchange is
// of an entry with itself; counts the draws and checks their bound.
struct SelfExchanges {
    int draws = 0;
    int wrongBounds = 0;
    int Random(int bound)
    {
        if (bound != rules::DeckArray::kSize) ++wrongBounds;
        return draws++ % rules::DeckArray::kSize;
    }
};

TEST(ShuffleTest, aDrawOfTheEntryItselfLeavesItInPlaceAndEveryPassDrawsOncePerEntry)
{
    SelfExchanges random;
    rules::DeckArray deck = InOrder();
    rules::Shuffle(random, deck);
    EXPECT_EQ(random.draws, 100 * 52);
    EXPECT_EQ(random.wrongBounds, 0);
    EXPECT_EQ(Entries(deck), Entries(InOrder()));
}

// The deal of seed 1 from a deck in order, through the game's own generator
// (64-bit Mersenne Twister, libstdc++'s uniform draw): a change to the
// shuffle, the generator or the draw shows here as a different deck.
TEST(ShuffleTest, aFixedSeedDealsThePinnedDeck)
{
    platform::RandomGenerator random;
    random.Seed(1);
    rules::DeckArray deck = InOrder();
    rules::Shuffle(random, deck);
    const std::vector<int> first = {28, 39, 47, 34, 40, 16, 2,  9,  29, 12, 42, 33, 7,  50, 5,  44, 24, 35,
                                    3,  18, 46, 36, 19, 27, 17, 26, 30, 38, 4,  51, 49, 6,  10, 21, 52, 32,
                                    8,  22, 14, 1,  11, 48, 13, 15, 20, 23, 41, 37, 45, 31, 43, 25};
    EXPECT_EQ(Entries(deck), first);
    // The next shuffle goes on from the order this one left.
    rules::Shuffle(random, deck);
    std::vector<int> dealt;
    for (const int entry : rules::kDealtEntries)
        dealt.push_back(deck[entry]);
    EXPECT_EQ(dealt, (std::vector<int>{12, 34, 5, 32, 9}));
}

} // namespace
