// libFuzzer target: StrToInt on any text either throws EConvertError with its
// message or returns the number the text spells, checked against a plain
// reading of the format: blanks, then a sign and decimal digits, or "$" and
// one to eight hexadecimal digits.
#include "fuzz/fuzz_text.h"

#include "platform/conversion.h"
#include "platform/exceptions.h"

#include <cstdlib>
#include <limits>
#include <optional>

namespace {

std::optional<std::int32_t> Expected(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    const QString rest = text.mid(i);
    if (rest.startsWith(u'$')) {
        const QString digits = rest.mid(1);
        if (digits.isEmpty() || digits.size() > 8) return std::nullopt;
        for (const QChar c : digits)
            if (!QStringLiteral("0123456789abcdefABCDEF").contains(c)) return std::nullopt;
        bool ok = false;
        const std::uint32_t bits = digits.toUInt(&ok, 16);
        if (!ok) std::abort();
        return std::int32_t(bits);
    }
    QString digits = rest;
    bool negative = false;
    if (digits.startsWith(u'+') || digits.startsWith(u'-')) {
        negative = digits.startsWith(u'-');
        digits.remove(0, 1);
    }
    if (digits.isEmpty()) return std::nullopt;
    std::int64_t value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > std::int64_t{1} << 32) return std::nullopt; // far out of range; stop before it overflows
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = fuzz::TextFromBytes(data, size);
    const std::optional<std::int32_t> expected = Expected(text);
    std::optional<std::int32_t> got;
    try {
        got = platform::StrToInt(text);
    } catch (const platform::EConvertError& error) {
        if (error.Message() != QStringLiteral("'%1' is not a valid integer value").arg(text)) std::abort();
    }
    if (got != expected) std::abort();
    // What IntToStr writes reads back as the same number.
    if (got && platform::StrToInt(platform::IntToStr(*got)) != *got) std::abort();
    return 0;
}
