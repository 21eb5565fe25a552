#pragma once

#include "tests/game/table_fixture.h"

#include "store/registry.h"

#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

// The table on its store, with a second connection to the store as another
// program would see it, and cash-outs answered through the name prompt.
class StoreTableTest : public TableTest {
protected:
    // A second connection to the store, on the application key.
    std::unique_ptr<store::TRegistry> Peek();
    void WriteScores(const QStringList& entries);
    // The ten stored entries; one that does not read as text is shown as
    // "<its error>".
    QStringList StoredScores();
    // Cashes out `cash`, typing `name` into the prompt (nothing: Cancel).
    // Returns the prompt's caption, empty when no prompt came.
    QString CashOut(std::int32_t cash, const std::optional<QString>& name = QStringLiteral("Ann"));
    // Reloads as the table does, with failures going to the error box.
    void Reload();
    static QStringList Empties(int n);
};
