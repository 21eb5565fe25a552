#include "score_store.h"

#include "conversion.h"
#include "registry.h"

namespace store {

const QString ScoreStore::kApplicationKey = QStringLiteral(".Default\\Software\\Ombrel\\Pelloway");
const QString ScoreStore::kParentKey = QStringLiteral(".Default\\Software\\Ombrel");
const QString ScoreStore::kEmptyEntry = QStringLiteral("Empty {{100}}");

QString ScoreStore::PayName(int line)
{
    return QStringLiteral("Pay%1").arg(line);
}

QString ScoreStore::ScoreName(int place)
{
    return QStringLiteral("Score%1").arg(place);
}

bool ScoreStore::OpenApplicationKey()
{
    return registry_.OpenKey(kApplicationKey, false);
}

void ScoreStore::CreateApplicationKeyWithDefaults()
{
    // The results of the two opens are not looked at: a key that cannot be
    // made shows up as the failure of the first write.
    registry_.OpenKey(kParentKey, true);
    registry_.CloseKey();
    registry_.OpenKey(kApplicationKey, true);
    for (int place = 1; place <= kPlaces; ++place)
        registry_.WriteString(ScoreName(place), kEmptyEntry);
    for (int line = 1; line <= kPayLines; ++line)
        registry_.WriteInteger(PayName(line), kDefaultPays[std::size_t(line - 1)]);
}

std::int32_t ScoreStore::ReadPay(int line)
{
    return registry_.ReadInteger(PayName(line));
}

void ScoreStore::WritePay(int line, std::int32_t pay)
{
    registry_.WriteInteger(PayName(line), pay);
}

QString ScoreStore::ReadScore(int place)
{
    return registry_.ReadString(ScoreName(place));
}

ScoreEntryParts ScoreStore::ReadEntry(int place)
{
    return ParseScoreEntry(ReadScore(place));
}

void ScoreStore::WriteScore(int place, const QString& entry)
{
    registry_.WriteString(ScoreName(place), entry);
}

void ScoreStore::MoveScoreDown(int place)
{
    WriteScore(place + 1, ReadScore(place));
}

int ScoreStore::RankOnStoredTable(std::int32_t cash, const ScoreDollarsArray& lastLoaded)
{
    ScoreDollarsArray stored;
    for (int place = 1; place <= kPlaces; ++place) {
        try {
            stored[place] = ReadEntry(place).Dollars();
        } catch (const platform::EConvertError&) {
            stored[place] = lastLoaded[place];
        }
    }
    return RankPlace(cash, stored);
}

void ScoreStore::ClearScores()
{
    for (int place = 1; place <= kPlaces; ++place)
        WriteScore(place, kEmptyEntry);
}

} // namespace store
