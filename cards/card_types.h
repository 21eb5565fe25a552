#pragma once

#include <QString>

#include <cstdint>

// What a card number means: suits in blocks of thirteen (clubs, hearts,
// spades, diamonds), each running ace, two ... king. These are plain values
// and functions; the card control and the game's rules share them.

enum FCardSuitSet : std::uint8_t { sClubs = 0, sHearts = 1, sSpades = 2, sDiamonds = 3 };

enum FCardRankSet : std::uint8_t {
    rTwo = 0,
    rThree = 1,
    rFour = 2,
    rFive = 3,
    rSix = 4,
    rSeven = 5,
    rEight = 6,
    rNine = 7,
    rTen = 8,
    rJack = 9,
    rQueen = 10,
    rKing = 11,
    rAce = 12
};

enum FCardSideSet : std::uint8_t { sFront = 0, sBack = 1 };

// A card number, 1..52 when it names a card.
using FCardNumberSet = std::uint8_t;
// A back design, 1..10 when it names one.
using FDesignsAvailableSet = std::uint8_t;

namespace cards {

constexpr int kCardCount = 52;
constexpr int kDesignCount = 10;

constexpr bool IsCardNumber(int number)
{
    return number >= 1 && number <= kCardCount;
}
constexpr bool IsDesign(int design)
{
    return design >= 1 && design <= kDesignCount;
}

// The rank's place within its suit's block: 1 for the ace, ordinal + 2 for
// the others.
constexpr int RankPosition(FCardRankSet rank)
{
    return rank == rAce ? 1 : int(rank) + 2;
}
constexpr int SuitBase(FCardSuitSet suit)
{
    return 13 * int(suit);
}

constexpr int CardNumberOf(FCardSuitSet suit, FCardRankSet rank)
{
    return SuitBase(suit) + RankPosition(rank);
}

// Only for card numbers 1..52.
constexpr FCardSuitSet SuitOf(int number)
{
    return FCardSuitSet((number - 1) / 13);
}
constexpr FCardRankSet RankOf(int number)
{
    const int position = (number - 1) % 13 + 1;
    return position == 1 ? rAce : FCardRankSet(position - 2);
}

// "AC", "TH", "KD" ...: the rank letter, then the suit letter.
QString FaceResourceName(int number);
// "BACK1" ... "BACK10".
QString BackResourceName(int design);
// "Queen of Spades", for the screen reader.
QString CardDisplayName(int number);

} // namespace cards
