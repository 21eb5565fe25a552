// Making a store where there is none yet.
//
// The store is made in place: its missing folders (each open to its owner
// only), then the file, whose tables are its first change, journalled as
// every later one. Made by a change (the first run's defaults), the tables
// are part of that change, so that the new store costs one commit. A crash
// at any point leaves no file, an empty one or one with a journal that the
// next open rolls back to empty, and the next start makes the store again. Two copies starting at once open the same
// file, and the second waits for the first's tables. Last, the entries of the folders made are synced, so that the
// store does not vanish with them in a power loss (SQLite syncs the store's own folder when it first makes the
// journal). Where there is no place for the file (no home), the game makes its
// store in memory for the run.
#include "store/registry_connection.h"

#include "store/store_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

namespace store {

bool Connection::MakeStore(bool inChange)
{
    const QString folder = QFileInfo(path_).absolutePath();
    QStringList made;
    QString why;
    if (!MakeFolders(folder, made, why))
        return Settle(Outcome::Failed,
                      QStringLiteral("The score folder %1 cannot be created (%2); nothing will be saved.")
                          .arg(QDir::toNativeSeparators(folder), why));
    if (!OpenFile(true, inChange)) return false;
    for (const QString& entry : std::as_const(made))
        SyncFolder(QFileInfo(entry).absolutePath());
    return true;
}

bool Connection::MakeStoreInMemory(const QString& why, bool inChange)
{
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK ||
        sqlite3_extended_result_codes(db_, 1) != SQLITE_OK || ExecSql(db_, "PRAGMA foreign_keys=ON") != SQLITE_OK)
        return Settle(Outcome::Failed, QStringLiteral("%1 (%2)").arg(why.chopped(1), ErrorText()) + u'.');
    if (!CreateSchema(inChange)) return false;
    return Settle(inChange ? Outcome::NewTablesInChange : Outcome::Ready, why);
}

} // namespace store
