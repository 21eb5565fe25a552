#pragma once

// The parts of TRegistry, one concern each:
// - the connection: opening and checking the store's file
//   (registry_connection.cpp);
// - the changes: transactions and the write lock they hold
//   (registry_transaction.cpp);
// - a new store: made when there is no file yet (registry_new_store.cpp);
// - the keys and values on top of them (registry.cpp).
#include "store/registry.h"
#include "store/registry_connection.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <thread>

namespace store {

// The open transaction, if any. A transaction that takes the write lock at
// its first write (Transaction::Start::AtFirstWrite) waits for it until a
// write comes, holds it from there on, or has failed to take it; it also
// keeps the name of its first value, which its failure names.
struct OpenChange {
    enum class Lock { None, Waiting, Held, Failed };
    Lock lock = Lock::None;
    QString firstValue;
    // How many Transaction objects are alive; only the outermost one acts.
    int depth = 0;
};

// A store that is not there yet is built under a spare name beside the final
// one and placed whole (see registry_new_store.cpp). While that runs: the
// file it is built in, the folders made for it and the key writes of the
// change that made it, to be made again in a store that another program
// placed first.
struct NewStore {
    QString file;
    QStringList foldersMade;
    struct KeyWrite {
        QString keyPath;
        enum class Kind { MakeKey, Set, Remove } kind;
        QString name;
        std::uint32_t type = 0;
        QByteArray data;
    };
    QList<KeyWrite> writes;
    // The folder's file system cannot place a file without replacing one:
    // the store is then made in place, its first change journalled.
    bool makeInPlace = false;
    // The syncs of a new store's folder entries, while they run.
    std::thread entrySyncs;

    bool Building() const { return !file.isEmpty(); }
};

struct TRegistry::Impl {
    explicit Impl(const QString& path);
    ~Impl();

    // Opens the store at the first operation that needs it: a file that is
    // there through the connection, a missing one as a new store. False
    // when it cannot be used (now: a lock; or for the run).
    bool EnsureOpen();

    // ---- the changes (registry_transaction.cpp) ----
    // Before a write: takes the lock of a transaction started at its first
    // write. False when the lock cannot be had (now or at an earlier write).
    bool TakeFirstWriteLock();
    // The outermost transaction is over, committed or not.
    void EndChange();

    // ---- a new store (registry_new_store.cpp) ----
    // Makes the folders of a missing store and builds it under its spare
    // name, or makes it in place where the file system cannot place one.
    bool MakeNewStore();
    bool BuildNewStore();
    // Places the new store under its own name: false when it could not be
    // placed, or the change could not be made again in the store found there.
    bool PlaceNewStore();
    // Drops the new store and what was made in it; the next operation starts
    // again from a missing file.
    void DropNewStore();
    // Notes a key write of the change that makes a new store.
    void Remember(NewStore::KeyWrite::Kind kind, const QString& name = {}, std::uint32_t type = 0,
                  const QByteArray& data = {});
    // Makes the entries of the folders made for the store survive a power
    // loss, and the file's own entry when `file`, on the thread of the
    // entry syncs.
    void SyncNewEntries(bool file);
    void AwaitEntrySyncs();

    // ---- keys and values (registry.cpp) ----
    // nullopt when the key is absent (and not to be created) or on failure;
    // `error` is then SQLITE_DONE for an absent key, else the failure.
    std::optional<std::int64_t> FindKey(const QStringList& names, bool create, QStringList& storedNames,
                                        int* error = nullptr);
    // The current key's value, or nullopt when missing; throws on failure.
    std::optional<Value> Lookup(const QString& name);
    void Write(const QString& name, std::uint32_t type, const QByteArray& data);
    bool Put(std::int64_t key, const QString& name, std::uint32_t type, const QByteArray& data);
    bool Remove(std::int64_t key, const QString& name);
    // True only when a lookup succeeds and finds no such key.
    bool KeyIsGone(std::int64_t key);
    // Makes the key of `path` current, when it is there.
    void ReopenKey(const QString& path);

    Connection connection;
    OpenChange change;
    NewStore newStore;
    RootKey root = HKEY_CURRENT_USER;
    std::int64_t currentKey = 0; // 0: no key is current
    QString currentPath;
};

// Splits "A\B\C" (or "\A\B\C") into its key names; empty when a name is empty.
QStringList SplitKeyPath(const QString& path);

} // namespace store
