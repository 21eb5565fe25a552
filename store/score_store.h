#pragma once

#include "score_entry.h"

#include <QString>

#include <array>
#include <cstdint>

class TRegistry;

namespace store {

constexpr int kPayLines = 9;
// The pay table written at the first run, Pay1 .. Pay9.
constexpr std::array<std::int32_t, kPayLines> kDefaultPays = {1, 2, 3, 5, 8, 11, 50, 100, 200};

// The game's stored pay table and high scores, in one key of the registry.
// This class owns the key's path and every value name; callers speak of pay
// lines 1..9 and places 1..10.
class ScoreStore {
public:
    static const QString kApplicationKey; // ".Default\Software\Ombrel\Pelloway"
    static const QString kParentKey;      // ".Default\Software\Ombrel"
    static const QString kEmptyEntry;     // "Empty {{100}}"

    explicit ScoreStore(TRegistry& registry) : registry_(registry) {}

    // Opens the application key without creating it.
    bool OpenApplicationKey();
    // The first run: creates the key and writes the ten default entries and
    // then the nine default pays, in that order.
    void CreateApplicationKeyWithDefaults();

    std::int32_t ReadPay(int line);
    void WritePay(int line, std::int32_t pay);
    QString ReadScore(int place);
    // The entry of `place` split into its name and dollars.
    ScoreEntryParts ReadEntry(int place);
    void WriteScore(int place, const QString& entry);
    // Copies the entry of `place` unchanged to place + 1.
    void MoveScoreDown(int place);
    // The place a cash-out of `cash` takes in the stored table, which
    // another copy of the game may have changed since it was loaded. An
    // entry whose dollars are not a number counts at its amount in
    // `lastLoaded`.
    int RankOnStoredTable(std::int32_t cash, const ScoreDollarsArray& lastLoaded);
    // Writes the empty entry to all ten places, best first.
    void ClearScores();

    static QString PayName(int line);
    static QString ScoreName(int place);

    TRegistry& Registry() { return registry_; }

private:
    TRegistry& registry_;
};

} // namespace store
