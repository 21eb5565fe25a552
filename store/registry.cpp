// The registry kept in one SQLite database.
//
// Settings, and why:
// - Rollback journal (journal_mode=DELETE) with synchronous=EXTRA: every
//   commit is on disk when it returns, including the unlink of the journal
//   that marks the commit (FULL alone does not sync the folder after it). A
//   rollback journal, unlike WAL, needs no shared-memory file, so the store
//   also works on network home folders and can still be read from a
//   read-only folder.
// - Every change takes the write lock at its start (BEGIN IMMEDIATE or a
//   single statement), so two processes never dead-lock on a lock upgrade;
//   busy_timeout makes them wait for each other, and an operation that waits
//   longer than that fails with its usual message.
// - A file that is there is opened without SQLITE_OPEN_CREATE and is only
//   read until it is known to be ours (application_id) or empty and whole: a
//   full integrity check, because a damaged index passes the quick one and
//   lookups through it would miss keys that are there. A foreign, damaged or
//   unreadable file is left exactly as it is.
// - A new store is built under a name of its own beside the final one, with
//   no journal and no syncs (a crash leaves only that spare file), together
//   with the change that caused it when that is a transaction (the first
//   run's defaults); then it is synced once and renamed into place in one
//   step that never replaces a file, and the folder is synced. The store thus
//   appears whole or not at all, at the cost of two syncs instead of a dozen.
//   The folder syncs report nothing and only the store's next commit relies
//   on them, so they run on a thread of their own that every commit waits
//   for, and a first start does not wait for them before its first frame.
//   Should another copy of the game place its store first, that one is
//   opened as any existing store and the change is made again in it.
// - Only a lookup that runs and finds no row says that a key is absent; a
//   store that cannot be read is an error, never an empty registry.
#include "store/registry.h"

#include "store/registry_schema.h"
#include "store/sqlite_statement.h"
#include "store/store_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <sqlite3.h>

#include <map>
#include <memory>
#include <string_view>
#include <system_error>
#include <thread>

namespace store {
namespace {

QString FailedToSet(const QString& name)
{
    return QStringLiteral("Failed to set data for '%1'").arg(name);
}

QString FailedToGet(const QString& name)
{
    return QStringLiteral("Failed to get data for '%1'").arg(name);
}

QString Fold(const QString& name)
{
    return name.toCaseFolded();
}

// Splits "A\B\C" (or "\A\B\C") into its key names; empty when a name is empty.
QStringList SplitPath(const QString& path)
{
    QString rest = path;
    if (rest.startsWith(QLatin1Char('\\'))) rest.remove(0, 1);
    if (rest.isEmpty()) return {};
    QStringList names = rest.split(QLatin1Char('\\'));
    for (const QString& name : names)
        if (name.isEmpty()) return {};
    return names;
}

// The store holds a few pages and runs one statement at a time: SQLite's
// per-connection slab of small allocations and its page cache's up-front
// block would only add to the game's memory. Set before SQLite starts, once
// (later calls are refused, which changes nothing).
void ConfigureSqliteOnce()
{
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 0, 0);
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
        return true;
    }();
    (void)configured;
}

bool IsBusy(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

} // namespace

struct TRegistry::Impl {
    enum class State { Closed, Ready, Failed };

    QString path;
    RootKey root = HKEY_CURRENT_USER;
    sqlite3* db = nullptr;
    State state = State::Closed;
    QString problem; // why the store cannot be used (or only read)
    int busyTimeoutMs = kDefaultBusyTimeoutMs;
    bool readOnlyAsked = false;

    std::int64_t currentKey = 0; // 0: no key is current
    QString currentPath;
    // The statements of value and key lookups and writes, each prepared once
    // for the connection, found by their SQL: a start-up reads nineteen
    // values, a first start writes as many. Each use resets its statement
    // when it ends, so none holds a lock between uses.
    std::map<std::string_view, std::unique_ptr<Statement>> prepared;
    ResetWhenDone Prepared(const char* sql)
    {
        std::unique_ptr<Statement>& kept = prepared[sql];
        if (!kept || !kept->Prepared()) kept = std::make_unique<Statement>(db, sql);
        return ResetWhenDone(*kept);
    }

    // A transaction that takes the write lock at its first write
    // (Transaction::Start::AtFirstWrite), and the first value it wrote.
    enum class FirstWriteLock { None, Waiting, Held, Failed };
    FirstWriteLock firstWriteLock = FirstWriteLock::None;
    QString firstValue;
    // How many Transaction objects are alive; only the outermost one acts.
    int openChanges = 0;
    // The outermost transaction is over, committed or not.
    void EndChange()
    {
        firstWriteLock = FirstWriteLock::None;
        --openChanges;
    }

    // While a new store is built: the file it is built in, the folders made
    // for it, and the key writes of the change, to be made again in a store
    // that another program placed first.
    QString newFile;
    QStringList foldersMade;
    struct KeyWrite {
        QString keyPath;
        enum class Kind { MakeKey, Set, Remove } kind;
        QString name;
        std::uint32_t type = 0;
        QByteArray data;
    };
    QList<KeyWrite> newWrites;
    // The folder's file system cannot place a file without replacing one:
    // the store is then made in place, its first change journalled.
    bool makeInPlace = false;

    // The syncs of a new store's folder entries, while they run.
    std::thread entrySyncs;

    ~Impl()
    {
        CloseDatabase();
        if (!newFile.isEmpty()) QFile::remove(newFile);
        AwaitEntrySyncs();
    }

    void AwaitEntrySyncs()
    {
        if (entrySyncs.joinable()) entrySyncs.join();
    }

    void CloseDatabase()
    {
        prepared.clear();
        sqlite3_close_v2(db);
        db = nullptr;
    }

    QString ErrorText() const { return QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory"); }

    bool Fail(const QString& why)
    {
        CloseDatabase();
        state = State::Failed;
        problem = why;
        return false;
    }

    bool Unreadable(const QString& reason)
    {
        return Fail(QStringLiteral("The score file %1 cannot be read (%2); it is left untouched and nothing will be "
                                   "saved.")
                        .arg(QDir::toNativeSeparators(path), reason));
    }
    bool CannotOpen(const QString& reason)
    {
        return Fail(QStringLiteral("The score file %1 cannot be opened (%2); nothing will be saved.")
                        .arg(QDir::toNativeSeparators(path), reason));
    }
    // Opens `file` as the connection, with extended result codes and the
    // busy timeout; the SQLite result code.
    int Connect(const QString& file, int flags)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, flags, nullptr);
        if (rc != SQLITE_OK) return rc;
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, busyTimeoutMs);
        // A commit is durable only once the entries that lead to the file are.
        sqlite3_commit_hook(
            db,
            [](void* impl) {
                static_cast<Impl*>(impl)->AwaitEntrySyncs();
                return 0;
            },
            this);
        return rc;
    }

    QString InUse() const
    {
        return QStringLiteral("The score file %1 is in use by another program (%2); try again later.")
            .arg(QDir::toNativeSeparators(path), ErrorText());
    }

    // Another process holds the lock: try again at the next operation.
    bool Busy()
    {
        problem = InUse();
        CloseDatabase();
        return false;
    }

    // A check or setting on the store failed with `rc`: busy when another
    // process holds the lock, else unreadable for `why`.
    bool BusyOrUnreadable(int rc, const QString& why) { return IsBusy(rc) ? Busy() : Unreadable(why); }

    // Why a lookup on the open store failed, for the player.
    QString ReadFailure(int rc) const
    {
        if (IsBusy(rc)) return InUse();
        return QStringLiteral("The score file %1 cannot be read (%2).")
            .arg(QDir::toNativeSeparators(path), ErrorText());
    }

    // Before a write: takes the lock of a transaction started at its first
    // write. False when the lock cannot be had (now or at an earlier write).
    bool TakeFirstWriteLock()
    {
        if (firstWriteLock == FirstWriteLock::Waiting)
            firstWriteLock =
                ExecSql(db, "BEGIN IMMEDIATE") == SQLITE_OK ? FirstWriteLock::Held : FirstWriteLock::Failed;
        return firstWriteLock != FirstWriteLock::Failed;
    }

    bool EnsureOpen();
    bool CheckContent(bool& fresh);
    bool CreateSchema();
    bool BuildNewStore();
    // Makes the entries of the folders made for the store survive a power
    // loss, and the file's own entry when `file`, on the thread of the
    // entry syncs.
    void SyncNewEntries(bool file)
    {
        QStringList folders;
        for (const QString& made : std::as_const(foldersMade))
            folders.append(QFileInfo(made).absolutePath());
        if (file) folders.append(QFileInfo(path).absolutePath());
        foldersMade.clear();
        AwaitEntrySyncs();
        if (folders.isEmpty()) return;
        const auto syncAll = [folders] {
            for (const QString& folder : folders)
                SyncFolder(folder);
        };
        try {
            entrySyncs = std::thread(syncAll);
        } catch (const std::system_error&) {
            syncAll(); // no thread to be had: here and now
        }
    }
    // Places the new store under its own name: false when it could not be
    // placed, or the change could not be made again in the store found there.
    bool PlaceNewStore();
    // Drops the new store and what was made in it; the next operation starts
    // again from a missing file.
    void DropNewStore();
    void Remember(KeyWrite::Kind kind, const QString& name = {}, std::uint32_t type = 0, const QByteArray& data = {})
    {
        if (!newFile.isEmpty()) newWrites.append(KeyWrite{currentPath, kind, name, type, data});
    }
    bool Put(std::int64_t key, const QString& name, std::uint32_t type, const QByteArray& data);
    bool Remove(std::int64_t key, const QString& name);

    // nullopt when the key is absent (and not to be created) or on failure;
    // `error` is then SQLITE_DONE for an absent key, else the failure.
    std::optional<std::int64_t> FindKey(const QStringList& names, bool create, QStringList& storedNames,
                                        int* error = nullptr);
    // The current key's value, or nullopt when missing; throws on failure.
    std::optional<Value> Lookup(const QString& name);
    void Write(const QString& name, std::uint32_t type, const QByteArray& data);
    // True only when a lookup succeeds and finds no such key.
    bool KeyIsGone(std::int64_t key);
};

bool TRegistry::Impl::EnsureOpen()
{
    if (state == State::Ready) return true;
    if (state == State::Failed) return false;
    if (path.isEmpty())
        return Fail(QStringLiteral("There is no home folder to keep the scores in (HOME and XDG_CONFIG_HOME name "
                                   "none); nothing will be saved."));

    const QFileInfo file(path);
    const bool exists = file.exists();
    const QString folder = file.absolutePath();
    if (!exists && !readOnlyAsked) {
        QString why;
        foldersMade.clear();
        if (!MakeFolders(folder, foldersMade, why))
            return Fail(QStringLiteral("The score folder %1 cannot be created (%2); nothing will be saved.")
                            .arg(QDir::toNativeSeparators(folder), why));
        if (!makeInPlace) {
            if (!BuildNewStore()) return false;
            // Outside a change the empty store is placed at once; a change
            // waits to be placed with it.
            return openChanges > 0 || PlaceNewStore();
        }
    }

    // Never SQLITE_OPEN_CREATE on a file that is there: nothing may replace it.
    const int flags =
        (readOnlyAsked ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | (exists ? 0 : SQLITE_OPEN_CREATE)) |
        SQLITE_OPEN_NOMUTEX;
    if (Connect(path, flags) != SQLITE_OK) return CannotOpen(ErrorText());

    bool fresh = false;
    if (!CheckContent(fresh)) return false;

    const bool readOnly = sqlite3_db_readonly(db, "main") == 1;
    // Only now, with the file known to be ours or empty, may a setting write.
    if (ExecSql(db, "PRAGMA synchronous=EXTRA") != SQLITE_OK || ExecSql(db, "PRAGMA foreign_keys=ON") != SQLITE_OK ||
        (!readOnly && ExecSql(db, "PRAGMA journal_mode=DELETE") != SQLITE_OK)) {
        return BusyOrUnreadable(sqlite3_errcode(db), ErrorText());
    }
    if (fresh && !readOnly && !CreateSchema()) return false;
    // Made in place: each new folder's entry, and the file's in the last one.
    if (!exists) SyncNewEntries(true);

    state = State::Ready;
    problem.clear();
    if (readOnly && !readOnlyAsked)
        problem = QStringLiteral("The score file %1 cannot be written (read-only); the scores can be read but nothing "
                                 "will be saved.")
                      .arg(QDir::toNativeSeparators(path));
    return true;
}

bool TRegistry::Impl::BuildNewStore()
{
    newFile =
        QStringLiteral("%1.new-%2").arg(path).arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    newWrites.clear();
    if (Connect(newFile, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX) != SQLITE_OK) {
        const QString why = ErrorText();
        DropNewStore();
        return CannotOpen(why);
    }
    // No other program sees this file before it is placed, and a crash
    // before then leaves it unused: it needs neither syncs nor a journal on
    // disk (the one in memory still rolls back a failed change).
    if (ExecSql(db, "PRAGMA synchronous=OFF") != SQLITE_OK || ExecSql(db, "PRAGMA foreign_keys=ON") != SQLITE_OK ||
        ExecSql(db, "PRAGMA journal_mode=MEMORY") != SQLITE_OK) {
        const QString why = ErrorText();
        DropNewStore();
        return Unreadable(why);
    }
    if (!CreateSchema()) {
        DropNewStore();
        return false;
    }
    state = State::Ready;
    problem.clear();
    return true;
}

bool TRegistry::Impl::PlaceNewStore()
{
    const QString built = newFile;
    const QList<KeyWrite> writes = newWrites;
    const QString keyPath = currentPath;
    CloseDatabase();
    newFile.clear();
    newWrites.clear();
    state = State::Closed;
    QString why;
    Placed placed = Placed::Failed;
    if (SyncFile(built, why)) placed = PlaceWithoutReplacing(built, path, why);
    if (placed != Placed::Yes) QFile::remove(built);
    if (placed == Placed::Unsupported) makeInPlace = true;
    // The key is found again in the placed store, below.
    currentKey = 0;
    currentPath.clear();
    if (placed == Placed::Failed) return CannotOpen(why);
    SyncNewEntries(placed == Placed::Yes);
    // The placed file is opened as every existing store is, checks and all.
    if (!EnsureOpen()) return false;
    bool done = true;
    if (placed != Placed::Yes && !writes.isEmpty()) {
        // Another program placed its store first, or the store was made in
        // place: the change is made again in it, as one transaction, as if
        // this one had waited for the other's lock.
        done = ExecSql(db, "BEGIN IMMEDIATE") == SQLITE_OK;
        for (const KeyWrite& write : writes) {
            if (!done) break;
            QStringList stored;
            const auto key = FindKey(SplitPath(write.keyPath), true, stored);
            done = key && (write.kind == KeyWrite::Kind::MakeKey ||
                           (write.kind == KeyWrite::Kind::Set ? Put(*key, write.name, write.type, write.data)
                                                              : Remove(*key, write.name)));
        }
        if (done) done = ExecSql(db, "COMMIT") == SQLITE_OK;
        if (!done) {
            if (IsBusy(sqlite3_errcode(db))) problem = InUse();
            ExecSql(db, "ROLLBACK");
        }
    }
    if (done && !keyPath.isEmpty()) {
        QStringList stored;
        if (const auto key = FindKey(SplitPath(keyPath), false, stored)) {
            currentKey = *key;
            currentPath = stored.join(QLatin1Char('\\'));
        }
    }
    return done;
}

void TRegistry::Impl::DropNewStore()
{
    CloseDatabase();
    if (!newFile.isEmpty()) QFile::remove(newFile);
    newFile.clear();
    newWrites.clear();
    foldersMade.clear();
}

// Reads only: is the file ours, empty (fresh), or something else?
bool TRegistry::Impl::CheckContent(bool& fresh)
{
    std::int64_t tables = 0;
    std::int64_t application = 0;
    std::int64_t version = 0;
    int rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", tables);
    if (rc == SQLITE_OK) rc = QueryInt(db, "PRAGMA application_id", application);
    if (rc == SQLITE_OK) rc = QueryInt(db, "PRAGMA user_version", version);
    if (rc != SQLITE_OK) return BusyOrUnreadable(rc, ErrorText());

    fresh = tables == 0 && application == 0;
    if (fresh) return true;
    if (application != kApplicationId) return Unreadable(QStringLiteral("it holds another program's data"));
    if (version > kSchemaVersion) return Unreadable(QStringLiteral("it was written by a newer version of the game"));

    Statement check(db, "PRAGMA integrity_check(1)");
    rc = check.Step();
    if (rc != SQLITE_ROW) return BusyOrUnreadable(rc, ErrorText());
    const QString verdict = check.ColumnText(0);
    if (verdict != QLatin1String("ok")) return Unreadable(verdict);
    return true;
}

bool TRegistry::Impl::CreateSchema()
{
    int rc = ExecSql(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return BusyOrUnreadable(rc, ErrorText());
    // Another process may have made the schema while this one waited.
    std::int64_t tables = 0;
    rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", tables);
    if (rc == SQLITE_OK && tables == 0) {
        for (const char* sql : kSchemaStatements) {
            rc = ExecSql(db, sql);
            if (rc != SQLITE_OK) break;
        }
    }
    if (rc == SQLITE_OK) rc = ExecSql(db, "COMMIT");
    if (rc == SQLITE_OK) return true;
    const QString why = ErrorText();
    ExecSql(db, "ROLLBACK");
    return BusyOrUnreadable(rc, why);
}

std::optional<std::int64_t> TRegistry::Impl::FindKey(const QStringList& names, bool create, QStringList& storedNames,
                                                     int* error)
{
    std::int64_t parent = 0;
    storedNames.clear();
    for (const QString& name : names) {
        const ResetWhenDone find = Prepared("SELECT id, name FROM keys WHERE root = ?1 AND parent = ?2 AND fold = ?3");
        find->Bind(1, std::int64_t(root));
        find->Bind(2, parent);
        find->Bind(3, Fold(name));
        const int rc = find->Step();
        if (rc == SQLITE_ROW) {
            parent = find->ColumnInt(0);
            storedNames.append(find->ColumnText(1));
            continue;
        }
        if (rc != SQLITE_DONE || !create) {
            if (error) *error = rc;
            return std::nullopt;
        }
        const ResetWhenDone insert = Prepared("INSERT INTO keys (root, parent, name, fold) VALUES (?1, ?2, ?3, ?4)");
        insert->Bind(1, std::int64_t(root));
        insert->Bind(2, parent);
        insert->Bind(3, name);
        insert->Bind(4, Fold(name));
        if (const int inserted = insert->Step(); inserted != SQLITE_DONE) {
            if (error) *error = inserted;
            return std::nullopt;
        }
        parent = sqlite3_last_insert_rowid(db);
        storedNames.append(name);
    }
    return parent;
}

std::optional<TRegistry::Value> TRegistry::Impl::Lookup(const QString& name)
{
    if (currentKey == 0 || !EnsureOpen()) throw ERegistryException(FailedToGet(name));
    const ResetWhenDone read = Prepared("SELECT name, type, data FROM key_values WHERE key_id = ?1 AND fold = ?2");
    read->Bind(1, currentKey);
    read->Bind(2, Fold(name));
    const int rc = read->Step();
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) throw ERegistryException(FailedToGet(name));
    return Value{read->ColumnText(0), std::uint32_t(read->ColumnInt(1)), read->ColumnBlob(2)};
}

void TRegistry::Impl::Write(const QString& name, std::uint32_t type, const QByteArray& data)
{
    if (currentKey == 0 || !EnsureOpen() || !TakeFirstWriteLock()) throw ERegistryException(FailedToSet(name));
    if (firstWriteLock == FirstWriteLock::Held && firstValue.isEmpty()) firstValue = name;
    if (!Put(currentKey, name, type, data)) throw ERegistryException(FailedToSet(name));
    Remember(KeyWrite::Kind::Set, name, type, data);
}

bool TRegistry::Impl::Put(std::int64_t key, const QString& name, std::uint32_t type, const QByteArray& data)
{
    // A replaced value keeps its place in the order and its first spelling.
    const ResetWhenDone write =
        Prepared("INSERT INTO key_values (key_id, name, fold, type, data) VALUES (?1, ?2, ?3, ?4, ?5) "
                 "ON CONFLICT (key_id, fold) DO UPDATE SET type = excluded.type, data = excluded.data");
    write->Bind(1, key);
    write->Bind(2, name);
    write->Bind(3, Fold(name));
    write->Bind(4, std::int64_t(type));
    write->BindBlob(5, data);
    return write->Step() == SQLITE_DONE;
}

bool TRegistry::Impl::Remove(std::int64_t key, const QString& name)
{
    const ResetWhenDone remove = Prepared("DELETE FROM key_values WHERE key_id = ?1 AND fold = ?2");
    remove->Bind(1, key);
    remove->Bind(2, Fold(name));
    return remove->Step() == SQLITE_DONE;
}

bool TRegistry::Impl::KeyIsGone(std::int64_t key)
{
    const ResetWhenDone find = Prepared("SELECT 1 FROM keys WHERE id = ?1");
    find->Bind(1, key);
    return find->Step() == SQLITE_DONE;
}

QString TRegistry::DefaultDatabasePath()
{
    return store::DefaultDatabasePath();
}

TRegistry::TRegistry(const QString& databasePath) : impl_(std::make_unique<Impl>())
{
    ConfigureSqliteOnce();
    impl_->path = databasePath;
}

TRegistry::~TRegistry() = default;

void TRegistry::SetRootKey(RootKey root)
{
    CloseKey();
    impl_->root = root;
}

bool TRegistry::OpenKey(const QString& path, bool canCreate)
{
    const QStringList names = SplitPath(path);
    if (names.isEmpty() || !impl_->EnsureOpen()) return false;
    sqlite3* db = impl_->db;
    QStringList stored;
    if (!canCreate) {
        const auto key = impl_->FindKey(names, false, stored);
        if (!key) return false;
        impl_->currentKey = *key;
        impl_->currentPath = stored.join(QLatin1Char('\\'));
        return true;
    }
    // Making a key is a write: it takes the lock of a transaction that waits
    // for its first write.
    if (!impl_->TakeFirstWriteLock()) return false;
    // Inside a caller's transaction the keys become part of it.
    const bool ownTransaction = sqlite3_get_autocommit(db) != 0;
    if (ownTransaction && ExecSql(db, "BEGIN IMMEDIATE") != SQLITE_OK) return false;
    auto key = impl_->FindKey(names, true, stored);
    if (ownTransaction) {
        if (key && ExecSql(db, "COMMIT") != SQLITE_OK) key.reset();
        if (!key) ExecSql(db, "ROLLBACK");
    }
    if (!key) return false;
    impl_->currentKey = *key;
    impl_->currentPath = stored.join(QLatin1Char('\\'));
    impl_->Remember(Impl::KeyWrite::Kind::MakeKey);
    return true;
}

bool TRegistry::OpenExistingKey(const QString& path)
{
    const QStringList names = SplitPath(path);
    if (names.isEmpty()) return false;
    // No file yet: there is no key either, and the store is made by the
    // change that writes the first one.
    if (impl_->state == Impl::State::Closed && !impl_->path.isEmpty() && !QFileInfo::exists(impl_->path)) return false;
    if (!impl_->EnsureOpen()) {
        // No file yet, or no place for one: there is no key either.
        if (impl_->path.isEmpty() || !QFileInfo::exists(impl_->path)) return false;
        throw ERegistryException(impl_->problem);
    }
    QStringList stored;
    int error = SQLITE_OK;
    const auto key = impl_->FindKey(names, false, stored, &error);
    if (!key) {
        if (error == SQLITE_DONE) return false;
        throw ERegistryException(impl_->ReadFailure(error));
    }
    impl_->currentKey = *key;
    impl_->currentPath = stored.join(QLatin1Char('\\'));
    return true;
}

void TRegistry::CloseKey()
{
    impl_->currentKey = 0;
    impl_->currentPath.clear();
}

bool TRegistry::HasCurrentKey() const
{
    return impl_->currentKey != 0;
}

QString TRegistry::CurrentPath() const
{
    return impl_->currentPath;
}

void TRegistry::WriteString(const QString& name, const QString& value)
{
    impl_->Write(name, REG_SZ, value.toUtf8() + '\0');
}

void TRegistry::WriteInteger(const QString& name, std::int32_t value)
{
    const auto bits = std::uint32_t(value);
    QByteArray data(4, '\0');
    for (int i = 0; i < 4; ++i)
        data[i] = char((bits >> (8 * i)) & 0xffu);
    impl_->Write(name, REG_DWORD, data);
}

QString TRegistry::ReadString(const QString& name)
{
    return TextFromUtf8(ReadStringBytes(name));
}

QByteArray TRegistry::ReadStringBytes(const QString& name)
{
    const auto value = impl_->Lookup(name);
    if (!value || value->data.isEmpty()) return {};
    if (value->type != REG_SZ && value->type != REG_EXPAND_SZ)
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
    const qsizetype end = value->data.indexOf('\0');
    return end < 0 ? value->data : value->data.left(end);
}

std::int32_t TRegistry::ReadInteger(const QString& name)
{
    const auto value = impl_->Lookup(name);
    // As with a four-byte buffer: too much data fails before the type counts.
    if (!value || value->data.size() > 4) throw ERegistryException(FailedToGet(name));
    if (value->type != REG_DWORD) throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
    std::uint32_t bits = 0;
    for (qsizetype i = 0; i < value->data.size(); ++i)
        bits |= std::uint32_t(std::uint8_t(value->data[i])) << (8 * i);
    return std::int32_t(bits);
}

std::optional<TRegistry::Value> TRegistry::ReadValue(const QString& name)
{
    return impl_->Lookup(name);
}

void TRegistry::WriteValue(const QString& name, std::uint32_t type, const QByteArray& data)
{
    impl_->Write(name, type, data);
}

bool TRegistry::DeleteValue(const QString& name)
{
    const QString failed = QStringLiteral("Failed to delete '%1'").arg(name);
    if (impl_->currentKey == 0 || !impl_->EnsureOpen() || !impl_->TakeFirstWriteLock())
        throw ERegistryException(failed);
    if (!impl_->Remove(impl_->currentKey, name)) throw ERegistryException(failed);
    impl_->Remember(Impl::KeyWrite::Kind::Remove, name);
    return sqlite3_changes(impl_->db) > 0;
}

QList<TRegistry::Value> TRegistry::Values()
{
    const QString failed = QStringLiteral("Failed to get the values of '%1'").arg(impl_->currentPath);
    if (impl_->currentKey == 0 || !impl_->EnsureOpen()) throw ERegistryException(failed);
    Statement read(impl_->db, "SELECT name, type, data FROM key_values WHERE key_id = ?1 ORDER BY id");
    read.Bind(1, impl_->currentKey);
    QList<Value> values;
    int rc = SQLITE_ROW;
    while ((rc = read.Step()) == SQLITE_ROW)
        values.append(Value{read.ColumnText(0), std::uint32_t(read.ColumnInt(1)), read.ColumnBlob(2)});
    if (rc != SQLITE_DONE) throw ERegistryException(failed);
    return values;
}

bool TRegistry::ValueExists(const QString& name)
{
    return impl_->Lookup(name).has_value();
}

TRegistry::Transaction::Transaction(TRegistry& registry, Start start) : registry_(registry), start_(start)
{
    Impl& impl = *registry_.impl_;
    if (impl.openChanges > 0) {
        // A command made of smaller commands (an import that first creates
        // the key with its defaults) stays one change.
        joined_ = true;
        ++impl.openChanges;
        return;
    }
    if (start == Start::AtFirstWrite) {
        ++impl.openChanges;
        impl.firstWriteLock = Impl::FirstWriteLock::Waiting;
        impl.firstValue.clear();
        open_ = true;
        return;
    }
    if (!impl.EnsureOpen() || ExecSql(impl.db, "BEGIN IMMEDIATE") != SQLITE_OK)
        throw ERegistryException(QStringLiteral("Failed to start a transaction on '%1'").arg(impl.path));
    ++impl.openChanges;
    open_ = true;
}

TRegistry::Transaction::~Transaction()
{
    Impl& impl = *registry_.impl_;
    if (joined_) {
        --impl.openChanges;
        return;
    }
    if (!open_) return;
    const bool locked = start_ == Start::Now || impl.firstWriteLock == Impl::FirstWriteLock::Held;
    impl.EndChange();
    if (!impl.newFile.isEmpty()) {
        // A new store whose first change did not commit is not placed: the
        // file stays missing, as it was.
        impl.DropNewStore();
        impl.state = Impl::State::Closed;
        registry_.CloseKey();
        return;
    }
    if (!locked || !impl.db) return;
    // SQLite may have rolled back already after an I/O error; that is fine.
    if (sqlite3_get_autocommit(impl.db) == 0) ExecSql(impl.db, "ROLLBACK");
    // A key made inside the transaction is gone now. Only a lookup that
    // really finds no row says so: after a failed commit the query itself may
    // fail, and closing the key then would refuse every later save.
    if (impl.currentKey != 0 && impl.KeyIsGone(impl.currentKey)) registry_.CloseKey();
}

void TRegistry::Transaction::Commit()
{
    if (joined_) return;
    Impl& impl = *registry_.impl_;
    const QString failed = QStringLiteral("Failed to commit the transaction on '%1'").arg(impl.path);
    if (!open_) throw ERegistryException(failed);
    const bool firstWrite = start_ == Start::AtFirstWrite;
    const QString commitFailed = firstWrite && !impl.firstValue.isEmpty() ? FailedToSet(impl.firstValue) : failed;
    if (firstWrite && impl.firstWriteLock != Impl::FirstWriteLock::Held) {
        // Nothing was written, so there is nothing to store.
        impl.EndChange();
        open_ = false;
        if (!impl.newFile.isEmpty()) impl.PlaceNewStore();
        return;
    }
    if (ExecSql(impl.db, "COMMIT") != SQLITE_OK) throw ERegistryException(commitFailed);
    impl.EndChange();
    open_ = false;
    // The change is in the new store: it is kept once the store is placed.
    if (!impl.newFile.isEmpty() && !impl.PlaceNewStore()) throw ERegistryException(commitFailed);
}

QString TRegistry::StoreProblem()
{
    impl_->EnsureOpen();
    return impl_->problem;
}

QString TRegistry::DatabasePath() const
{
    return impl_->path;
}

void TRegistry::SetReadOnly()
{
    impl_->readOnlyAsked = true;
}

void TRegistry::SetBusyTimeout(int milliseconds)
{
    impl_->busyTimeoutMs = milliseconds;
    if (impl_->db) sqlite3_busy_timeout(impl_->db, milliseconds);
}

} // namespace store
