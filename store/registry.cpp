// Temporary stand-in until the SQLite store lands: keeps nothing.
#include "registry.h"

struct TRegistry::Impl {
    QString path;
    RootKey root = HKEY_CURRENT_USER;
};

QString TRegistry::DefaultDatabasePath() { return {}; }
TRegistry::TRegistry(const QString& databasePath) : impl_(std::make_unique<Impl>()) { impl_->path = databasePath; }
TRegistry::~TRegistry() = default;
void TRegistry::SetRootKey(RootKey root) { impl_->root = root; }
RootKey TRegistry::GetRootKey() const { return impl_->root; }
bool TRegistry::OpenKey(const QString&, bool) { return false; }
void TRegistry::CloseKey() {}
bool TRegistry::HasCurrentKey() const { return false; }
QString TRegistry::CurrentPath() const { return {}; }
void TRegistry::WriteString(const QString& name, const QString&) { throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(name)); }
void TRegistry::WriteInteger(const QString& name, std::int32_t) { throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(name)); }
QString TRegistry::ReadString(const QString&) { return {}; }
std::int32_t TRegistry::ReadInteger(const QString& name) { throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(name)); }
std::optional<TRegistry::Value> TRegistry::ReadValue(const QString&) { return std::nullopt; }
void TRegistry::WriteValue(const QString& name, std::uint32_t, const QByteArray&) { throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(name)); }
bool TRegistry::DeleteValue(const QString&) { return false; }
QList<TRegistry::Value> TRegistry::Values() { return {}; }
bool TRegistry::ValueExists(const QString&) { return false; }
TRegistry::Transaction::Transaction(TRegistry& registry) : registry_(registry) {}
TRegistry::Transaction::~Transaction() = default;
void TRegistry::Transaction::Commit() {}
QString TRegistry::StoreProblem() { return {}; }
QString TRegistry::DatabasePath() const { return impl_->path; }
