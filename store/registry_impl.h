#pragma once

// The parts of TRegistry, one concern each:
// - the connection: opening and checking the store's file
//   (registry_connection.cpp);
// - the changes: transactions and the write lock they hold
//   (registry_transaction.cpp);
// - a new store: made in place when there is no file yet
//   (registry_new_store.cpp);
// - the keys and values on top of them (registry.cpp).
#include "store/registry.h"
#include "store/registry_connection.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace store {

// Why a write cannot be stored, said on the second line of its failure.
struct Refusal {
    QString reason;     // empty: the failure says no more
    bool inUse = false; // another program holds the store
};

// The open transaction, if any. A transaction that takes the write lock at
// its first write (Transaction::Start::AtFirstWrite) waits for it until a
// write comes, holds it from there on, or has failed to take it; it also
// keeps the name of its first value, which its failure names.
struct OpenChange {
    enum class Lock { None, Waiting, Held, Failed };
    Lock lock = Lock::None;
    Refusal refusal; // why the lock could not be had
    QString firstValue;
    // How many Transaction objects are alive; only the outermost one acts.
    int depth = 0;
};

struct TRegistry::Impl {
    explicit Impl(const QString& path) : connection(path) { connection.SetBusyTimeout(kDefaultBusyTimeoutMs); }

    // Inside a change that waits for its first write, a new store's tables
    // become that change's first write, committed with the rest.
    bool EnsureOpen()
    {
        const bool inChange = change.lock == OpenChange::Lock::Waiting;
        if (!connection.EnsureOpen(inChange)) return false;
        if (inChange && connection.CurrentOutcome() == Connection::Outcome::NewTablesInChange)
            change.lock = OpenChange::Lock::Held;
        return true;
    }
    // Throws `failure` for an operation that failed with the SQLite result
    // `rc` (SQLITE_OK: before it could run): an ERegistryInUse with the
    // reason when another program holds the store, else an
    // ERegistryException.
    [[noreturn]] void Throw(const QString& failure, int rc = 0) const;
    [[noreturn]] static void Refuse(const QString& failure, const Refusal& why);
    // The refusal that the SQLite result `rc` means (none for most).
    Refusal RefusalOf(int rc) const;
    static QString FailedToSet(const QString& name);
    // Before a change starts (none under way, or one that waits for its
    // first write): a store file replaced at its path is opened in its
    // place (Connection::ReopenIfReplaced), and the current key is found
    // there again by its path. Why the change cannot be stored there (a
    // change that waits for its first write then fails with it); nullopt
    // when it may go on.
    std::optional<Refusal> FollowReplacedStore();

    // ---- the changes (registry_transaction.cpp) ----
    // Before a write: takes the lock of a transaction started at its first
    // write. False, with change.refusal, when the lock cannot be had (now
    // or at an earlier write).
    bool TakeFirstWriteLock();
    // The outermost transaction is over, committed or not.
    void EndChange();

    // ---- keys and values (registry.cpp) ----
    // nullopt when the key is absent (and not to be created) or on failure;
    // `error` is then SQLITE_DONE for an absent key, else the failure.
    std::optional<std::int64_t> FindKey(const QStringList& names, bool create, QStringList& storedNames,
                                        int* error = nullptr);
    // The current key's value, or nullopt when missing; throws on failure.
    std::optional<Value> Lookup(const QString& name);
    // Before a write or delete on the current key: throws `failure` with its
    // reason when the change's lock could not be had, no key is current, the
    // store cannot be opened, or the first write's lock cannot be had.
    void BeginWrite(const QString& failure);
    void Write(const QString& name, std::uint32_t type, const QByteArray& data);
    // The SQLite result of the statement (SQLITE_DONE when it ran).
    int Put(std::int64_t key, const QString& name, std::uint32_t type, const QByteArray& data);
    int Remove(std::int64_t key, const QString& name);
    // True only when a lookup succeeds and finds no such key.
    bool KeyIsGone(std::int64_t key);
    // Makes `key`, stored under the names `storedNames`, the current key.
    void Enter(std::int64_t key, const QStringList& storedNames);

    Connection connection;
    OpenChange change;
    RootKey root = HKEY_CURRENT_USER;
    std::int64_t currentKey = 0; // 0: no key is current
    QString currentPath;
};

} // namespace store
