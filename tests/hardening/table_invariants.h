#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace hardening {

// The hand states, as the Deal button's caption shows them.
inline const QString kStateDeal = QStringLiteral("Deal");
inline const QString kStateBet1 = QStringLiteral("Stay on Bet 1");
inline const QString kStateBet2 = QStringLiteral("Stay on Bet 2");
inline const QString kStateNewHand = QStringLiteral("Start New Hand");

// What the table shows and holds must agree: an empty text when it does,
// otherwise what is wrong. Reads FormMain, Deck, Stake and Cash.
QString CheckTable();

// The store as another program reads it, through a second connection.
struct StoredTable {
    QString error; // empty when every value read
    std::array<QString, 10> entries;
    std::array<std::int32_t, 10> dollars{};
    std::array<std::int32_t, 9> pays{};
};
StoredTable ReadStore(const QString& path);

// The store read back must hold ten whole entries best first and nine pays;
// the table's loaded amounts and High Scores labels must be those entries.
QString CheckStore(const StoredTable& stored);

} // namespace hardening
