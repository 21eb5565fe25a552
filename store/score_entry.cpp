#include "store/score_entry.h"

#include "platform/conversion.h"

namespace store {

ScoreDollarsArray ScoreDollars;

ScoreEntryParts ParseScoreEntry(const QString& entry)
{
    ScoreEntryParts parts;
    // Positions counted from 1, 0 when absent, so that an entry without
    // "{{" or "}}" splits as ParseScoreEntry's contract says.
    const qsizetype p = entry.indexOf(QStringLiteral("{{")) + 1;
    // For "Empty {{100}}" p is 7: the name is "Empty ", the rest "100}}", q is 4 and the dollars
    // "100".
    parts.name = p > 1 ? entry.left(p - 1) : QString();
    const QString rest = entry.mid(p == 0 ? 1 : p + 1);
    const qsizetype q = rest.indexOf(QStringLiteral("}}")) + 1;
    parts.dollarsText = q > 1 ? rest.left(q - 1) : QString();
    return parts;
}

std::int32_t ScoreEntryParts::Dollars() const
{
    return platform::StrToInt(dollarsText);
}

QString FormatScoreEntry(const QString& name, std::int32_t cash)
{
    QString safeName = name;
    // One pass is not enough: "{{{" becomes "{ {{", which still holds a mark.
    while (safeName.contains(QStringLiteral("{{")))
        safeName.replace(QStringLiteral("{{"), QStringLiteral("{ {"));
    return safeName + QStringLiteral(" {{") + platform::IntToStr(cash) + QStringLiteral("}}");
}

int RankPlace(std::int32_t cash, const ScoreDollarsArray& dollars)
{
    return RankPlace(cash, [&dollars](int place) { return dollars[place]; });
}

int RankPlace(std::int32_t cash, const std::function<std::int32_t(int place)>& amountAt)
{
    // A tie does not win the place: 100 against ten amounts of 100 gives 0.
    for (int place = 1; place <= kPlaces; ++place)
        if (cash > amountAt(place)) return place;
    return 0;
}

QString PlaceCaption(int place)
{
    switch (place) {
    case 1:
        return QStringLiteral("1st Place!!!");
    case 2:
        return QStringLiteral("2nd Place");
    case 3:
        return QStringLiteral("3rd Place");
    default:
        return QStringLiteral("%1th Place").arg(place);
    }
}

} // namespace store
