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
// journal).
#include "store/registry_connection.h"

#include "store/store_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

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

} // namespace store
