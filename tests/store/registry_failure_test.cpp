// A store that cannot be used: no folder, a file that is not ours, a
// read-only file, a lock held by another connection.
#include "tests/store/registry_test_support.h"

#include "store/score_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <functional>

#include <unistd.h>

using registry_test::FolderListing;
using registry_test::ReadBytes;
using registry_test::ScopedEnvironment;
using registry_test::TempStoreTest;
using registry_test::ThrownMessage;
using registry_test::WriteBytes;

namespace {

const QString kScore1 = QStringLiteral("Score1");

TEST_F(TempStoreTest, folderThatCannotBeMadeFailsEveryWrite)
{
    // The config "folder" is a regular file, so pelloway/ cannot be made in it.
    const QString blocker = Path(QStringLiteral("config"));
    WriteBytes(blocker, "not a folder");
    const ScopedEnvironment xdg("XDG_CONFIG_HOME", blocker.toUtf8());
    store::TRegistry registry;
    registry.SetRootKey(store::HKEY_USERS);
    store::ScoreStore scores(registry);

    EXPECT_EQ(ThrownMessage([&] { scores.CreateApplicationKeyWithDefaults(); }),
              QStringLiteral("Failed to set data for 'Score1'"));
    EXPECT_FALSE(registry.OpenKey(store::ScoreStore::kApplicationKey, true));
    EXPECT_FALSE(scores.OpenApplicationKey());
    EXPECT_EQ(ThrownMessage([&] { registry.WriteString(kScore1, QStringLiteral("x")); }),
              QStringLiteral("Failed to set data for 'Score1'"));
    EXPECT_TRUE(registry.StoreProblem().contains(QDir::toNativeSeparators(blocker + QStringLiteral("/pelloway"))))
        << registry.StoreProblem().toStdString();
    EXPECT_EQ(ReadBytes(blocker), QByteArray("not a folder"));
}

// A registry file with a few values, to be spoiled by the cases below.
QByteArray MakeRegistryFile(const QString& path)
{
    {
        store::TRegistry registry(path);
        registry.SetRootKey(store::HKEY_USERS);
        store::ScoreStore scores(registry);
        scores.CreateApplicationKeyWithDefaults();
    }
    return ReadBytes(path);
}

QByteArray RandomBytes(qsizetype size)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(20261222);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

QByteArray ForeignDatabase(const QString& path)
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('mine')", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    return ReadBytes(path);
}

struct SpoiledCase {
    const char* label;
    // Makes the file at the path and returns its bytes.
    QByteArray (*make)(const QString& path);
    const char* reason; // in StoreProblem()
};

void PrintTo(const SpoiledCase& c, std::ostream* out)
{
    *out << c.label;
}

class SpoiledFileTest : public TempStoreTest, public ::testing::WithParamInterface<SpoiledCase> {};

TEST_P(SpoiledFileTest, isReportedAndNeverChanged)
{
    const SpoiledCase& c = GetParam();
    const QByteArray before = c.make(Path());
    ASSERT_FALSE(before.isEmpty());
    const QStringList filesBefore = FolderListing(dir_.path());

    {
        const auto registry = NewRegistry();
        EXPECT_FALSE(registry->OpenStore());
        const QString problem = registry->StoreProblem();
        EXPECT_EQ(problem, QStringLiteral("The score file %1 cannot be read (%2); it is left untouched and nothing "
                                          "will be saved.")
                               .arg(Path(), QString::fromUtf8(c.reason)));
        EXPECT_FALSE(registry->OpenKey(store::ScoreStore::kApplicationKey, false));
        EXPECT_FALSE(registry->OpenKey(store::ScoreStore::kApplicationKey, true));
        store::ScoreStore scores(*registry);
        EXPECT_EQ(ThrownMessage([&] { scores.CreateApplicationKeyWithDefaults(); }),
                  QStringLiteral("Failed to set data for 'Score1'"));
        EXPECT_EQ(ThrownMessage([&] { registry->WriteInteger(QStringLiteral("Pay1"), 1); }),
                  QStringLiteral("Failed to set data for 'Pay1'"));
        EXPECT_EQ(ThrownMessage([&] { registry->ReadString(kScore1); }),
                  QStringLiteral("Failed to get data for 'Score1'"));
        EXPECT_EQ(ThrownMessage([&] { store::TRegistry::Transaction transaction(*registry); }),
                  QStringLiteral("Failed to start a transaction on '%1'").arg(Path()));
    }
    EXPECT_EQ(ReadBytes(Path()), before);
    EXPECT_EQ(FolderListing(dir_.path()), filesBefore); // no journal left behind either
}

INSTANTIATE_TEST_SUITE_P(
    Files, SpoiledFileTest,
    ::testing::Values(SpoiledCase{"randomBytes",
                                  [](const QString& path) {
                                      WriteBytes(path, RandomBytes(8192));
                                      return ReadBytes(path);
                                  },
                                  "file is not a database"},
                      SpoiledCase{"textFile",
                                  [](const QString& path) {
                                      WriteBytes(path, "My notes about the game.\nPay1 should be 2.\n");
                                      return ReadBytes(path);
                                  },
                                  "file is not a database"},
                      SpoiledCase{"damagedSchemaPage",
                                  [](const QString& path) {
                                      QByteArray bytes = MakeRegistryFile(path);
                                      bytes.replace(100, 3000, RandomBytes(3000)); // the rest of page 1: the table list
                                      WriteBytes(path, bytes);
                                      return bytes;
                                  },
                                  "database disk image is malformed"},
                      SpoiledCase{"anotherProgramsDatabase", &ForeignDatabase, "it holds another program's data"}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST_F(TempStoreTest, damagedDataPageIsFoundByTheCheckOnOpen)
{
    QByteArray bytes = MakeRegistryFile(Path());
    ASSERT_GE(bytes.size(), 3 * 4096);
    bytes.replace(2 * 4096, 4096, QByteArray(4096, '\xee')); // page 3: one of the tables
    WriteBytes(Path(), bytes);

    const auto registry = NewRegistry();
    EXPECT_FALSE(registry->OpenStore());
    EXPECT_TRUE(registry->StoreProblem().startsWith(QStringLiteral("The score file %1 cannot be read (").arg(Path())))
        << registry->StoreProblem().toStdString();
    EXPECT_EQ(ThrownMessage([&] { registry->WriteString(kScore1, QStringLiteral("x")); }),
              QStringLiteral("Failed to set data for 'Score1'"));
    EXPECT_EQ(ReadBytes(Path()), bytes);
}

void Symlink(const QString& target, const QString& link)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
}

struct LinkCase {
    const char* label;
    const char* target; // where registry.db leads, in the same folder
    const char* second; // the link that `target` is, leading back, or nullptr
    const char* reason;
};

class BrokenLinkTest : public TempStoreTest, public ::testing::WithParamInterface<LinkCase> {};

// A link at the store that leads nowhere or round in a loop is a store that
// cannot be opened: said once in plain words, every write refused, and the
// link left as it is, with nothing made where it leads.
TEST_P(BrokenLinkTest, isAStoreThatCannotBeOpenedAndIsLeftAsItIs)
{
    const LinkCase& c = GetParam();
    Symlink(QString::fromUtf8(c.target), Path());
    if (c.second) Symlink(QString::fromUtf8(c.second), Path(QString::fromUtf8(c.target)));
    const QStringList filesBefore = FolderListing(dir_.path());

    const auto registry = NewRegistry();
    const QString problem =
        QStringLiteral("The score file %1 cannot be opened (a link that leads nowhere: %2); nothing will be saved.")
            .arg(Path(), QString::fromUtf8(c.reason));
    EXPECT_FALSE(registry->OpenStore());
    EXPECT_EQ(registry->StoreProblem(), problem);
    store::ScoreStore scores(*registry);
    EXPECT_EQ(ThrownMessage([&] { scores.OpenApplicationKey(); }), problem);
    EXPECT_EQ(ThrownMessage([&] { scores.CreateApplicationKeyWithDefaults(); }),
              QStringLiteral("Failed to set data for 'Score1'"));
    EXPECT_EQ(FolderListing(dir_.path()), filesBefore);
    EXPECT_EQ(QFileInfo(Path()).symLinkTarget(), dir_.filePath(QString::fromUtf8(c.target)));
}

INSTANTIATE_TEST_SUITE_P(
    Links, BrokenLinkTest,
    ::testing::Values(LinkCase{"toAFileThatIsNotThere", "scores.db", nullptr, "No such file or directory"},
                      LinkCase{"toItself", "registry.db", nullptr, "Too many levels of symbolic links"},
                      LinkCase{"inALoop", "other.db", "registry.db", "Too many levels of symbolic links"}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

// A link to a store is followed: the store it leads to is used, and the link
// stays a link.
TEST_F(TempStoreTest, aLinkToAStoreIsFollowed)
{
    const QString real = Path(QStringLiteral("real.db"));
    store::ScoreStore(*NewRegistry(real)).CreateApplicationKeyWithDefaults();
    Symlink(real, Path());
    {
        const auto registry = NewRegistry();
        store::ScoreStore scores(*registry);
        ASSERT_TRUE(scores.OpenApplicationKey());
        scores.WritePay(1, 7);
    }
    EXPECT_TRUE(QFileInfo(Path()).isSymLink());
    const auto direct = NewRegistry(real);
    store::ScoreStore scores(*direct);
    ASSERT_TRUE(scores.OpenApplicationKey());
    EXPECT_EQ(scores.ReadPay(1), 7);
}

// What the table's activation does with a store: open the key, and write
// the defaults only when it is missing. Failures end it, as in the game.
void Activate(store::TRegistry& registry)
{
    store::ScoreStore scores(registry);
    try {
        if (!scores.OpenApplicationKey()) scores.CreateApplicationKeyWithDefaults();
    } catch (const store::ERegistryException&) {
    }
}

// The page number of a table or index of a registry file.
int RootPage(const QString& path, const char* name)
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = ?1", -1, &query, nullptr);
    sqlite3_bind_text(query, 1, name, -1, SQLITE_STATIC);
    const int page = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int(query, 0) : 0;
    sqlite3_finalize(query);
    sqlite3_close(db);
    return page;
}

// One changed letter in the index of the key names: the table still holds
// every key, but a lookup through the index misses "Pelloway". The check on
// open finds it, and the file is never written.
TEST_F(TempStoreTest, damagedKeyIndexIsFoundAndTheFileIsLeftAlone)
{
    QByteArray bytes = MakeRegistryFile(Path());
    const int page = RootPage(Path(), "sqlite_autoindex_keys_1");
    ASSERT_GT(page, 1);
    const qsizetype start = qsizetype(page - 1) * 4096;
    const qsizetype at = bytes.indexOf("pelloway", start);
    ASSERT_TRUE(at > start && at < start + 4096);
    bytes[at] = 'q';
    WriteBytes(Path(), bytes);

    const auto registry = NewRegistry();
    EXPECT_FALSE(registry->OpenStore());
    EXPECT_TRUE(registry->StoreProblem().startsWith(QStringLiteral("The score file %1 cannot be read (").arg(Path())))
        << registry->StoreProblem().toStdString();
    Activate(*registry);
    EXPECT_EQ(ThrownMessage([&] { store::ScoreStore(*registry).OpenApplicationKey(); }), registry->StoreProblem());
    EXPECT_EQ(ReadBytes(Path()), bytes);
}

// One bit flipped anywhere in a store: whatever it spoils, the activation
// writes nothing to a file that holds the key.
TEST_F(TempStoreTest, aBitFlippedAnywhereNeverLetsTheActivationWrite)
{
    const QByteArray whole = MakeRegistryFile(Path());
    QRandomGenerator generator(20261222);
    for (int round = 0; round < 240; ++round) {
        QByteArray bytes = whole;
        const quint32 bit = generator.bounded(quint32(bytes.size() * 8));
        bytes[qsizetype(bit / 8)] = char(bytes[qsizetype(bit / 8)] ^ (1 << (bit % 8)));
        SCOPED_TRACE(testing::Message() << "bit " << bit % 8 << " of byte " << bit / 8);
        const QString path = Path(QStringLiteral("flip%1.db").arg(round));
        WriteBytes(path, bytes);
        {
            const auto registry = NewRegistry(path);
            Activate(*registry);
        }
        ASSERT_EQ(ReadBytes(path), bytes);
    }
}

TEST_F(TempStoreTest, emptyFileBecomesTheStore)
{
    WriteBytes(Path(), {});
    const auto registry = NewRegistry();
    EXPECT_TRUE(registry->OpenStore());
    EXPECT_EQ(registry->StoreProblem(), QString());
    ASSERT_TRUE(registry->OpenKey(QStringLiteral("Software"), true));
    registry->WriteInteger(QStringLiteral("Pay1"), 1);
    EXPECT_EQ(registry->ReadInteger(QStringLiteral("Pay1")), 1);
}

// Run in a helper process that gives up root first, because root's writes
// ignore permission bits.
TEST_F(TempStoreTest, readOnlyStoreReadsButRefusesWrites)
{
    const QString folder = Path(QStringLiteral("readonly"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/registry.db");
    {
        const auto registry = NewRegistry(path);
        store::ScoreStore scores(*registry);
        scores.CreateApplicationKeyWithDefaults();
        scores.WriteScore(1, QStringLiteral("Ann {{500}}"));
    }
    const QByteArray before = ReadBytes(path);
    // Everyone may look in; nobody may write the file or the folder.
    ASSERT_TRUE(QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                       QFile::ReadOther | QFile::ExeOther));
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadOther));

    QProcess helper;
    helper.start(QStringLiteral(STRESS_HELPER), {QStringLiteral("readonly"), path});
    ASSERT_TRUE(helper.waitForFinished(120000));
    const QString output = QString::fromUtf8(helper.readAllStandardOutput());
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (output.startsWith(QStringLiteral("cannot-drop-root")))
        GTEST_SKIP() << "running as root and cannot switch to user nobody, so permission bits would not stop writes";
    if (output.startsWith(QStringLiteral("cannot-reach")))
        GTEST_SKIP() << "user nobody cannot reach the temporary folder " << dir_.path().toStdString();

    EXPECT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
    const QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines,
              (QStringList{QStringLiteral("problem=The score file %1 cannot be written (read-only); the scores can be "
                                          "read but nothing will be saved.")
                               .arg(path),
                           QStringLiteral("open=1"), QStringLiteral("read=Ann {{500}}"),
                           QStringLiteral("write-error=Failed to set data for 'Score1'")}));
    EXPECT_EQ(ReadBytes(path), before);
}

// Another connection holding an exclusive lock for longer than the registry waits.
class LockedStoreTest : public TempStoreTest {
protected:
    void SetUp() override
    {
        TempStoreTest::SetUp();
        const auto registry = NewRegistry();
        store::ScoreStore(*registry).CreateApplicationKeyWithDefaults();
    }
    void TearDown() override { Unlock(); }

    void Lock()
    {
        ASSERT_EQ(sqlite3_open(QFile::encodeName(Path()).constData(), &locker_), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(locker_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void Unlock()
    {
        if (locker_) sqlite3_exec(locker_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(locker_);
        locker_ = nullptr;
    }
    std::unique_ptr<store::TRegistry> ShortWaitRegistry()
    {
        auto registry = NewRegistry();
        registry->SetBusyTimeout(kShortWaitMs);
        return registry;
    }

    QString InUse() const
    {
        return QStringLiteral("The score file %1 is in use by another program (database is locked); try again later.")
            .arg(Path());
    }
    // A failure that the lock caused, with the reason on its second line.
    QString Refused(const QString& failure) const { return failure + QStringLiteral(".\n") + InUse(); }

    static constexpr int kShortWaitMs = 100;
    sqlite3* locker_ = nullptr;
};

// Reads keep their statement for the next read: neither a value found, nor a
// value missing, nor a read refused by a lock may leave a read open that
// keeps another process from writing.
TEST_F(LockedStoreTest, readsLeaveNoLockBehind)
{
    const auto registry = ShortWaitRegistry();
    store::ScoreStore scores(*registry);
    ASSERT_TRUE(scores.OpenApplicationKey());
    const std::pair<const char*, std::function<void()>> reads[] = {
        {"a value found", [&] { scores.ReadScore(1); }},
        {"a value missing", [&] { EXPECT_FALSE(registry->ValueExists(QStringLiteral("NoSuchValue"))); }},
        {"a read refused while locked",
         [&] {
             Lock();
             EXPECT_EQ(ThrownMessage([&] { scores.ReadPay(1); }), Refused("Failed to get data for 'Pay1'"));
             Unlock();
         }},
    };
    for (const auto& [what, read] : reads) {
        SCOPED_TRACE(what);
        read();
        Lock();
        Unlock();
        EXPECT_EQ(scores.ReadPay(1), 1);
    }
}

TEST_F(LockedStoreTest, operationsFailCleanlyAndWorkAgainOnceTheLockIsGone)
{
    const auto registry = ShortWaitRegistry();
    store::ScoreStore scores(*registry);
    ASSERT_TRUE(scores.OpenApplicationKey());
    Lock();

    EXPECT_EQ(ThrownMessage([&] { scores.WriteScore(1, QStringLiteral("Bo {{9}}")); }),
              Refused("Failed to set data for 'Score1'"));
    EXPECT_EQ(ThrownMessage([&] { scores.ReadScore(1); }), Refused("Failed to get data for 'Score1'"));
    EXPECT_EQ(ThrownMessage([&] { store::TRegistry::Transaction transaction(*registry); }),
              Refused(QStringLiteral("Failed to start a transaction on '%1'").arg(Path())));
    EXPECT_FALSE(registry->OpenKey(store::ScoreStore::kParentKey, false));
    EXPECT_EQ(ThrownMessage([&] { registry->OpenExistingKey(store::ScoreStore::kParentKey); }), InUse());
    // The lock is said as one, so that the caller can try again later.
    EXPECT_THROW(registry->OpenExistingKey(store::ScoreStore::kParentKey), store::ERegistryInUse);
    EXPECT_THROW(scores.ReadScore(1), store::ERegistryInUse);
    EXPECT_FALSE(registry->OpenKey(QStringLiteral("Software\\New"), true));
    EXPECT_EQ(registry->CurrentPath(), store::ScoreStore::kApplicationKey);

    Unlock();
    scores.WriteScore(1, QStringLiteral("Bo {{9}}"));
    EXPECT_EQ(scores.ReadScore(1), QStringLiteral("Bo {{9}}"));
}

// Each command's writes are one transaction whose lock is taken by its first
// write, so a lock fails that write with the usual message, waits once, and
// leaves the store as it was.
TEST_F(LockedStoreTest, commandsUnderALockFailAtTheirFirstWriteAndWriteNothing)
{
    const auto registry = ShortWaitRegistry();
    store::ScoreStore scores(*registry);
    ASSERT_TRUE(scores.OpenApplicationKey());
    scores.WriteScore(1, QStringLiteral("Bo {{9}}"));
    const QByteArray before = ReadBytes(Path());
    Lock();
    EXPECT_EQ(ThrownMessage([&] { scores.SavePays([](int line) { return line * 10; }); }),
              Refused("Failed to set data for 'Pay1'"));
    EXPECT_EQ(ThrownMessage([&] { scores.ClearScores(); }), Refused("Failed to set data for 'Score1'"));
    EXPECT_EQ(ThrownMessage([&] { scores.CreateApplicationKeyWithDefaults(); }),
              Refused("Failed to set data for 'Score1'"));
    // A cash-out's change names its first write, Score10.
    EXPECT_EQ(ThrownMessage([&] { store::ScoreChange change(*registry); }),
              Refused("Failed to set data for 'Score10'"));
    Unlock();
    EXPECT_EQ(ReadBytes(Path()), before);
    ASSERT_TRUE(scores.OpenApplicationKey()); // the first run's opens closed it
    EXPECT_EQ(scores.ReadScore(1), QStringLiteral("Bo {{9}}"));
    EXPECT_EQ(scores.ReadPay(1), 1);
}

TEST_F(LockedStoreTest, firstOpenUnderALockIsRetriedLater)
{
    Lock();
    const auto registry = ShortWaitRegistry();
    EXPECT_FALSE(registry->OpenStore());
    EXPECT_EQ(registry->StoreProblem(), InUse());
    EXPECT_FALSE(registry->OpenKey(store::ScoreStore::kApplicationKey, false));
    EXPECT_EQ(ThrownMessage([&] { store::ScoreStore(*registry).OpenApplicationKey(); }), InUse());

    Unlock();
    // What the last try found, until the next one.
    EXPECT_EQ(registry->StoreProblem(), InUse());
    EXPECT_TRUE(registry->OpenStore());
    EXPECT_EQ(registry->StoreProblem(), QString());
    store::ScoreStore scores(*registry);
    ASSERT_TRUE(scores.OpenApplicationKey());
    EXPECT_EQ(scores.ReadPay(9), 200);
}

} // namespace
