#include "rules/hand_evaluation.h"

namespace rules {
namespace {

// Positions are 1-based, as on the table (Card1 .. Card5).
struct Pair {
    int i, j;
};
struct Triple {
    int i, j, k;
};

constexpr Pair kPairs[10] = {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 3}, {2, 4}, {2, 5}, {3, 4}, {3, 5}, {4, 5}};
constexpr Triple kTriples[10] = {{1, 2, 3}, {1, 2, 4}, {1, 2, 5}, {1, 3, 4}, {1, 3, 5},
                                 {1, 4, 5}, {2, 3, 4}, {2, 3, 5}, {2, 4, 5}, {3, 4, 5}};
// What each triple leaves over, in the same order.
constexpr Pair kRemainders[10] = {{4, 5}, {3, 5}, {3, 4}, {2, 5}, {2, 4}, {2, 3}, {1, 5}, {1, 4}, {1, 3}, {1, 2}};
// The five ways to leave one card out, (2, 3, 4, 5) third rather than last.
// Nothing relies on the order, since any one group holding is enough; the
// answer relies on all five being there, which the tests of every
// arrangement of the same five cards show.
constexpr int kFours[5][4] = {{1, 2, 3, 4}, {1, 2, 3, 5}, {2, 3, 4, 5}, {1, 2, 4, 5}, {1, 3, 4, 5}};

FCardRankSet Rank(const Hand& cards, int position)
{
    return cards[std::size_t(position - 1)].rank;
}
FCardSuitSet Suit(const Hand& cards, int position)
{
    return cards[std::size_t(position - 1)].suit;
}

} // namespace

bool IsPairOfTensOrBetter(const Hand& cards)
{
    for (const FCardRankSet r : {rTen, rJack, rQueen, rKing, rAce})
        for (const Pair& p : kPairs)
            if (Rank(cards, p.i) == Rank(cards, p.j) && Rank(cards, p.i) == r) return true;
    return false;
}

bool IsTwoPair(const Hand& cards)
{
    for (const Pair& p : kPairs) {
        if (Rank(cards, p.i) != Rank(cards, p.j)) continue;
        int other[3];
        int n = 0;
        for (int position = 1; position <= 5; ++position)
            if (position != p.i && position != p.j) other[n++] = position;
        // The rank of this pair is never compared with the other pair's, so
        // four of a kind and a full house count as two pair too.
        if (Rank(cards, other[0]) == Rank(cards, other[1]) || Rank(cards, other[0]) == Rank(cards, other[2]) ||
            Rank(cards, other[1]) == Rank(cards, other[2]))
            return true;
    }
    return false;
}

bool IsThreeOfAKind(const Hand& cards)
{
    for (const Triple& t : kTriples)
        if (Rank(cards, t.i) == Rank(cards, t.j) && Rank(cards, t.j) == Rank(cards, t.k)) return true;
    return false;
}

bool IsFullHouse(const Hand& cards)
{
    for (int split = 0; split < 10; ++split) {
        const Triple& t = kTriples[split];
        const Pair& rest = kRemainders[split];
        if (Rank(cards, t.i) == Rank(cards, t.j) && Rank(cards, t.j) == Rank(cards, t.k) &&
            Rank(cards, rest.i) == Rank(cards, rest.j))
            return true;
    }
    return false;
}

bool IsFourOfAKind(const Hand& cards)
{
    for (const auto& four : kFours)
        if (Rank(cards, four[0]) == Rank(cards, four[1]) && Rank(cards, four[1]) == Rank(cards, four[2]) &&
            Rank(cards, four[2]) == Rank(cards, four[3]))
            return true;
    return false;
}

bool IsStraight(const Hand& cards)
{
    int v[5];
    for (int i = 0; i < 5; ++i)
        v[i] = cards::RankPosition(cards[std::size_t(i)].rank); // ace low: 1
    // A simple exchange sort, ascending.
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j)
            if (v[j] < v[i]) std::swap(v[i], v[j]);
    if (v[1] == v[0] + 1 && v[2] == v[1] + 1 && v[3] == v[2] + 1 && v[4] == v[3] + 1) return true;
    // Ten to ace, the ace counting high.
    return v[0] == 1 && v[1] == 10 && v[2] == 11 && v[3] == 12 && v[4] == 13;
}

bool IsFlush(const Hand& cards)
{
    return Suit(cards, 1) == Suit(cards, 2) && Suit(cards, 3) == Suit(cards, 2) && Suit(cards, 4) == Suit(cards, 3) &&
           Suit(cards, 5) == Suit(cards, 4);
}

bool IsStraightFlush(const Hand& cards)
{
    return IsStraight(cards) && IsFlush(cards);
}

bool IsRoyalFlush(const Hand& cards)
{
    if (!IsFlush(cards)) return false;
    bool ten = false, jack = false, queen = false, king = false, ace = false;
    for (const Card& card : cards) {
        switch (card.rank) {
        case rTen:
            ten = true;
            break;
        case rJack:
            jack = true;
            break;
        case rQueen:
            queen = true;
            break;
        case rKing:
            king = true;
            break;
        case rAce:
            ace = true;
            break;
        default:
            break;
        }
    }
    return ten && jack && queen && king && ace;
}

} // namespace rules
