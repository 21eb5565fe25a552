#pragma once

#include "store/sqlite_statement.h"

#include <QString>

#include <map>
#include <memory>
#include <string_view>

struct sqlite3;

namespace store {

// The registry's connection to its database file, and what is known of the
// store: Closed until an operation needs it (and again after another
// program's lock kept it from being checked, so that the next operation
// tries again), Ready once the file is open and known to be this registry's,
// Failed for the rest of the run when it cannot be used (a damaged or foreign
// file, no place for one). Problem() says why, for the player.
class Connection {
public:
    enum class State { Closed, Ready, Failed };

    explicit Connection(const QString& path) : path_(path) {}
    ~Connection() { Close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& Path() const { return path_; }
    sqlite3* Db() const { return db_; }
    State CurrentState() const { return state_; }
    // Why the store cannot be used, or can only be read; empty otherwise.
    const QString& Problem() const { return problem_; }

    // Applies at once when the database is open.
    void SetBusyTimeout(int milliseconds);
    // Before the first operation: the file is then only ever read.
    void SetReadOnly() { readOnlyAsked_ = true; }
    // Opens the store at the first operation that needs it, making it when
    // there is no file yet. True when it can be used; false when it cannot
    // (now, under another program's lock, or for the run).
    //
    // With `inChange`, a new store's tables are written in a transaction
    // that is left open for the change about to write, so that the tables
    // and its writes are one commit (SchemaUncommitted() is then true).
    bool EnsureOpen(bool inChange = false);
    void Close();
    // The open transaction holds the new store's tables, not yet committed.
    bool SchemaUncommitted() const { return schemaUncommitted_; }
    // The change that held the tables committed.
    void SchemaCommitted() { schemaUncommitted_ = false; }
    // The change that held the tables was rolled back: the file is empty
    // again, and the next operation opens it again and makes the tables.
    void SchemaRolledBack();

    // The last open found the store held by another program, and it has
    // not been opened since.
    bool HeldByAnother() const { return state_ != State::Ready && held_; }
    // The file was found empty while another connection held it to make
    // its tables: a store not made yet, so there is no key in it either.
    bool EmptyAndHeld() const { return state_ != State::Ready && emptyAndHeld_; }
    // Opened read-only, as asked, on an empty file, which gets no tables:
    // it has no key.
    bool WithoutTables() const { return state_ == State::Ready && withoutTables_; }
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
    // These close the connection, note why the store cannot be used, and
    // return false. Busy leaves the state Closed, to be tried again; the
    // others fail for the rest of the run.
    bool Fail(const QString& why);
    bool Unreadable(const QString& reason);
    bool CannotOpen(const QString& reason);
    bool Busy();
    // Busy on a file found empty: another connection is making its tables
    // in a change of its own (EmptyAndHeld()).
    bool HeldWhileEmpty();
    // A check or setting failed with `rc`: busy when another process holds
    // the lock, else unreadable for `why`.
    bool BusyOrUnreadable(int rc, const QString& why);

    // Opens the store file at Path() that is there, or with `create` makes
    // it, and checks it before anything may write: a file that is not ours,
    // damaged or unreadable is left exactly as it is; an empty one gets the
    // registry's tables. Ready on success.
    bool OpenFile(bool create, bool inChange = false);
    // Makes a store where there is none (registry_new_store.cpp).
    bool MakeStore(bool inChange);
    // Opens the store file with `flags`, extended result codes and the busy
    // timeout; the SQLite result code.
    int Connect(int flags);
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
    State state_ = State::Closed;
    QString problem_;
    int busyTimeoutMs_ = 0;
    bool readOnlyAsked_ = false;
    bool held_ = false;
    bool schemaUncommitted_ = false;
    bool emptyAndHeld_ = false;
    bool withoutTables_ = false;
    std::map<std::string_view, std::unique_ptr<Statement>> prepared_;
};

} // namespace store
