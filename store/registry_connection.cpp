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
// - The file examined is known by its device and inode. A file renamed over
//   it (a restore from a backup) is a new store, opened and checked as the
//   first one was, between two changes (ReopenIfReplaced): SQLite refuses
//   to write a file that is no longer at its path.
#include "store/registry_connection.h"

#include "store/registry_schema.h"
#include "store/store_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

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

bool Connection::IsOpen() const
{
    return outcome_ == Outcome::Ready || outcome_ == Outcome::NewTablesInChange ||
           outcome_ == Outcome::ReadyWithoutTables;
}

bool Connection::OpensAtNextUse() const
{
    return outcome_ == Outcome::NotOpened || outcome_ == Outcome::Busy || outcome_ == Outcome::BusyWhileEmpty;
}

bool Connection::EnsureOpen(bool inChange)
{
    if (IsOpen()) return true;
    if (!OpensAtNextUse()) return false;
    examined_.reset();
    if (path_.isEmpty()) {
        const QString why = QStringLiteral("There is no home folder to keep the scores in (HOME and XDG_CONFIG_HOME "
                                           "name none); nothing will be saved.");
        return inMemoryWithoutPath_ && !readOnlyAsked_ ? MakeStoreInMemory(why, inChange)
                                                       : Settle(Outcome::Failed, why);
    }
    if (!AnythingAt(path_)) return readOnlyAsked_ ? OpenFile(false) : MakeStore(inChange);
    examined_ = IdentityAt(path_);
    // A link is followed as the file system follows it; one that leads
    // nowhere, or round in a loop, is a store that cannot be opened, and it
    // is left as it is.
    if (QString why; !OpenableFileAt(path_, why)) return Settle(Outcome::Failed, CannotOpen(why));
    return OpenFile(false, inChange);
}

bool Connection::ReopenIfReplaced()
{
    // A change holds the file it started on to its end.
    const bool betweenChanges =
        outcome_ == Outcome::Ready ? sqlite3_get_autocommit(db_) != 0 : outcome_ == Outcome::Failed;
    if (!betweenChanges || !examined_ || IdentityAt(path_) == *examined_) return false;
    Settle(Outcome::NotOpened);
    if (AnythingAt(path_))
        EnsureOpen();
    else
        problem_ = QStringLiteral("The score file %1 is no longer there; nothing was saved.")
                       .arg(QDir::toNativeSeparators(path_));
    return true;
}

void Connection::MarkTablesCommitted()
{
    if (outcome_ == Outcome::NewTablesInChange) outcome_ = Outcome::Ready;
}

void Connection::CloseAfterTablesRolledBack()
{
    if (outcome_ == Outcome::NewTablesInChange) Settle(Outcome::NotOpened);
}

void Connection::CloseFile()
{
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
    if (Connect(flags) != SQLITE_OK) return Settle(Outcome::Failed, CannotOpen(ErrorText()));
    if (create) examined_ = IdentityAt(path_);
    if (readOnlyAsked_ && !ReadableAfterCutShortSave()) return false;

    bool fresh = false;
    if (!CheckContent(fresh)) return false;

    const bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
    // Only now, with the file known to be ours or empty, may a setting write.
    if (ExecSql(db_, "PRAGMA synchronous=EXTRA") != SQLITE_OK || ExecSql(db_, "PRAGMA foreign_keys=ON") != SQLITE_OK ||
        (!readOnly && ExecSql(db_, "PRAGMA journal_mode=DELETE") != SQLITE_OK))
        return SettleBusyOrUnreadable(sqlite3_errcode(db_), ErrorText(),
                                      fresh ? Outcome::BusyWhileEmpty : Outcome::Busy);
    if (fresh && !readOnly && !CreateSchema(inChange)) return false;

    if (readOnlyAsked_) return Settle(fresh ? Outcome::ReadyWithoutTables : Outcome::Ready);
    const Outcome ready = fresh && inChange && !readOnly ? Outcome::NewTablesInChange : Outcome::Ready;
    // A store whose folder takes no new file cannot make the journal of a
    // change: it is as read-only as the file itself, and said the same way.
    QString why;
    if (readOnly)
        why = QStringLiteral("read-only");
    else if (::access(QFile::encodeName(QFileInfo(path_).absolutePath()).constData(), W_OK | X_OK) != 0)
        why = QStringLiteral("its folder is read-only");
    if (why.isEmpty()) return Settle(ready);
    return Settle(ready, QStringLiteral("The score file %1 cannot be written (%2); the scores can be read but "
                                        "nothing will be saved.")
                             .arg(QDir::toNativeSeparators(path_), why));
}

bool Connection::ReadableAfterCutShortSave()
{
    std::int64_t tables = 0;
    const int first = QueryInt(db_, "SELECT count(*) FROM sqlite_schema", tables);
    // Held by another program: said now, after one wait rather than two.
    if (IsBusy(first)) return Settle(Outcome::Busy, InUse());
    if (first != SQLITE_READONLY_ROLLBACK) return true;
    // A save was cut short (the game ended in the middle of one): its
    // journal holds what the store held before, and it must be put back
    // before the store can be read. A read-only connection cannot, so a
    // read-write one does it, as the game's next start would, and writes
    // nothing else; then the store is read as before.
    CloseFile();
    int rc = Connect(SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    if (rc == SQLITE_OK) rc = QueryInt(db_, "SELECT count(*) FROM sqlite_schema", tables);
    if (rc != SQLITE_OK)
        return SettleBusyOrUnreadable(
            rc,
            QStringLiteral("a save was cut short, and what it changed cannot be put back here: %1").arg(ErrorText()));
    CloseFile();
    if (Connect(SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX) != SQLITE_OK)
        return Settle(Outcome::Failed, CannotOpen(ErrorText()));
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

namespace {

// The integrity check's verdict as a reason on one line: without the
// heading it puts before its findings ("*** in database main ***"), each
// finding kept.
QString DamageReason(const QString& verdict)
{
    QStringList findings = verdict.split(u'\n', Qt::SkipEmptyParts);
    findings.removeIf([](const QString& line) { return line.startsWith(QLatin1String("*** ")); });
    return QStringLiteral("it is damaged: ") +
           (findings.isEmpty() ? verdict.simplified() : findings.join(QStringLiteral("; ")));
}

} // namespace

// Reads only: is the file ours, empty (fresh), or something else?
bool Connection::CheckContent(bool& fresh)
{
    std::int64_t tables = 0;
    std::int64_t application = 0;
    std::int64_t version = 0;
    int rc = QueryInt(db_, "SELECT count(*) FROM sqlite_schema", tables);
    if (rc == SQLITE_OK) rc = QueryInt(db_, "PRAGMA application_id", application);
    if (rc == SQLITE_OK) rc = QueryInt(db_, "PRAGMA user_version", version);
    if (rc != SQLITE_OK) return SettleBusyOrUnreadable(rc, ErrorText());

    fresh = tables == 0 && application == 0;
    if (fresh) return true;
    if (application != kApplicationId)
        return Settle(Outcome::Failed, Unreadable(QStringLiteral("it holds another program's data")));
    if (version > kSchemaVersion)
        return Settle(Outcome::Failed, Unreadable(QStringLiteral("it was written by a newer version of the game")));

    Statement check(db_, "PRAGMA integrity_check(1)");
    rc = check.Step();
    if (rc != SQLITE_ROW) return SettleBusyOrUnreadable(rc, ErrorText());
    const QString verdict = check.ColumnText(0);
    if (verdict != QLatin1String("ok")) return Settle(Outcome::Failed, Unreadable(DamageReason(verdict)));
    return true;
}

bool Connection::CreateSchema(bool keepOpen)
{
    int rc = ExecSql(db_, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return SettleBusyOrUnreadable(rc, ErrorText(), Outcome::BusyWhileEmpty);
    // Another process may have made the schema while this one waited.
    std::int64_t tables = 0;
    rc = QueryInt(db_, "SELECT count(*) FROM sqlite_schema", tables);
    if (rc == SQLITE_OK && tables == 0) {
        for (const char* sql : kSchemaStatements) {
            rc = ExecSql(db_, sql);
            if (rc != SQLITE_OK) break;
        }
    }
    if (rc == SQLITE_OK && !keepOpen) rc = ExecSql(db_, "COMMIT");
    if (rc == SQLITE_OK) return true;
    const QString why = ErrorText();
    ExecSql(db_, "ROLLBACK");
    return SettleBusyOrUnreadable(rc, why, Outcome::BusyWhileEmpty);
}

bool Connection::Settle(Outcome outcome, const QString& problem)
{
    outcome_ = outcome;
    problem_ = problem;
    if (IsOpen()) return true;
    CloseFile();
    return false;
}

bool Connection::SettleBusyOrUnreadable(int rc, const QString& why, Outcome busy)
{
    if (IsBusy(rc)) return Settle(busy, InUse());
    return Settle(Outcome::Failed, Unreadable(why));
}

QString Connection::Unreadable(const QString& reason) const
{
    return QStringLiteral("The score file %1 cannot be read (%2); it is left untouched and nothing will be saved.")
        .arg(QDir::toNativeSeparators(path_), reason);
}

QString Connection::CannotOpen(const QString& reason) const
{
    return QStringLiteral("The score file %1 cannot be opened (%2); nothing will be saved.")
        .arg(QDir::toNativeSeparators(path_), reason);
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
