// The keys and values of the registry, on its connection (see
// registry_impl.h for the parts).
//
// Only a lookup that runs and finds no row says that a key or value is
// absent; a store that cannot be read is an error, never an empty registry.
#include "store/registry.h"

#include "store/registry_impl.h"
#include "store/sqlite_statement.h"
#include "store/store_folder.h"

#include <QStringList>

#include <sqlite3.h>

namespace store {
namespace {

QString FailedToGet(const QString& name)
{
    return QStringLiteral("Failed to get data for '%1'").arg(name);
}

QString Fold(const QString& name)
{
    return name.toCaseFolded();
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

// Splits "A\B\C" (or "\A\B\C") into its key names; empty when a name is empty.
QStringList SplitKeyPath(const QString& path)
{
    QString rest = path;
    if (rest.startsWith(QLatin1Char('\\'))) rest.remove(0, 1);
    if (rest.isEmpty()) return {};
    QStringList names = rest.split(QLatin1Char('\\'));
    for (const QString& name : names)
        if (name.isEmpty()) return {};
    return names;
}

} // namespace

std::optional<std::int64_t> TRegistry::Impl::FindKey(const QStringList& names, bool create, QStringList& storedNames,
                                                     int* error)
{
    std::int64_t parent = 0;
    storedNames.clear();
    for (const QString& name : names) {
        const ResetWhenDone find =
            connection.Prepared("SELECT id, name FROM keys WHERE root = ?1 AND parent = ?2 AND fold = ?3");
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
        const ResetWhenDone insert =
            connection.Prepared("INSERT INTO keys (root, parent, name, fold) VALUES (?1, ?2, ?3, ?4)");
        insert->Bind(1, std::int64_t(root));
        insert->Bind(2, parent);
        insert->Bind(3, name);
        insert->Bind(4, Fold(name));
        if (const int inserted = insert->Step(); inserted != SQLITE_DONE) {
            if (error) *error = inserted;
            return std::nullopt;
        }
        parent = sqlite3_last_insert_rowid(connection.Db());
        storedNames.append(name);
    }
    return parent;
}

std::optional<TRegistry::Value> TRegistry::Impl::Lookup(const QString& name)
{
    if (currentKey == 0 || !EnsureOpen()) Throw(FailedToGet(name));
    const ResetWhenDone read =
        connection.Prepared("SELECT name, type, data FROM key_values WHERE key_id = ?1 AND fold = ?2");
    read->Bind(1, currentKey);
    read->Bind(2, Fold(name));
    const int rc = read->Step();
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) Throw(FailedToGet(name), rc);
    return Value{read->ColumnText(0), std::uint32_t(read->ColumnInt(1)), read->ColumnBlob(2)};
}

QString TRegistry::Impl::FailedToSet(const QString& name)
{
    return QStringLiteral("Failed to set data for '%1'").arg(name);
}

void TRegistry::Impl::BeginWrite(const QString& failure)
{
    // A change whose lock could not be had fails each write for that reason,
    // also when its key could not be made for it.
    if (change.lock == OpenChange::Lock::Failed) Refuse(failure, change.refusal);
    if (const auto refused = FollowReplacedStore()) Refuse(failure, *refused);
    if (currentKey == 0 || !EnsureOpen()) Throw(failure);
    if (!TakeFirstWriteLock()) Refuse(failure, change.refusal);
}

void TRegistry::Impl::Enter(std::int64_t key, const QStringList& storedNames)
{
    currentKey = key;
    currentPath = storedNames.join(QLatin1Char('\\'));
}

void TRegistry::Impl::Write(const QString& name, std::uint32_t type, const QByteArray& data)
{
    BeginWrite(FailedToSet(name));
    if (change.lock == OpenChange::Lock::Held && change.firstValue.isEmpty()) change.firstValue = name;
    if (const int rc = Put(currentKey, name, type, data); rc != SQLITE_DONE) Throw(FailedToSet(name), rc);
}

int TRegistry::Impl::Put(std::int64_t key, const QString& name, std::uint32_t type, const QByteArray& data)
{
    // A replaced value keeps its place in the order and its first spelling.
    const ResetWhenDone write =
        connection.Prepared("INSERT INTO key_values (key_id, name, fold, type, data) VALUES (?1, ?2, ?3, ?4, ?5) "
                            "ON CONFLICT (key_id, fold) DO UPDATE SET type = excluded.type, data = excluded.data");
    write->Bind(1, key);
    write->Bind(2, name);
    write->Bind(3, Fold(name));
    write->Bind(4, std::int64_t(type));
    write->BindBlob(5, data);
    return write->Step();
}

int TRegistry::Impl::Remove(std::int64_t key, const QString& name)
{
    const ResetWhenDone remove = connection.Prepared("DELETE FROM key_values WHERE key_id = ?1 AND fold = ?2");
    remove->Bind(1, key);
    remove->Bind(2, Fold(name));
    return remove->Step();
}

Refusal TRegistry::Impl::RefusalOf(int rc) const
{
    if (Connection::IsBusy(rc)) return {connection.InUse(), true};
    if (rc == SQLITE_OK && connection.HeldByAnother()) return {connection.Problem(), true};
    return {};
}

void TRegistry::Impl::Throw(const QString& failure, int rc) const
{
    Refuse(failure, RefusalOf(rc));
}

void TRegistry::Impl::Refuse(const QString& failure, const Refusal& why)
{
    if (why.inUse) throw ERegistryInUse(failure, why.reason);
    throw ERegistryException(failure, why.reason);
}

bool TRegistry::Impl::KeyIsGone(std::int64_t key)
{
    const ResetWhenDone find = connection.Prepared("SELECT 1 FROM keys WHERE id = ?1");
    find->Bind(1, key);
    return find->Step() == SQLITE_DONE;
}

QString TRegistry::DefaultDatabasePath()
{
    return store::DefaultDatabasePath();
}

TRegistry::TRegistry(const QString& databasePath)
{
    ConfigureSqliteOnce();
    impl_ = std::make_unique<Impl>(databasePath);
}

TRegistry::~TRegistry() = default;

void TRegistry::SetRootKey(RootKey root)
{
    CloseKey();
    impl_->root = root;
}

bool TRegistry::OpenKey(const QString& path, bool canCreate)
{
    const QStringList names = SplitKeyPath(path);
    if (names.isEmpty() || (canCreate && impl_->FollowReplacedStore()) || !impl_->EnsureOpen()) return false;
    sqlite3* db = impl_->connection.Db();
    QStringList stored;
    if (!canCreate) {
        const auto key = impl_->FindKey(names, false, stored);
        if (!key) return false;
        impl_->Enter(*key, stored);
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
    impl_->Enter(*key, stored);
    return true;
}

bool TRegistry::OpenExistingKey(const QString& path)
{
    const QStringList names = SplitKeyPath(path);
    if (names.isEmpty()) return false;
    Connection& connection = impl_->connection;
    // A key is opened in the file that is at the path now.
    impl_->FollowReplacedStore();
    // No file yet: there is no key either, and the store is made by the
    // change that writes the first one.
    const QString& file = connection.Path();
    if (connection.OpensAtNextUse() && !file.isEmpty() && !AnythingAt(file)) return false;
    impl_->EnsureOpen();
    switch (connection.CurrentOutcome()) {
    case Connection::Outcome::Ready:
    case Connection::Outcome::NewTablesInChange:
        break;
    case Connection::Outcome::NotOpened: // not left by an open
    case Connection::Outcome::ReadyWithoutTables:
    case Connection::Outcome::BusyWhileEmpty:
        return false;
    case Connection::Outcome::Busy:
        throw ERegistryInUse(connection.Problem());
    case Connection::Outcome::Failed:
        // No place for a store, or none made there: no key either.
        if (!AnythingAt(file)) return false;
        throw ERegistryException(connection.Problem());
    }
    QStringList stored;
    int error = SQLITE_OK;
    const auto key = impl_->FindKey(names, false, stored, &error);
    if (!key) {
        if (error == SQLITE_DONE) return false;
        if (Connection::IsBusy(error)) throw ERegistryInUse(impl_->connection.InUse());
        throw ERegistryException(impl_->connection.ReadFailure(error));
    }
    impl_->Enter(*key, stored);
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
    impl_->BeginWrite(failed);
    if (const int rc = impl_->Remove(impl_->currentKey, name); rc != SQLITE_DONE) impl_->Throw(failed, rc);
    return sqlite3_changes(impl_->connection.Db()) > 0;
}

QList<TRegistry::Value> TRegistry::Values()
{
    const QString failed = QStringLiteral("Failed to get the values of '%1'").arg(impl_->currentPath);
    if (impl_->currentKey == 0 || !impl_->EnsureOpen()) impl_->Throw(failed);
    Statement read(impl_->connection.Db(), "SELECT name, type, data FROM key_values WHERE key_id = ?1 ORDER BY id");
    read.Bind(1, impl_->currentKey);
    QList<Value> values;
    int rc = SQLITE_ROW;
    while ((rc = read.Step()) == SQLITE_ROW)
        values.append(Value{read.ColumnText(0), std::uint32_t(read.ColumnInt(1)), read.ColumnBlob(2)});
    if (rc != SQLITE_DONE) impl_->Throw(failed, rc);
    return values;
}

bool TRegistry::ValueExists(const QString& name)
{
    return impl_->Lookup(name).has_value();
}

QString TRegistry::StoreProblem() const
{
    // A store that another copy is still making has no problem yet.
    if (impl_->connection.CurrentOutcome() == Connection::Outcome::BusyWhileEmpty) return {};
    return impl_->connection.Problem();
}

bool TRegistry::OpenStore()
{
    return impl_->EnsureOpen();
}

QString TRegistry::DatabasePath() const
{
    return impl_->connection.Path();
}

void TRegistry::SetReadOnly()
{
    impl_->connection.SetReadOnly();
}

void TRegistry::KeepInMemoryWithoutHome()
{
    impl_->connection.KeepInMemoryWithoutPath();
}

void TRegistry::SetBusyTimeout(int milliseconds)
{
    impl_->connection.SetBusyTimeout(milliseconds);
}

} // namespace store
