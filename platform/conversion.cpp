/*
 * Turns text into 32-bit numbers and numbers into text, and does arithmetic that stops at the
 * 32-bit bounds. StrToInt walks the text once with a single index and leaves through Fail, which
 * throws, at the first thing that does not fit. The saturating functions compute in 64 bits, where
 * no sum, difference or product of two 32-bit values can overflow, and narrow the result through
 * Clamp.
 */
#include "platform/conversion.h"

#include "platform/exceptions.h"

#include <limits>

namespace platform {
namespace {

[[noreturn]] void Fail(const QString& text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

std::int32_t Clamp(std::int64_t v)
{
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v < lo ? lo : (v > hi ? hi : v));
}

} // namespace

std::int32_t StrToInt(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    if (i == n) Fail(text);

    if (text[i] == u'$') {
        ++i;
        const qsizetype digits = n - i;
        // Eight digits fill the 32 bits; a ninth would push the first one out of value.
        if (digits < 1 || digits > 8) Fail(text);
        std::uint32_t value = 0;
        for (; i < n; ++i) {
            const int d = HexDigit(text[i]);
            if (d < 0) Fail(text);
            value = value * 16u + static_cast<std::uint32_t>(d);
        }
        // The 32 bits are taken as they are, so "$FFFFFFFF" gives -1.
        return static_cast<std::int32_t>(value);
    }

    bool negative = false;
    if (text[i] == u'+' || text[i] == u'-') {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == n) Fail(text);
    std::int64_t value = 0;
    for (; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u < '0' || u > '9') Fail(text);
        value = value * 10 + (u - '0');
        // One above the maximum passes here, as the sign is applied only afterwards: 2147483648 is
        // good after "-" and refused below without it. Testing at each digit also keeps a long
        // text from overflowing value.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) Fail(text);
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) Fail(text);
    return static_cast<std::int32_t>(value);
}

QString IntToStr(std::int64_t value)
{
    return QString::number(value);
}

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b)
{
    return Clamp(std::int64_t{a} + b);
}

std::int32_t SaturatingSub(std::int32_t a, std::int32_t b)
{
    return Clamp(std::int64_t{a} - b);
}

std::int32_t SaturatingMul(std::int32_t a, std::int32_t b)
{
    return Clamp(std::int64_t{a} * b);
}

} // namespace platform
