#pragma once

#include <QString>

#include <cstdint>

namespace platform {

// Converts a text to a signed 32-bit number: leading blanks are skipped, then
// an optional sign and decimal digits running to the end, or "$" and one to
// eight hexadecimal digits taken as 32 bits. Anything else throws
// EConvertError with "'<text>' is not a valid integer value".
std::int32_t StrToInt(const QString& text);

// Decimal, with a leading "-" when negative and no leading zeros.
QString IntToStr(std::int64_t value);

// Whole-number arithmetic for money: results beyond the 32-bit range stick
// at its bounds instead of wrapping.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b);
std::int32_t SaturatingSub(std::int32_t a, std::int32_t b);
std::int32_t SaturatingMul(std::int32_t a, std::int32_t b);

} // namespace platform
