#pragma once

#include <QString>
#include <QStringList>

namespace art {

constexpr char kRankLetters[] = "A23456789TJQK";
constexpr char kSuitLetters[] = "CDHS";

// The 52 faces, suit by suit from the ace, then BACK1 .. BACK10.
inline QStringList CardNames()
{
    QStringList names;
    for (int s = 0; s < 4; ++s)
        for (int r = 0; r < 13; ++r)
            names << QString(QChar::fromLatin1(kRankLetters[r])) + QChar::fromLatin1(kSuitLetters[s]);
    for (int d = 1; d <= 10; ++d)
        names << QStringLiteral("BACK%1").arg(d);
    return names;
}

} // namespace art
