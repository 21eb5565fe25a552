/*
 * Turns a seeded generator into names, pay texts and keystrokes for the simulated player. All the
 * randomness is drawn through Between, so a result depends on the generator's state and the order
 * of the calls: one draw more or less shifts everything after it. RandomName builds its text from
 * RandomCharacter, while the pay texts and the typing pick from fixed tables.
 */
#include "tests/hardening/monkey_inputs.h"

#include <QStringList>

namespace hardening {

int Between(Random& random, int lo, int hi)
{
    // Both ends are included, and lo must not exceed hi. The distribution is built anew for each
    // call, so no state is kept outside the generator.
    return std::uniform_int_distribution<int>(lo, hi)(random);
}

bool Chance(Random& random, int percent)
{
    // The draw is 1 to 100, so 0 percent never holds and 100 always does.
    return Between(random, 1, 100) <= percent;
}

namespace {

QString CodePoint(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

QString RandomCharacter(Random& random)
{
    static const QStringList pieces = {
        QStringLiteral("{{"),
        QStringLiteral("}}"),
        QStringLiteral("{"),
        QStringLiteral("}"),
        QStringLiteral(" "),
        QStringLiteral("  "),
        QStringLiteral("Ann"),
        QStringLiteral("é"),
        QStringLiteral("ß"),
        QStringLiteral("e\u0301"),
        QStringLiteral("\u202E"),
        QStringLiteral("\u200D"),
        QStringLiteral("\uFEFF"),
        QStringLiteral("日本"),
        QStringLiteral("\U0001F600"),
        QStringLiteral("\t"),
        QStringLiteral("%1"),
        QStringLiteral("&&"),
        QStringLiteral("<b>"),
        QStringLiteral("\\"),
        QStringLiteral("'"),
        QStringLiteral("\""),
        QStringLiteral("\U0001F468\u200D\U0001F469"),
    };
    // Out of ten draws, four go to the code point ranges, two to the pieces and four to printable
    // ASCII.
    switch (Between(random, 0, 9)) {
    case 0:
        return CodePoint(char32_t(Between(random, 1, 0x1f))); // control characters, NUL excluded
    case 1:
        // This range ends at 0xd7ff and the next starts at 0xe000, which leaves out the surrogates
        // between them.
        return CodePoint(char32_t(Between(random, 0x80, 0xd7ff)));
    case 2:
        return CodePoint(char32_t(Between(random, 0xe000, 0xfffd)));
    case 3:
        return CodePoint(char32_t(Between(random, 0x10000, 0x10ffff)));
    case 4:
    case 5:
        return pieces[Between(random, 0, int(pieces.size()) - 1)];
    default:
        return QString(QChar(char16_t(Between(random, 0x20, 0x7e))));
    }
}

} // namespace

QString RandomName(Random& random, int maxLength)
{
    // Most names are short; some run to the limit and past the prompt's.
    const int length = Chance(random, 20) ? Between(random, 0, maxLength) : Between(random, 0, 20);
    QString name;
    while (name.size() < length) {
        const QString next = RandomCharacter(random);
        // A piece that does not fit ends the name instead of being cut, so a surrogate pair is not
        // split. With a length of 5 and 4 units held, a two-unit piece leaves the name at 4.
        if (name.size() + next.size() > length) break;
        name += next;
    }
    return name;
}

QString RandomPayText(Random& random)
{
    static const QStringList unusual = {
        QStringLiteral("0"),         QStringLiteral("2147483647"), QStringLiteral("-2147483648"),
        QStringLiteral("$7FFFFFFF"), QStringLiteral("$FFFFFFFF"),  QStringLiteral("$80000000"),
        QStringLiteral("  42"),      QStringLiteral("+7"),         QStringLiteral("007"),
        QStringLiteral("-5"),        QStringLiteral("1000"),       QStringLiteral("$a"),
    };
    static const QStringList garbage = {
        QString(),
        QStringLiteral(" "),
        QStringLiteral("x"),
        QStringLiteral("12 "),
        QStringLiteral("1e3"),
        QStringLiteral("+"),
        QStringLiteral("-"),
        QStringLiteral("2147483648"),
        QStringLiteral("$"),
        QStringLiteral("$123456789"),
        QStringLiteral("\u0663"),
        QStringLiteral("1,5"),
        QStringLiteral("{{9}}"),
        QStringLiteral("--1"),
        QStringLiteral("0x10"),
        QStringLiteral("9999999999"),
    };
    const int roll = Between(random, 1, 100);
    // 70 in 100 are small numbers, the next 18 unusual ones and the last 12 garbage.
    if (roll <= 70) return QString::number(Between(random, 0, 300));
    if (roll <= 88) return unusual[Between(random, 0, int(unusual.size()) - 1)];
    return garbage[Between(random, 0, int(garbage.size()) - 1)];
}

QString RandomTyping(Random& random)
{
    static const QString keys = QStringLiteral("0123456789-+$ aF");
    QString typed;
    for (int n = Between(random, 1, 5); n > 0; --n)
        typed += keys[Between(random, 0, int(keys.size()) - 1)];
    return typed;
}

} // namespace hardening
