/*
 * Turns typed card names into cards and works out what a hand is worth on average. ParseSeenCards
 * checks the count, parses each name with ParseCard and rejects duplicates. Advise then deals
 * every possible completion from the rest of the deck and averages the pay-outs exactly, as a
 * fraction.
 */
#include "odds/advice.h"

#include <algorithm>
#include <cctype>

namespace odds {
namespace {

constexpr int kDeck = 52;

// Numbers the deck suit by suit, with the two as rank 0 and the ace as 12. Index 17 is 1 * 13 + 4:
// the six of the suit with value 1. IndexOf is the inverse.
rules::Card CardOfIndex(int index)
{
    return {FCardRankSet(index % 13), FCardSuitSet(index / 13)};
}
int IndexOf(const rules::Card& card)
{
    return int(card.suit) * 13 + int(card.rank);
}

} // namespace

std::optional<rules::Card> ParseCard(std::string_view name)
{
    std::string upper;
    for (const char c : name)
        upper += char(std::toupper(static_cast<unsigned char>(c)));
    if (upper.size() < 2 || upper.size() > 3) return std::nullopt;
    // The suit is the last character and the rank all before it, so "10h" gives "10" and 'H'. The
    // length check above keeps the rank from being empty.
    const std::string rank = upper.substr(0, upper.size() - 1);
    const char suit = upper.back();
    static const char* const kRanks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    std::optional<FCardRankSet> r;
    for (int i = 0; i < 13; ++i)
        if (rank == kRanks[i]) r = FCardRankSet(i);
    if (rank == "T") r = rTen;
    std::optional<FCardSuitSet> s;
    switch (suit) {
    case 'C':
        s = sClubs;
        break;
    case 'H':
        s = sHearts;
        break;
    case 'S':
        s = sSpades;
        break;
    case 'D':
        s = sDiamonds;
        break;
    default:
        break;
    }
    if (!r || !s) return std::nullopt;
    return rules::Card{*r, *s};
}

// Sets `error` only when it returns nothing.
std::optional<std::vector<rules::Card>> ParseSeenCards(const std::vector<std::string>& names, std::string& error)
{
    if (names.size() != 3 && names.size() != 4) {
        error = "advise needs three or four cards, got " + std::to_string(names.size());
        return std::nullopt;
    }
    std::vector<rules::Card> cards;
    for (const std::string& name : names) {
        const auto card = ParseCard(name);
        if (!card) {
            error = "'" + name +
                    "' is not a card (a rank A, 2-10, T, J, Q or K and a suit C, D, H or S, such as AS or 10H)";
            return std::nullopt;
        }
        for (const rules::Card& other : cards)
            if (IndexOf(other) == IndexOf(*card)) {
                error = "'" + name + "' is named twice; one deck holds each card once";
                return std::nullopt;
            }
        cards.push_back(*card);
    }
    return cards;
}

// Expects three or four different cards, as ParseSeenCards returns them; the first three are the
// player's.
Advice Advise(const std::vector<rules::Card>& seen, const PayTable& pays)
{
    bool used[kDeck] = {};
    for (const rules::Card& card : seen)
        used[IndexOf(card)] = true;
    std::int64_t sum = 0, completions = 0;
    // The hand in table order: the fifth card, the fourth, the player's three.
    rules::Hand cards{};
    const auto settle = [&](const rules::Card& fourth, const rules::Card& fifth) {
        cards[0] = fifth;
        cards[1] = fourth;
        for (std::size_t i = 0; i < 3; ++i)
            cards[2 + i] = seen[i];
        sum += Payout(pays, rules::Classify(cards));
        ++completions;
    };
    if (seen.size() == 4) {
        for (int fifth = 0; fifth < kDeck; ++fifth)
            if (!used[fifth]) settle(seen[3], CardOfIndex(fifth));
    } else {
        for (int fourth = 0; fourth < kDeck; ++fourth)
            for (int fifth = fourth + 1; fifth < kDeck; ++fifth)
                if (!used[fourth] && !used[fifth]) settle(CardOfIndex(fourth), CardOfIndex(fifth));
    }
    // A sum of exactly zero gives false.
    return {sum > 0, Fraction::Of(sum, completions), completions};
}

} // namespace odds
