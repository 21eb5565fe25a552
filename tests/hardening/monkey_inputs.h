#pragma once

#include <QString>

#include <random>

namespace hardening {

using Random = std::mt19937_64;

// A whole number drawn uniformly from lo .. hi.
int Between(Random& random, int lo, int hi);
// True with the given chance in percent.
bool Chance(Random& random, int percent);

// A player's name of 0..maxLength UTF-16 units: letters, blanks, braces
// ("{{", "}}", lone "{"), accents, combining marks, right-to-left and
// zero-width characters, control characters, emoji and other characters
// beyond the BMP, but never NUL and never a lone surrogate. May end at
// maxLength in the middle of nothing: the text is cut by whole characters.
QString RandomName(Random& random, int maxLength);

// What a player might leave in a Pay-Off edit: mostly small numbers, then
// bounds of the 32-bit range, hexadecimal, and texts that are no number.
QString RandomPayText(Random& random);

// A few keys' worth of typing for an edit.
QString RandomTyping(Random& random);

} // namespace hardening
