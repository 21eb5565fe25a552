#pragma once

#include "store/sqlite_statement.h"
#include "store/store_folder.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <string_view>

struct sqlite3;

namespace store {

// The registry's connection to its database file, and what the last open of
// it found (its Outcome). Only EnsureOpen, ReopenIfReplaced, the two Tables…
// calls and the settings change it; the rest read.
class Connection {
public:
    enum class Outcome {
        // Nothing tried yet, or closed to be opened again by the next
        // operation (a new store's tables rolled back, a file gone).
        NotOpened,
        // Open, and known to be this registry's store. Problem() says what
        // limits it (read-only), or is empty.
        Ready,
        // Open on a new store whose tables wait in the change that made
        // them, committed or rolled back with it.
        NewTablesInChange,
        // Opened read-only, as asked, on an empty file, which gets no
        // tables: it has no key.
        ReadyWithoutTables,
        // Another program held the store; the next operation tries again.
        Busy,
        // Held while empty: another connection is making its tables, so
        // there is no key yet, and no problem either.
        BusyWhileEmpty,
        // Cannot be used (a damaged or foreign file, no place for one);
        // Problem() says why. It stays so unless another file takes the
        // place of the one examined (ReopenIfReplaced).
        Failed,
    };

    explicit Connection(const QString& path) : path_(path) {}
    ~Connection() { CloseFile(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& Path() const { return path_; }
    sqlite3* Db() const { return db_; }
    Outcome CurrentOutcome() const { return outcome_; }
    // Open on a file that can be read (Ready, NewTablesInChange or
    // ReadyWithoutTables).
    bool IsOpen() const;
    // The next operation opens the store (NotOpened, Busy, BusyWhileEmpty).
    bool OpensAtNextUse() const;
    // The last open found the store held by another program.
    bool HeldByAnother() const { return outcome_ == Outcome::Busy || outcome_ == Outcome::BusyWhileEmpty; }
    // Why the store cannot be used, or can only be read; empty otherwise.
    const QString& Problem() const { return problem_; }

    // Applies at once when the database is open.
    void SetBusyTimeout(int milliseconds);
    // Before the first operation: the file is then only ever read.
    void SetReadOnly() { readOnlyAsked_ = true; }
    // Before the first operation: an empty path opens a store in memory,
    // with Problem() saying that nothing will be saved.
    void KeepInMemoryWithoutPath() { inMemoryWithoutPath_ = true; }

    // Opens the store when the outcome asks for it (NotOpened, Busy,
    // BusyWhileEmpty), making it when there is no file yet. True when it
    // can be used.
    //
    // With `inChange`, a new store's tables are written in a transaction
    // that is left open for the change about to write, so that the tables
    // and its writes are one commit (NewTablesInChange).
    bool EnsureOpen(bool inChange = false);
    // Between changes: when the file at Path() is no longer the one the last
    // open examined (a restore from a backup renames a copy over it, or it
    // was removed), closes it and opens what is there now, checked as the
    // first open checks a file. Where nothing is, nothing is made: the
    // outcome is NotOpened, and Problem() says that the file is gone. True
    // when it reopened: the keys of the file before are not the new one's.
    bool ReopenIfReplaced();
    // The change that held the new store's tables committed: Ready.
    void MarkTablesCommitted();
    // That change was rolled back: the file is empty again, and the next
    // operation opens it again and makes the tables (NotOpened).
    void CloseAfterTablesRolledBack();

    // Whether `rc` means that another connection holds a lock.
    static bool IsBusy(int rc);
    // The store is held by another program.
    QString InUse() const;
    // Why a lookup on the open store failed with `rc`, for the player.
    QString ReadFailure(int rc) const;

    // The statement of `sql`, prepared once for the connection and kept:
    // a start-up reads nineteen values, a first start writes as many. The
    // use resets the statement when it ends, so none holds a lock between
    // uses.
    ResetWhenDone Prepared(const char* sql);

private:
    // Ends an open with `outcome`: the file stays open only when it can be
    // read; `problem` is kept for Problem(). True when the store can be
    // used.
    bool Settle(Outcome outcome, const QString& problem = {});
    // Settles as Busy (or `busy`) when another process holds the lock that
    // `rc` failed on, else as Failed, unreadable for `why`.
    bool SettleBusyOrUnreadable(int rc, const QString& why, Outcome busy = Outcome::Busy);
    // The player's messages for a store that cannot be used.
    QString Unreadable(const QString& reason) const;
    QString CannotOpen(const QString& reason) const;

    // The steps of an open, below, settle the outcome whenever they return
    // false.
    //
    // Opens the store file at Path() that is there, or with `create` makes
    // it, and checks it before anything may write: a file that is not ours,
    // damaged or unreadable is left exactly as it is; an empty one gets the
    // registry's tables.
    bool OpenFile(bool create, bool inChange = false);
    // Makes a store where there is none (registry_new_store.cpp).
    bool MakeStore(bool inChange);
    // Makes a store in memory for the run (registry_new_store.cpp); `why`
    // is what Problem() says of it.
    bool MakeStoreInMemory(const QString& why, bool inChange);
    // Opens the store file with `flags`, extended result codes and the busy
    // timeout; the SQLite result code.
    int Connect(int flags);
    void CloseFile();
    // For a read-only connection: after a save that was cut short, rolls
    // the store back to its last commit, as a writer would before reading.
    bool ReadableAfterCutShortSave();
    bool CheckContent(bool& fresh);
    // SQLite's message for the last failure.
    QString ErrorText() const;
    // Gives an empty store the registry's tables, in one transaction; with
    // `keepOpen` the transaction is left open for the change that follows.
    bool CreateSchema(bool keepOpen);

    QString path_;
    sqlite3* db_ = nullptr;
    Outcome outcome_ = Outcome::NotOpened;
    QString problem_;
    // The file that the last open examined, taken before it is opened (so
    // that a file put there meanwhile counts as a replacement); none when
    // that open had no file to look at.
    std::optional<FileIdentity> examined_;
    int busyTimeoutMs_ = 0;
    bool readOnlyAsked_ = false;
    bool inMemoryWithoutPath_ = false;
    std::map<std::string_view, std::unique_ptr<Statement>> prepared_;
};

} // namespace store
