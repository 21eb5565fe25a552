/*
 * Reads and writes whole files for the store tests, overrides an environment variable until its
 * scope ends, and opens registries, by default in the test's temporary folder.
 */
#include "tests/store/registry_test_support.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace registry_test {

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    // ASSERT needs a void function, so a failed open is recorded and the caller gets empty bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed ASSERT leaves only this function; the caller runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList FolderListing(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

ScopedEnvironment::ScopedEnvironment(const char* name, std::optional<QByteArray> value) : name_(name)
{
    // qgetenv returns empty bytes for unset and empty alike; this check lets the destructor tell
    // them apart.
    if (qEnvironmentVariableIsSet(name)) saved_ = qgetenv(name);
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (saved_)
        qputenv(name_, *saved_);
    else
        qunsetenv(name_);
}

void TempStoreTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
}

std::unique_ptr<store::TRegistry> TempStoreTest::NewRegistry(const QString& path) const
{
    auto registry = std::make_unique<store::TRegistry>(path.isEmpty() ? Path() : path);
    registry->SetRootKey(store::HKEY_USERS);
    return registry;
}

} // namespace registry_test
