// Making a store where there is none yet.
//
// A new store is built under a name of its own beside the final one, with no
// journal and no syncs (a crash leaves only that spare file), together with
// the change that caused it when that is a transaction (the first run's
// defaults); then it is synced once and renamed into place in one step that
// never replaces a file, and the folder is synced. The store thus appears
// whole or not at all, at the cost of two syncs instead of a dozen. The
// folder syncs report nothing and only the store's next commit relies on
// them, so they run on a thread of their own that every commit waits for,
// and a first start does not wait for them before its first frame. Should
// another copy of the game place its store first, that one is opened as any
// existing store and the change is made again in it.
#include "store/registry_impl.h"

#include "store/store_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <system_error>

namespace store {

TRegistry::Impl::Impl(const QString& path) : connection(path)
{
    connection.SetBusyTimeout(kDefaultBusyTimeoutMs);
    // A commit is durable only once the entries that lead to the file are.
    connection.SetCommitHook(
        [](void* impl) {
            static_cast<Impl*>(impl)->AwaitEntrySyncs();
            return 0;
        },
        this);
}

TRegistry::Impl::~Impl()
{
    connection.Close();
    if (newStore.Building()) QFile::remove(newStore.file);
    AwaitEntrySyncs();
}

bool TRegistry::Impl::EnsureOpen()
{
    switch (connection.CurrentState()) {
    case Connection::State::Ready:
        return true;
    case Connection::State::Failed:
        return false;
    case Connection::State::Closed:
        break;
    }
    if (connection.Path().isEmpty())
        return connection.Fail(QStringLiteral("There is no home folder to keep the scores in (HOME and "
                                              "XDG_CONFIG_HOME name none); nothing will be saved."));
    const bool exists = QFileInfo::exists(connection.Path());
    if (!exists && !connection.ReadOnlyAsked()) {
        if (!MakeNewStore()) return false;
        if (!newStore.makeInPlace) return true;
    }
    if (!connection.OpenFile(!exists && !connection.ReadOnlyAsked())) return false;
    // Made in place: each new folder's entry, and the file's in the last one.
    if (!exists) SyncNewEntries(true);
    return true;
}

bool TRegistry::Impl::MakeNewStore()
{
    const QString folder = QFileInfo(connection.Path()).absolutePath();
    QString why;
    newStore.foldersMade.clear();
    if (!MakeFolders(folder, newStore.foldersMade, why))
        return connection.Fail(QStringLiteral("The score folder %1 cannot be created (%2); nothing will be saved.")
                                   .arg(QDir::toNativeSeparators(folder), why));
    if (newStore.makeInPlace) return true;
    if (!BuildNewStore()) return false;
    // Outside a change the empty store is placed at once; a change waits to
    // be placed with it.
    return change.depth > 0 || PlaceNewStore();
}

bool TRegistry::Impl::BuildNewStore()
{
    newStore.file = QStringLiteral("%1.new-%2")
                        .arg(connection.Path())
                        .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    newStore.writes.clear();
    if (connection.Connect(newStore.file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX) !=
        SQLITE_OK) {
        const QString why = connection.ErrorText();
        DropNewStore();
        return connection.CannotOpen(why);
    }
    // No other program sees this file before it is placed, and a crash
    // before then leaves it unused: it needs neither syncs nor a journal on
    // disk (the one in memory still rolls back a failed change).
    sqlite3* db = connection.Db();
    if (ExecSql(db, "PRAGMA synchronous=OFF") != SQLITE_OK || ExecSql(db, "PRAGMA foreign_keys=ON") != SQLITE_OK ||
        ExecSql(db, "PRAGMA journal_mode=MEMORY") != SQLITE_OK) {
        const QString why = connection.ErrorText();
        DropNewStore();
        return connection.Unreadable(why);
    }
    if (!connection.CreateSchema()) {
        DropNewStore();
        return false;
    }
    connection.SetReady();
    return true;
}

bool TRegistry::Impl::PlaceNewStore()
{
    const QString built = newStore.file;
    const QList<NewStore::KeyWrite> writes = newStore.writes;
    const QString keyPath = currentPath;
    connection.Forget();
    newStore.file.clear();
    newStore.writes.clear();
    QString why;
    Placed placed = Placed::Failed;
    if (SyncFile(built, why)) placed = PlaceWithoutReplacing(built, connection.Path(), why);
    if (placed != Placed::Yes) QFile::remove(built);
    if (placed == Placed::Unsupported) newStore.makeInPlace = true;
    // The key is found again in the placed store, below.
    currentKey = 0;
    currentPath.clear();
    if (placed == Placed::Failed) return connection.CannotOpen(why);
    SyncNewEntries(placed == Placed::Yes);
    // The placed file is opened as every existing store is, checks and all.
    if (!EnsureOpen()) return false;
    bool done = true;
    sqlite3* db = connection.Db();
    if (placed != Placed::Yes && !writes.isEmpty()) {
        // Another program placed its store first, or the store was made in
        // place: the change is made again in it, as one transaction, as if
        // this one had waited for the other's lock.
        done = ExecSql(db, "BEGIN IMMEDIATE") == SQLITE_OK;
        for (const NewStore::KeyWrite& write : writes) {
            if (!done) break;
            QStringList stored;
            const auto key = FindKey(SplitKeyPath(write.keyPath), true, stored);
            done = key && (write.kind == NewStore::KeyWrite::Kind::MakeKey ||
                           (write.kind == NewStore::KeyWrite::Kind::Set ? Put(*key, write.name, write.type, write.data)
                                                                        : Remove(*key, write.name)));
        }
        if (done) done = ExecSql(db, "COMMIT") == SQLITE_OK;
        if (!done) {
            if (Connection::IsBusy(sqlite3_errcode(db))) connection.NoteInUse();
            ExecSql(db, "ROLLBACK");
        }
    }
    if (done && !keyPath.isEmpty()) ReopenKey(keyPath);
    return done;
}

void TRegistry::Impl::DropNewStore()
{
    connection.Forget();
    if (newStore.Building()) QFile::remove(newStore.file);
    newStore.file.clear();
    newStore.writes.clear();
    newStore.foldersMade.clear();
}

void TRegistry::Impl::Remember(NewStore::KeyWrite::Kind kind, const QString& name, std::uint32_t type,
                               const QByteArray& data)
{
    if (newStore.Building()) newStore.writes.append(NewStore::KeyWrite{currentPath, kind, name, type, data});
}

void TRegistry::Impl::SyncNewEntries(bool file)
{
    QStringList folders;
    for (const QString& made : std::as_const(newStore.foldersMade))
        folders.append(QFileInfo(made).absolutePath());
    if (file) folders.append(QFileInfo(connection.Path()).absolutePath());
    newStore.foldersMade.clear();
    AwaitEntrySyncs();
    if (folders.isEmpty()) return;
    const auto syncAll = [folders] {
        for (const QString& folder : folders)
            SyncFolder(folder);
    };
    try {
        newStore.entrySyncs = std::thread(syncAll);
    } catch (const std::system_error&) {
        syncAll(); // no thread to be had: here and now
    }
}

void TRegistry::Impl::AwaitEntrySyncs()
{
    if (newStore.entrySyncs.joinable()) newStore.entrySyncs.join();
}

} // namespace store
