#pragma once

#include "rules/pay_lines.h"
#include "store/registry.h"
#include "store/score_entry.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace store {

// The pay table written at the first run, Pay1 .. Pay9.
constexpr std::array<std::int32_t, rules::kPayLines> kDefaultPays = {1, 2, 3, 5, 8, 11, 50, 100, 200};

// The game's stored pay table and high scores, in one key of the registry.
// This class owns the key's path and every value name; callers speak of pay
// lines 1..9 and places 1..10.
class ScoreStore {
public:
    static const QString kApplicationKey; // ".Default\Software\Ombrel\Pelloway"
    static const QString kParentKey;      // ".Default\Software\Ombrel"
    static const QString kEmptyEntry;     // "Empty {{100}}"

    explicit ScoreStore(TRegistry& registry) : registry_(registry) {}

    // Opens the application key without creating it. False only when the
    // key is really absent; a store that cannot be read (locked, damaged,
    // unreadable) throws with the reason, so it is never taken for a first
    // run.
    bool OpenApplicationKey();
    // The first run: creates the key and writes the ten default entries and
    // then the nine default pays, in that order, as one change: a failure or
    // a crash anywhere leaves no key, and the next start writes them again.
    void CreateApplicationKeyWithDefaults();

    std::int32_t ReadPay(int line);
    void WritePay(int line, std::int32_t pay);
    // Writes Pay1 .. Pay9 as one change, each pay asked of `payOf` just
    // before its write. A failure (of `payOf` or of a write) stops the save
    // there: the pays before it are stored, and the failure goes on.
    void SavePays(const std::function<std::int32_t(int line)>& payOf);
    QString ReadScore(int place);
    // The entry of `place` split into its name and dollars.
    ScoreEntryParts ReadEntry(int place);
    void WriteScore(int place, const QString& entry);
    // Copies the entry of `place` to place + 1: read as text and written as
    // text, byte for byte, so that a text that is not UTF-8 (say from an
    // import) moves unchanged. A missing entry moves as the empty text; one
    // of another type fails as ReadScore does.
    void MoveScoreDown(int place);
    // The place a cash-out of `cash` takes in the stored table, which may
    // differ from the amounts last loaded: another copy of the game may have
    // changed it, or a load or a Clear that failed left the amounts in play
    // out of step. The entries are read best first and no further than the
    // place found, so an entry below it never stands in the way. An entry
    // that does not read, or whose dollars are not a number, counts at its
    // amount in `lastLoaded`; with nothing readable this is the place those
    // amounts give.
    int RankOnStoredTable(std::int32_t cash, const ScoreDollarsArray& lastLoaded);
    // Writes the empty entry to all ten places, best first, as one change;
    // a failing write stops there, and the places before it stay cleared.
    void ClearScores();

    static QString PayName(int line);
    static QString ScoreName(int place);

    TRegistry& Registry() { return registry_; }

private:
    TRegistry& registry_;
};

// The moves and the new entry of one cash-out as one change: all of them are
// stored, or none. A change that cannot start or commit stores none of its
// writes, so it fails as its first write would, naming that value.
class ScoreChange {
public:
    explicit ScoreChange(TRegistry& registry);
    void Commit();

private:
    std::optional<TRegistry::Transaction> transaction_;
};

} // namespace store
