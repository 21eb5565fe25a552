#include "store/score_store.h"

#include "store/registry.h"

namespace store {
namespace {

// Runs the writes of one command as one transaction, so that a crash leaves
// all of them or none. A failure ends the command at that point as it would
// have ended a run of single writes: what was written before it is stored,
// and the failure goes on (or the commit's own failure, if that fails too).
void WriteAsOneChange(TRegistry& registry, const std::function<void()>& writes)
{
    TRegistry::Transaction change(registry, TRegistry::Transaction::Start::AtFirstWrite);
    try {
        writes();
    } catch (...) {
        change.Commit();
        throw;
    }
    change.Commit();
}

// A cash-out's change that cannot start or commit stores none of its
// writes; it fails as its first write would, with the reason of `failure`.
// Every ranking cash-out writes Score10 first: the move from place 9, or the
// new entry at place 10.
[[noreturn]] void FirstScoreWriteFailed(const ERegistryException& failure)
{
    const QString message = QStringLiteral("Failed to set data for '%1'").arg(ScoreStore::ScoreName(kPlaces));
    if (dynamic_cast<const ERegistryInUse*>(&failure)) throw ERegistryInUse(message, failure.Reason());
    throw ERegistryException(message, failure.Reason());
}

} // namespace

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
    return registry_.OpenExistingKey(kApplicationKey);
}

void ScoreStore::CreateApplicationKeyWithDefaults()
{
    // All or nothing: a key with only some of its values would fail every
    // later start, since an existing key is never repaired.
    TRegistry::Transaction change(registry_, TRegistry::Transaction::Start::AtFirstWrite);
    // The results of the two opens are not looked at: a key that cannot be
    // made shows up as the failure of the first write.
    registry_.OpenKey(kParentKey, true);
    registry_.CloseKey();
    registry_.OpenKey(kApplicationKey, true);
    for (int place = 1; place <= kPlaces; ++place)
        registry_.WriteString(ScoreName(place), kEmptyEntry);
    for (int line = 1; line <= rules::kPayLines; ++line)
        registry_.WriteInteger(PayName(line), kDefaultPays[std::size_t(line - 1)]);
    change.Commit();
}

std::int32_t ScoreStore::ReadPay(int line)
{
    return registry_.ReadInteger(PayName(line));
}

void ScoreStore::WritePay(int line, std::int32_t pay)
{
    registry_.WriteInteger(PayName(line), pay);
}

void ScoreStore::SavePays(const std::function<std::int32_t(int line)>& payOf)
{
    WriteAsOneChange(registry_, [&] {
        for (int line = 1; line <= rules::kPayLines; ++line)
            WritePay(line, payOf(line));
    });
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
    registry_.WriteValue(ScoreName(place + 1), REG_SZ, registry_.ReadStringBytes(ScoreName(place)) + '\0');
}

int ScoreStore::RankOnStoredTable(std::int32_t cash, const ScoreDollarsArray& lastLoaded)
{
    return RankPlace(cash, [&](int place) {
        try {
            return ReadEntry(place).Dollars();
        } catch (const platform::Exception&) {
            return lastLoaded[place];
        }
    });
}

void ScoreStore::ClearScores()
{
    WriteAsOneChange(registry_, [this] {
        for (int place = 1; place <= kPlaces; ++place)
            WriteScore(place, kEmptyEntry);
    });
}

ScoreChange::ScoreChange(TRegistry& registry)
{
    try {
        transaction_.emplace(registry);
    } catch (const ERegistryException& failure) {
        FirstScoreWriteFailed(failure);
    }
}

void ScoreChange::Commit()
{
    try {
        transaction_->Commit();
    } catch (const ERegistryException& failure) {
        FirstScoreWriteFailed(failure);
    }
}

} // namespace store
