// Transactions and the write lock.
//
// Every change takes the write lock at its start (BEGIN IMMEDIATE, or a
// single statement that writes), so two processes never dead-lock on a lock
// upgrade; a change that waits for another's lock longer than the busy
// timeout fails with its usual message. A transaction that starts at its
// first write takes the lock there, so that a lock fails that write as it
// would fail a lone one. Each change starts on the file at the store's path,
// also when another file was renamed over the one opened before.
#include "store/registry_impl.h"

#include <QDir>

#include <sqlite3.h>

namespace store {

bool TRegistry::Impl::TakeFirstWriteLock()
{
    if (change.lock == OpenChange::Lock::Waiting) {
        const int rc = ExecSql(connection.Db(), "BEGIN IMMEDIATE");
        change.lock = rc == SQLITE_OK ? OpenChange::Lock::Held : OpenChange::Lock::Failed;
        change.refusal = RefusalOf(rc);
    }
    return change.lock != OpenChange::Lock::Failed;
}

std::optional<Refusal> TRegistry::Impl::FollowReplacedStore()
{
    const bool underWay = change.depth > 0 && change.lock != OpenChange::Lock::Waiting;
    if (underWay || !connection.ReopenIfReplaced()) return std::nullopt;
    // The key's number belongs to the file before; its path leads to it in
    // the new one, if it is there.
    const QStringList names = currentKey != 0 ? currentPath.split(QLatin1Char('\\')) : QStringList();
    currentKey = 0;
    currentPath.clear();
    std::optional<Refusal> refused;
    if (!connection.IsOpen()) {
        refused = Refusal{connection.Problem(), connection.HeldByAnother()};
    } else if (!names.isEmpty()) {
        QStringList stored;
        int error = SQLITE_OK;
        if (const auto key = FindKey(names, false, stored, &error))
            Enter(*key, stored);
        else if (error == SQLITE_DONE)
            refused = Refusal{QStringLiteral("The score file %1 was replaced by one without the key %2; nothing was "
                                             "saved.")
                                  .arg(QDir::toNativeSeparators(connection.Path()), names.join(QLatin1Char('\\')))};
        else
            refused = Refusal{connection.ReadFailure(error), Connection::IsBusy(error)};
    }
    // A new file that can only be read is said as at the first open.
    if (!refused && !connection.Problem().isEmpty()) refused = Refusal{connection.Problem()};
    if (refused && change.lock == OpenChange::Lock::Waiting) {
        change.lock = OpenChange::Lock::Failed;
        change.refusal = *refused;
    }
    return refused;
}

void TRegistry::Impl::EndChange()
{
    change.lock = OpenChange::Lock::None;
    --change.depth;
}

TRegistry::Transaction::Transaction(TRegistry& registry, Start start) : registry_(registry), start_(start)
{
    Impl& impl = *registry_.impl_;
    if (impl.change.depth > 0) {
        // A command made of smaller commands (an import that first creates
        // the key with its defaults) stays one change.
        joined_ = true;
        ++impl.change.depth;
        return;
    }
    if (start == Start::AtFirstWrite) {
        ++impl.change.depth;
        impl.change.lock = OpenChange::Lock::Waiting;
        impl.change.firstValue.clear();
        open_ = true;
        return;
    }
    const QString failed = QStringLiteral("Failed to start a transaction on '%1'").arg(impl.connection.Path());
    if (const auto refused = impl.FollowReplacedStore()) Impl::Refuse(failed, *refused);
    if (!impl.EnsureOpen()) impl.Throw(failed);
    if (const int rc = ExecSql(impl.connection.Db(), "BEGIN IMMEDIATE"); rc != SQLITE_OK) impl.Throw(failed, rc);
    ++impl.change.depth;
    open_ = true;
}

TRegistry::Transaction::~Transaction()
{
    Impl& impl = *registry_.impl_;
    if (joined_) {
        --impl.change.depth;
        return;
    }
    if (!open_) return;
    const bool locked = start_ == Start::Now || impl.change.lock == OpenChange::Lock::Held;
    impl.EndChange();
    sqlite3* db = impl.connection.Db();
    if (!locked || !db) return;
    // SQLite may have rolled back already after an I/O error; that is fine.
    if (sqlite3_get_autocommit(db) == 0) ExecSql(db, "ROLLBACK");
    if (impl.connection.CurrentOutcome() == Connection::Outcome::NewTablesInChange) {
        // The new store's tables went with the change: the store is empty
        // again, and no key of it is left.
        impl.connection.CloseAfterTablesRolledBack();
        registry_.CloseKey();
        return;
    }
    // A key made inside the transaction is gone now. Only a lookup that
    // really finds no row says so: after a failed commit the query itself may
    // fail, and closing the key then would refuse every later save.
    if (impl.currentKey != 0 && impl.KeyIsGone(impl.currentKey)) registry_.CloseKey();
}

void TRegistry::Transaction::Commit()
{
    if (joined_) return;
    Impl& impl = *registry_.impl_;
    const QString failed = QStringLiteral("Failed to commit the transaction on '%1'").arg(impl.connection.Path());
    if (!open_) throw ERegistryException(failed);
    const bool firstWrite = start_ == Start::AtFirstWrite;
    const QString commitFailed =
        firstWrite && !impl.change.firstValue.isEmpty() ? Impl::FailedToSet(impl.change.firstValue) : failed;
    if (firstWrite && impl.change.lock != OpenChange::Lock::Held) {
        // Nothing was written, so there is nothing to store.
        impl.EndChange();
        open_ = false;
        return;
    }
    if (const int rc = ExecSql(impl.connection.Db(), "COMMIT"); rc != SQLITE_OK) impl.Throw(commitFailed, rc);
    impl.connection.MarkTablesCommitted();
    impl.EndChange();
    open_ = false;
}

} // namespace store
