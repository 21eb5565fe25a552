/*
 * Checks text-to-integer conversion from a table, and integer-to-text and saturating arithmetic
 * with fixed assertions. Each table entry becomes a test of its own: its text supplies the test
 * name and the input, and its optional value decides whether the body compares a result or expects
 * an exception with an exact message.
 */
#include "platform/conversion.h"
#include "platform/exceptions.h"

#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

using platform::EConvertError;
using platform::StrToInt;

namespace {

struct Case {
    const char* text;
    std::optional<std::int32_t> value; // nothing: the conversion fails
};

// GoogleTest finds this overload through the namespace of Case, so it must stay beside the struct;
// failures then show the text and expected result readably.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << '\'' << c.text << "' -> ";
    if (c.value)
        *out << *c.value;
    else
        *out << "error";
}

// The text as a test name: letters and digits stay, every other character
// becomes a word ("$fF" is "text_Dollar_fF", "" is "text_Empty"). The prefix
// keeps "0" from reading as a case's index.
std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name;
    // True while the last character was a letter or digit, so runs stay together and an underscore
    // appears only between words: "1.5" becomes "text_1_Dot_5".
    bool inWord = false;
    auto word = [&](const std::string& w) {
        if (!name.empty()) name += '_';
        name += w;
        inWord = false;
    };
    for (const char* p = info.param.text; *p; ++p) {
        // A plain char may be negative for bytes of 0x80 and up, which std::isalnum does not
        // accept and which would break the hex lookup below.
        const unsigned char ch = static_cast<unsigned char>(*p);
        if (std::isalnum(ch) && ch < 0x80) {
            if (!inWord && !name.empty()) name += '_';
            name += char(ch);
            inWord = true;
            continue;
        }
        switch (ch) {
        case ' ':
            word("Blank");
            break;
        case '\t':
            word("Tab");
            break;
        case '$':
            word("Dollar");
            break;
        case '+':
            word("Plus");
            break;
        case '-':
            word("Minus");
            break;
        case '.':
            word("Dot");
            break;
        // Other bytes are spelt in hexadecimal one at a time, so a UTF-8 character of two bytes,
        // D9 A1, gives "xD9_xA1". Test names may hold only ASCII letters, digits and underscores.
        default: {
            static const char hex[] = "0123456789ABCDEF";
            word(std::string("x") + hex[ch >> 4] + hex[ch & 0xF]);
        }
        }
    }
    return "text_" + (name.empty() ? std::string("Empty") : name);
}

class StrToIntTest : public ::testing::TestWithParam<Case> {};

TEST_P(StrToIntTest, convertsOrFailsWithTheExactMessage)
{
    const Case c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    if (c.value) {
        EXPECT_EQ(StrToInt(text), *c.value) << c.text;
    } else {
        try {
            StrToInt(text);
            // FAIL returns from the test body rather than throwing, so the handler below never
            // sees it. An exception of another type escapes and fails the test.
            FAIL() << "no error for '" << c.text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
        }
    }
}

// Hexadecimal is read as a 32-bit pattern, so "$FFFFFFFF" is -1, whereas decimal must fit the
// signed range and 2147483648 fails. A new text must give a name unlike the others, as GoogleTest
// requires; letter case is kept, so "$FFFFFFFF" and "$ffffffff" may both stand here.
INSTANTIATE_TEST_SUITE_P(
    Conversions, StrToIntTest,
    ::testing::Values(
        // signs and plain digits
        Case{"0", 0}, Case{"7", 7}, Case{"+7", 7}, Case{"-7", -7}, Case{"007", 7}, Case{"-0", 0},
        // bounds and one past each
        Case{"2147483647", 2147483647}, Case{"-2147483648", std::numeric_limits<std::int32_t>::min()},
        Case{"2147483648", std::nullopt}, Case{"-2147483649", std::nullopt}, Case{"99999999999999999999", std::nullopt},
        // hexadecimal: "$" and one to eight digits, either case, 32 bits
        Case{"$0", 0}, Case{"$a", 10}, Case{"$FF", 255}, Case{"$fF", 255}, Case{"$7FFFFFFF", 2147483647},
        Case{"$80000000", std::numeric_limits<std::int32_t>::min()}, Case{"$FFFFFFFF", -1}, Case{"$ffffffff", -1},
        Case{"$100000000", std::nullopt}, Case{"$", std::nullopt}, Case{"$G", std::nullopt}, Case{"-$1", std::nullopt},
        Case{"$-1", std::nullopt},
        // blanks: leading ones are skipped, trailing ones are not
        Case{"  42", 42}, Case{"   -3", -3}, Case{" $10", 16}, Case{"42 ", std::nullopt}, Case{"4 2", std::nullopt},
        Case{"- 4", std::nullopt},
        // anything else
        Case{"", std::nullopt}, Case{" ", std::nullopt}, Case{"+", std::nullopt}, Case{"-", std::nullopt},
        Case{"1.5", std::nullopt}, Case{"abc", std::nullopt}, Case{"0x10", std::nullopt}, Case{"\t5", std::nullopt},
        Case{"١٢", std::nullopt}),
    CaseName);

TEST(IntToStrTest, writesDecimalWithMinusAndNoLeadingZeros)
{
    EXPECT_EQ(platform::IntToStr(0), QStringLiteral("0"));
    EXPECT_EQ(platform::IntToStr(3000), QStringLiteral("3000"));
    EXPECT_EQ(platform::IntToStr(-5), QStringLiteral("-5"));
    // The minimum has no positive counterpart in 32 bits, so negating it before writing the digits
    // would overflow.
    EXPECT_EQ(platform::IntToStr(std::numeric_limits<std::int32_t>::min()), QStringLiteral("-2147483648"));
}

TEST(SaturatingTest, moneyStopsAtThe32BitBoundsInsteadOfWrapping)
{
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(platform::SaturatingAdd(max - 10, 100), max);
    EXPECT_EQ(platform::SaturatingAdd(min + 10, -100), min);
    // The true result lies 65 below the minimum; wrapping would turn a large debt into a large
    // positive sum.
    EXPECT_EQ(platform::SaturatingSub(min + 10, 75), min);
    EXPECT_EQ(platform::SaturatingSub(max, -1), max);
    EXPECT_EQ(platform::SaturatingMul(999, 75), 74925);
    EXPECT_EQ(platform::SaturatingMul(max, 75), max);
    EXPECT_EQ(platform::SaturatingMul(-2147483647, 75), min);
    EXPECT_EQ(platform::SaturatingAdd(100, -5), 95);
}

} // namespace
