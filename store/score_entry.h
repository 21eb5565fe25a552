#pragma once

#include "platform/one_based_array.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace store {

// One high-score place as stored: the name, " {{", the dollars, "}}".
struct ScoreEntryParts {
    QString name;        // everything before the first "{{" (keeps its blank)
    QString dollarsText; // between that "{{" and the first "}}" after it

    // The dollars as a whole number; a text that is not one fails with the
    // conversion's error.
    std::int32_t Dollars() const;
};

// Splits a stored entry as every reader of the store does, the game and the
// tools alike: the name is what stands before the first "{{"; without "{{"
// the name is empty and only the first character is dropped before the
// dollars are looked for.
ScoreEntryParts ParseScoreEntry(const QString& entry);

// The entry for a name and a cash amount. A "{{" inside the name would end
// the name early when read back, so each "{{" becomes "{ {"; every other
// name is kept exactly as given.
QString FormatScoreEntry(const QString& name, std::int32_t cash);

constexpr int kPlaces = 10;

// The dollars of the ten places, best first, indexed 1..10.
using ScoreDollarsArray = platform::OneBasedArray<kPlaces>;

// The place (1..10) that a cash-out of `cash` takes: the first place whose
// amount it beats strictly. 0 when it beats none.
int RankPlace(std::int32_t cash, const ScoreDollarsArray& dollars);
// The same over amounts that `amountAt` gives place by place, best first;
// it is asked for no place below the one the cash takes.
int RankPlace(std::int32_t cash, const std::function<std::int32_t(int place)>& amountAt);

// "1st Place!!!", "2nd Place" ... "10th Place".
QString PlaceCaption(int place);

// The high-score amounts as last loaded; zero until the first load.
extern ScoreDollarsArray ScoreDollars;

} // namespace store
