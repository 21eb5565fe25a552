// The store's file replaced under a registry that has it open, as a restore
// from a backup does (a copy renamed over it): each change starts on the
// file that is at the path then, checked as the first open checks one, and
// a change that cannot be stored there says why on its second line.
#include "tests/store/registry_test_support.h"

#include "store/score_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>

using registry_test::FolderListing;
using registry_test::ReadBytes;
using registry_test::TempStoreTest;
using registry_test::ThrownMessage;
using registry_test::WriteBytes;

namespace {

const QString kOtherKey = QStringLiteral(".Default\\Software\\Other");

// A store made by another registry: a key of another program first, so that
// the game's key, when `withGameKey`, has another number there than in the
// store it replaces; place 1 holds `first`.
void MakeStore(const QString& path, bool withGameKey, const QString& first = {})
{
    const auto registry = std::make_unique<store::TRegistry>(path);
    registry->SetRootKey(store::HKEY_USERS);
    ASSERT_TRUE(registry->OpenKey(kOtherKey, true));
    registry->WriteInteger(QStringLiteral("Kept"), 1);
    if (!withGameKey) return;
    store::ScoreStore scores(*registry);
    scores.CreateApplicationKeyWithDefaults();
    scores.WriteScore(1, first);
}

void Rename(const QString& from, const QString& to)
{
    ASSERT_EQ(std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0);
}

struct ReplacementCase {
    const char* label;
    // Puts the replacement at `copy`, to be renamed over the store; nullptr
    // for a store that is removed.
    void (*make)(const QString& copy);
    // The second line of the failures, %1 being the store's path; nullptr
    // when the change is stored in the replacement.
    const char* reason;
    bool reasonIsPrefix = false; // SQLite words the rest
};

void PrintTo(const ReplacementCase& c, std::ostream* out)
{
    *out << c.label;
}

class ReplacedStoreTest : public TempStoreTest, public ::testing::WithParamInterface<ReplacementCase> {};

// A cash-out's change after the replacement, then a save of one pay: stored
// in a replacement that can be used, else refused, the first saying why,
// and the replacement left as it is.
TEST_P(ReplacedStoreTest, theNextChangeIsStoredInTheFileAtThePathOrSaysWhyNot)
{
    const ReplacementCase& c = GetParam();
    const auto registry = NewRegistry();
    store::ScoreStore scores(*registry);
    scores.CreateApplicationKeyWithDefaults();
    ASSERT_TRUE(scores.OpenApplicationKey());
    scores.WriteScore(1, QStringLiteral("Before {{900}}"));

    const QString copy = Path(QStringLiteral("copy.db"));
    if (c.make) {
        c.make(copy);
        if (HasFatalFailure()) return;
        Rename(copy, Path());
    } else {
        ASSERT_TRUE(QFile::remove(Path()));
    }
    const QByteArray replacement = c.make ? ReadBytes(Path()) : QByteArray();

    const auto cashOut = [&] {
        store::ScoreChange change(*registry);
        scores.MoveScoreDown(1);
        scores.WriteScore(1, QStringLiteral("After {{950}}"));
        change.Commit();
    };
    const QString cashOutFailed = ThrownMessage(cashOut);
    const QString payFailed = ThrownMessage([&] { scores.WritePay(1, 42); });
    if (!c.reason) {
        EXPECT_EQ(cashOutFailed, QStringLiteral("(nothing thrown)"));
        EXPECT_EQ(payFailed, QStringLiteral("(nothing thrown)"));
        const auto reader = NewRegistry();
        store::ScoreStore stored(*reader);
        ASSERT_TRUE(stored.OpenApplicationKey());
        EXPECT_EQ(stored.ReadScore(1), QStringLiteral("After {{950}}"));
        EXPECT_EQ(stored.ReadScore(2), QStringLiteral("Copy {{700}}"));
        EXPECT_EQ(stored.ReadPay(1), 42);
        ASSERT_TRUE(reader->OpenKey(kOtherKey, false));
        EXPECT_EQ(reader->ReadInteger(QStringLiteral("Kept")), 1);
        return;
    }
    const QString reason = QString::fromUtf8(c.reason).arg(Path());
    const QString cashOutReason = QStringLiteral("Failed to set data for 'Score10'.\n") + reason;
    if (c.reasonIsPrefix)
        EXPECT_TRUE(cashOutFailed.startsWith(cashOutReason)) << cashOutFailed.toStdString();
    else
        EXPECT_EQ(cashOutFailed, cashOutReason);
    // Said once, as a store that cannot be used is at start-up.
    EXPECT_EQ(payFailed, QStringLiteral("Failed to set data for 'Pay1'"));
    if (c.make)
        EXPECT_EQ(ReadBytes(Path()), replacement);
    else
        EXPECT_FALSE(QFileInfo::exists(Path())) << "nothing is made where the store was removed";
    EXPECT_EQ(FolderListing(dir_.path()), c.make ? QStringList{QStringLiteral("registry.db")} : QStringList());
}

QByteArray DamagedStore(const QString& copy)
{
    MakeStore(copy, true, QStringLiteral("Copy {{700}}"));
    QByteArray bytes = ReadBytes(copy);
    bytes.replace(2 * 4096, 4096, QByteArray(4096, '\xee')); // page 3: one of the tables
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Replacements, ReplacedStoreTest,
    ::testing::Values(
        ReplacementCase{"aCopyOfAnotherStore",
                        [](const QString& copy) { MakeStore(copy, true, QStringLiteral("Copy {{700}}")); }, nullptr},
        ReplacementCase{"aStoreWithoutTheKey", [](const QString& copy) { MakeStore(copy, false); },
                        "The score file %1 was replaced by one without the key .Default\\Software\\Ombrel\\Pelloway; "
                        "nothing was saved."},
        ReplacementCase{"aDamagedStore", [](const QString& copy) { WriteBytes(copy, DamagedStore(copy)); },
                        "The score file %1 cannot be read (", true},
        ReplacementCase{"notADatabase", [](const QString& copy) { WriteBytes(copy, "Pay1 should be 2.\n"); },
                        "The score file %1 cannot be read (file is not a database); it is left untouched and nothing "
                        "will be saved."},
        ReplacementCase{"removed", nullptr, "The score file %1 is no longer there; nothing was saved."}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

// A replacement that cannot be used is looked at again once another file
// takes its place: the key opened by its path at the next activation is the
// good copy's, and the changes are stored there.
TEST_F(TempStoreTest, aGoodCopyPutBackAfterABadOneIsUsed)
{
    const auto registry = NewRegistry();
    store::ScoreStore scores(*registry);
    scores.CreateApplicationKeyWithDefaults();
    ASSERT_TRUE(scores.OpenApplicationKey());

    WriteBytes(Path(QStringLiteral("notes.db")), "Pay1 should be 2.\n");
    Rename(Path(QStringLiteral("notes.db")), Path());
    EXPECT_NE(ThrownMessage([&] { scores.WritePay(1, 42); }), QStringLiteral("(nothing thrown)"));
    EXPECT_EQ(ThrownMessage([&] { scores.OpenApplicationKey(); }), registry->StoreProblem());

    MakeStore(Path(QStringLiteral("good.db")), true, QStringLiteral("Good {{800}}"));
    Rename(Path(QStringLiteral("good.db")), Path());
    ASSERT_TRUE(scores.OpenApplicationKey());
    EXPECT_EQ(registry->StoreProblem(), QString());
    EXPECT_EQ(scores.ReadScore(1), QStringLiteral("Good {{800}}"));
    scores.WritePay(1, 42);
    const auto reader = NewRegistry();
    store::ScoreStore stored(*reader);
    ASSERT_TRUE(stored.OpenApplicationKey());
    EXPECT_EQ(stored.ReadPay(1), 42);
}

// A store at the path that is only there to be read: the change says so on
// its second line, and the file is left as it is. Run in a helper process
// that gives up root first, because root's writes ignore permission bits.
TEST_F(TempStoreTest, aReadOnlyReplacementSaysSoAndIsLeftAsItIs)
{
    // Everyone may rename in the folder; the replacement is nobody's to write.
    const QString folder = Path(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto everyone =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(dir_.path(), everyone & ~QFile::WriteOther));
    ASSERT_TRUE(QFile::setPermissions(folder, everyone));
    const QString path = folder + QStringLiteral("/registry.db");
    const QString copy = folder + QStringLiteral("/copy.db");
    store::ScoreStore(*NewRegistry(path)).CreateApplicationKeyWithDefaults();
    MakeStore(copy, true, QStringLiteral("Copy {{700}}"));
    ASSERT_TRUE(
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther));
    ASSERT_TRUE(QFile::setPermissions(copy, QFile::ReadOwner | QFile::ReadOther));
    const QByteArray before = ReadBytes(copy);

    QProcess helper;
    helper.start(QStringLiteral(STRESS_HELPER), {QStringLiteral("replaced"), path, copy});
    ASSERT_TRUE(helper.waitForFinished(120000));
    const QString output = QString::fromUtf8(helper.readAllStandardOutput());
    if (output.startsWith(QStringLiteral("cannot-drop-root")))
        GTEST_SKIP() << "running as root and cannot switch to user nobody, so permission bits would not stop writes";
    if (output.startsWith(QStringLiteral("cannot-reach")))
        GTEST_SKIP() << "user nobody cannot reach the temporary folder " << dir_.path().toStdString();
    EXPECT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
    EXPECT_EQ(output.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("before=ok"),
                           QStringLiteral("after=Failed to set data for 'Pay1'.|The score file %1 cannot be written "
                                          "(read-only); the scores can be read but nothing will be saved.")
                               .arg(path),
                           QStringLiteral("read=Copy {{700}}")}));
    EXPECT_EQ(ReadBytes(path), before);
}

} // namespace
