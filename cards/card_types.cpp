/*
 * Builds picture resource names and spoken card names from fixed tables, without range checks, so
 * callers test the number first.
 */
#include "cards/card_types.h"

namespace cards {
namespace {
constexpr char kRankLetters[] = "A23456789TJQK";
constexpr char kSuitLetters[] = "CHSD";
// Indexed by FCardRankSet, so the ace comes last; kRankLetters follows the card number within its
// suit, ace first.
const char* const kRankNames[] = {"Two",  "Three", "Four", "Five",  "Six",  "Seven", "Eight",
                                  "Nine", "Ten",   "Jack", "Queen", "King", "Ace"};
const char* const kSuitNames[] = {"Clubs", "Hearts", "Spades", "Diamonds"};
} // namespace

QString FaceResourceName(int number)
{
    // Card 38 gives position 11 and suit 2, hence "QS".
    const int position = (number - 1) % 13;
    const int suit = (number - 1) / 13;
    return QString(QChar::fromLatin1(kRankLetters[position])) + QChar::fromLatin1(kSuitLetters[suit]);
}

QString BackResourceName(int design)
{
    return QStringLiteral("BACK%1").arg(design);
}

QString CardDisplayName(int number)
{
    return QStringLiteral("%1 of %2")
        .arg(QLatin1StringView(kRankNames[RankOf(number)]), QLatin1StringView(kSuitNames[SuitOf(number)]));
}

} // namespace cards
