// Opening the registry's database file and checking it.
//
// - Rollback journal (journal_mode=DELETE) with synchronous=EXTRA: every
//   commit is on disk when it returns, including the unlink of the journal
//   that marks the commit (FULL alone does not sync the folder after it). A
//   rollback journal, unlike WAL, needs no shared-memory file, so the store
//   also works on network home folders and can still be read from a
//   read-only folder.
// - A file that is there is opened without SQLITE_OPEN_CREATE and is only
//   read until it is known to be ours (application_id) or empty and whole: a
//   full integrity check, because a damaged index passes the quick one and
//   lookups through it would miss keys that are there. A foreign, damaged or
//   unreadable file is left exactly as it is.
// - busy_timeout makes two processes wait for each other; a check that
//   waits longer than that leaves the store closed, to be tried again.
#include "store/registry_connection.h"

#include "store/registry_schema.h"
#include "store/store_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <unistd.h>

namespace store {

bool Connection::IsBusy(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

void Connection::SetBusyTimeout(int milliseconds)
{
    busyTimeoutMs_ = milliseconds;
    if (db_) sqlite3_busy_timeout(db_, milliseconds);
}

bool Connection::EnsureOpen(bool inChange)
{
    switch (state_) {
    case State::Ready:
        return true;
    case State::Failed:
        return false;
    case State::Closed:
        break;
    }
    emptyAndHeld_ = false;
    if (path_.isEmpty())
        return Fail(QStringLiteral("There is no home folder to keep the scores in (HOME and XDG_CONFIG_HOME name "
                                   "none); nothing will be saved."));
    if (!AnythingAt(path_)) return readOnlyAsked_ ? OpenFile(false) : MakeStore(inChange);
    // A link is followed as the file system follows it; one that leads
    // nowhere, or round in a loop, is a store that cannot be opened, and it
    // is left as it is.
    if (QString why; !OpenableFileAt(path_, why)) return CannotOpen(why);
    return OpenFile(false, inChange);
}

void Connection::SchemaRolledBack()
{
    if (!schemaUncommitted_) return;
    schemaUncommitted_ = false;
    Close();
    state_ = State::Closed;
}

void Connection::Close()
{
    schemaUncommitted_ = false;
    prepared_.clear();
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool Connection::OpenFile(bool create, bool inChange)
{
    // Never SQLITE_OPEN_CREATE on a file that is there: nothing may replace it.
    const int flags =
        (readOnlyAsked_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0)) |
        SQLITE_OPEN_NOMUTEX;
    if (Connect(flags) != SQLITE_OK) return CannotOpen(ErrorText());
    if (readOnlyAsked_ && !ReadableAfterCutShortSave()) return false;

    bool fresh = false;
    if (!CheckContent(fresh)) return false;

    const bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
    // Only now, with the file known to be ours or empty, may a setting write.
    if (ExecSql(db_, "PRAGMA synchronous=EXTRA") != SQLITE_OK || ExecSql(db_, "PRAGMA foreign_keys=ON") != SQLITE_OK ||
        (!readOnly && ExecSql(db_, "PRAGMA journal_mode=DELETE") != SQLITE_OK)) {
        if (fresh && IsBusy(sqlite3_errcode(db_))) return HeldWhileEmpty();
        return BusyOrUnreadable(sqlite3_errcode(db_), ErrorText());
    }
    if (fresh && !readOnly && !CreateSchema(inChange)) return false;

    state_ = State::Ready;
    withoutTables_ = fresh && readOnlyAsked_;
    held_ = false;
    problem_.clear();
    if (readOnlyAsked_) return true;
    // A store whose folder takes no new file cannot make the journal of a
    // change: it is as read-only as the file itself, and said the same way.
    QString why;
    if (readOnly)
        why = QStringLiteral("read-only");
    else if (::access(QFile::encodeName(QFileInfo(path_).absolutePath()).constData(), W_OK | X_OK) != 0)
        why = QStringLiteral("its folder is read-only");
    if (!why.isEmpty())
        problem_ = QStringLiteral("The score file %1 cannot be written (%2); the scores can be read but nothing "
                                  "will be saved.")
                       .arg(QDir::toNativeSeparators(path_), why);
    return true;
}

bool Connection::ReadableAfterCutShortSave()
{
    std::int64_t tables = 0;
    const int first = QueryInt(db_, "SELECT count(*) FROM sqlite_schema", tables);
    // Held by another program: said now, after one wait rather than two.
    if (IsBusy(first)) return Busy();
    if (first != SQLITE_READONLY_ROLLBACK) return true;
    // A save was cut short (the game ended in the middle of one): its
    // journal holds what the store held before, and it must be put back
    // before the store can be read. A read-only connection cannot, so a
    // read-write one does it, as the game's next start would, and writes
    // nothing else; then the store is read as before.
    Close();
    int rc = Connect(SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    if (rc == SQLITE_OK) rc = QueryInt(db_, "SELECT count(*) FROM sqlite_schema", tables);
    if (rc != SQLITE_OK) {
        if (IsBusy(rc)) return Busy();
        return Unreadable(
            QStringLiteral("a save was cut short, and what it changed cannot be put back here: %1").arg(ErrorText()));
    }
    Close();
    if (Connect(SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX) != SQLITE_OK) return CannotOpen(ErrorText());
    return true;
}

int Connection::Connect(int flags)
{
    const int rc = sqlite3_open_v2(QFile::encodeName(path_).constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
    return rc;
}

// Reads only: is the file ours, empty (fresh), or something else?
bool Connection::CheckContent(bool& fresh)
{
    std::int64_t tables = 0;
    std::int64_t application = 0;
    std::int64_t version = 0;
    int rc = QueryInt(db_, "SELECT count(*) FROM sqlite_schema", tables);
    if (rc == SQLITE_OK) rc = QueryInt(db_, "PRAGMA application_id", application);
    if (rc == SQLITE_OK) rc = QueryInt(db_, "PRAGMA user_version", version);
    if (rc != SQLITE_OK) return BusyOrUnreadable(rc, ErrorText());

    fresh = tables == 0 && application == 0;
    if (fresh) return true;
    if (application != kApplicationId) return Unreadable(QStringLiteral("it holds another program's data"));
    if (version > kSchemaVersion) return Unreadable(QStringLiteral("it was written by a newer version of the game"));

    Statement check(db_, "PRAGMA integrity_check(1)");
    rc = check.Step();
    if (rc != SQLITE_ROW) return BusyOrUnreadable(rc, ErrorText());
    const QString verdict = check.ColumnText(0);
    if (verdict != QLatin1String("ok")) return Unreadable(verdict);
    return true;
}

bool Connection::CreateSchema(bool keepOpen)
{
    int rc = ExecSql(db_, "BEGIN IMMEDIATE");
    if (IsBusy(rc)) return HeldWhileEmpty();
    if (rc != SQLITE_OK) return Unreadable(ErrorText());
    // Another process may have made the schema while this one waited.
    std::int64_t tables = 0;
    rc = QueryInt(db_, "SELECT count(*) FROM sqlite_schema", tables);
    if (rc == SQLITE_OK && tables == 0) {
        for (const char* sql : kSchemaStatements) {
            rc = ExecSql(db_, sql);
            if (rc != SQLITE_OK) break;
        }
    }
    if (rc == SQLITE_OK && keepOpen) {
        schemaUncommitted_ = true;
        return true;
    }
    if (rc == SQLITE_OK) rc = ExecSql(db_, "COMMIT");
    if (rc == SQLITE_OK) return true;
    const QString why = ErrorText();
    ExecSql(db_, "ROLLBACK");
    if (IsBusy(rc)) return HeldWhileEmpty();
    return Unreadable(why);
}

bool Connection::Fail(const QString& why)
{
    Close();
    state_ = State::Failed;
    held_ = false;
    problem_ = why;
    return false;
}

bool Connection::Unreadable(const QString& reason)
{
    return Fail(QStringLiteral("The score file %1 cannot be read (%2); it is left untouched and nothing will be "
                               "saved.")
                    .arg(QDir::toNativeSeparators(path_), reason));
}

bool Connection::CannotOpen(const QString& reason)
{
    return Fail(QStringLiteral("The score file %1 cannot be opened (%2); nothing will be saved.")
                    .arg(QDir::toNativeSeparators(path_), reason));
}

bool Connection::Busy()
{
    held_ = true;
    problem_ = InUse();
    Close();
    return false;
}

bool Connection::HeldWhileEmpty()
{
    Busy();
    emptyAndHeld_ = true;
    return false;
}

bool Connection::BusyOrUnreadable(int rc, const QString& why)
{
    return IsBusy(rc) ? Busy() : Unreadable(why);
}

QString Connection::ErrorText() const
{
    return QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : "out of memory");
}

QString Connection::InUse() const
{
    return QStringLiteral("The score file %1 is in use by another program (%2); try again later.")
        .arg(QDir::toNativeSeparators(path_), ErrorText());
}

QString Connection::ReadFailure(int rc) const
{
    if (IsBusy(rc)) return InUse();
    return QStringLiteral("The score file %1 cannot be read (%2).").arg(QDir::toNativeSeparators(path_), ErrorText());
}

ResetWhenDone Connection::Prepared(const char* sql)
{
    std::unique_ptr<Statement>& kept = prepared_[sql];
    if (!kept || !kept->Prepared()) kept = std::make_unique<Statement>(db_, sql);
    return ResetWhenDone(*kept);
}

} // namespace store
