#pragma once

#include <QString>

// The high-score entries that the stress helper writes, shared with the
// tests that check them. Entry n is long and spelled from n alone, so a torn
// or mixed-up value cannot pass for a whole one.
namespace stress {

inline QString Entry(int number)
{
    if (number <= 0) return QStringLiteral("Empty {{100}}");
    const QChar letter = QChar(char16_t(u'a' + number % 26));
    return QStringLiteral("Entry%1 %2 {{%1}}").arg(number).arg(QString(300 + number % 97, letter));
}

// The number of an entry written by Entry(), 0 for the empty entry, -1 for
// anything else.
inline int EntryNumber(const QString& text)
{
    if (text == Entry(0)) return 0;
    if (!text.startsWith(QLatin1String("Entry"))) return -1;
    bool ok = false;
    const int number = text.mid(5, text.indexOf(QLatin1Char(' ')) - 5).toInt(&ok);
    return ok && number > 0 && text == Entry(number) ? number : -1;
}

} // namespace stress
