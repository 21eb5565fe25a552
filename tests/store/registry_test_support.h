#pragma once

#include "store/registry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace registry_test {

// The message of the ERegistryException that `operation` throws, or
// "(nothing thrown)".
template <typename Operation> QString ThrownMessage(Operation&& operation)
{
    try {
        operation();
    } catch (const store::ERegistryException& error) {
        return error.Message();
    }
    return QStringLiteral("(nothing thrown)");
}

QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);
// The names of the files in a folder, sorted.
QStringList FolderListing(const QString& folder);

// Sets an environment variable (or unsets it, for nullopt) for one scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, std::optional<QByteArray> value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<QByteArray> saved_;
};

// A fresh folder per test, with the registry file at Path().
class TempStoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    QString Path(const QString& name = QStringLiteral("registry.db")) const { return dir_.filePath(name); }
    // A new registry on Path() with the HKEY_USERS root.
    std::unique_ptr<store::TRegistry> NewRegistry(const QString& path = {}) const;

    QTemporaryDir dir_;
};

} // namespace registry_test
