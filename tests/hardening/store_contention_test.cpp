// The store held by another program, shared by two copies of the game with
// a slow disk, and the game ended at every write point of its commands. The
// stored table never takes the defaults for a lock, and a crash leaves each
// command all done or not done.
#include "tests/game/table_fixture.h"
#include "tests/hardening/driver/driver_process.h"
#include "tests/hardening/table_invariants.h"
#include "tests/support/qt_printers.h"

#include "dialogs/payofftable.h"
#include "dialogs/scores.h"
#include "game/table_state.h"
#include "store/registry.h"
#include "store/score_entry.h"
#include "store/score_store.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <memory>

#ifndef LOCK_HOLDER
#error "LOCK_HOLDER must name the lock holder program"
#endif

namespace {

using hardening::Driver;
using hardening::StoredTable;

const std::array<std::int32_t, 9> kDefaultPays = {1, 2, 3, 5, 8, 11, 50, 100, 200};

std::array<QString, 10> Entries(const QStringList& best)
{
    std::array<QString, 10> entries;
    entries.fill(store::ScoreStore::kEmptyEntry);
    for (int i = 0; i < best.size(); ++i)
        entries[std::size_t(i)] = best[i];
    return entries;
}

class StoreContentionTest : public TableTest {
protected:
    StoreContentionTest() : TableTest(Start::Later) {}
    QString Store() const { return RegistryPath(); }
    StoredTable Stored() const { return hardening::ReadStore(Store()); }

    // A store with two high scores and the default pays, made by the game.
    void MakeSeedStore(const QString& path)
    {
        Driver seed(path);
        EXPECT_EQ(seed.Finish(
                      {QStringLiteral("start"), QStringLiteral("cashout Ann 900"), QStringLiteral("cashout Bob 800")}),
                  0);
        EXPECT_EQ(seed.Output(), QStringLiteral("ok\nok\nok\n"));
    }

    // Starts the game on a new store and stores a first place and a pay
    // that are not the defaults, so that a first-run write would show.
    void StartWithAKeeperStored()
    {
        StartGame(Store());
        table->Registry->OpenKey(store::ScoreStore::kApplicationKey, false);
        store::ScoreStore(*table->Registry).WriteScore(1, QStringLiteral("Keeper {{2500}}"));
        store::ScoreStore(*table->Registry).WritePay(1, 7);
    }
};

// ---- another program's lock, held for longer than the game waits ----

struct LockCase {
    const char* label;
    int holdMs;     // how long the other program keeps its exclusive lock
    bool atStartUp; // the first activation, or one after a cash-out
    bool outwaited; // whether the game waits that long (up to a second)
};

class LockDurationTest : public StoreContentionTest, public ::testing::WithParamInterface<LockCase> {};

// Whatever the lock's length, the stored table keeps its scores and pays:
// the activation either loads them or says that the store is in use, and the
// next activation after the lock loads them.
TEST_P(LockDurationTest, anActivationUnderALockNeverWritesTheDefaults)
{
    const LockCase& c = GetParam();
    StartWithAKeeperStored();
    if (c.atStartUp) StopGame();
    const StoredTable saved = Stored();
    ASSERT_EQ(saved.error, QString());
    errors.texts.clear();

    QProcess locker;
    locker.start(QStringLiteral(LOCK_HOLDER), {Store(), QString::number(c.holdMs)});
    ASSERT_TRUE(locker.waitForStarted(10000));
    ASSERT_TRUE(locker.waitForReadyRead(30000)) << locker.readAllStandardError().toStdString();
    ASSERT_EQ(locker.readLine().trimmed(), QByteArray("locked"));
    if (c.atStartUp) {
        StartGame(Store());
    } else {
        formScores->Show(); // as a cash-out shows it; dismissing it activates the table
        SettleEvents();
        formScores->Hide();
        SettleEvents();
    }
    const QStringList underLock = errors.texts;
    ASSERT_TRUE(locker.state() == QProcess::NotRunning || locker.waitForFinished(30000));
    EXPECT_EQ(locker.exitCode(), 0);

    if (c.outwaited) {
        EXPECT_EQ(underLock, QStringList());
        EXPECT_EQ(store::ScoreDollars[1], 2500);
    } else {
        EXPECT_EQ(underLock, QStringList({QStringLiteral("The score file %1 is in use by another program (database "
                                                         "is locked); try again later.")
                                              .arg(Store())}));
    }
    const StoredTable after = Stored();
    EXPECT_EQ(after.entries, saved.entries);
    EXPECT_EQ(after.pays, saved.pays);

    // Once the lock is gone, the next activation loads the stored table.
    errors.texts.clear();
    formScores->Show();
    SettleEvents();
    formScores->Hide();
    SettleEvents();
    EXPECT_EQ(errors.texts, QStringList());
    EXPECT_EQ(formScores->Name(1)->text(), QStringLiteral("Keeper "));
    EXPECT_EQ(store::ScoreDollars[1], 2500);
    EXPECT_EQ(formPayOffTable->Pay(1)->text(), QStringLiteral("7"));
}

INSTANTIATE_TEST_SUITE_P(
    Holds, LockDurationTest,
    ::testing::Values(LockCase{"shortAtStartUp", 300, true, true}, LockCase{"twoSecondsAtStartUp", 2000, true, false},
                      LockCase{"fiveSecondsAtStartUp", 5000, true, false},
                      LockCase{"eightSecondsAtStartUp", 8000, true, false}, LockCase{"shortLater", 300, false, true},
                      LockCase{"twoSecondsLater", 2000, false, false}, LockCase{"fiveSecondsLater", 5000, false, false},
                      LockCase{"eightSecondsLater", 8000, false, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

// ---- a start under another program's lock ----

enum class Retry { Click, DismissedDialog, CashOut };

struct LockAtStartCase {
    const char* label;
    Retry retry; // what the player does first once the lock is gone
};

class LockAtStartTest : public StoreContentionTest, public ::testing::WithParamInterface<LockAtStartCase> {
protected:
    // Types the pays base + 1 .. base + 9 and presses the Pay-Off Table's OK.
    void SavePays(int base)
    {
        for (int line = 1; line <= 9; ++line)
            formPayOffTable->Pay(line)->setText(QString::number(base + line));
        testing_support::ModalAnswerer answerer([](QWidget* modal, int) -> std::deque<Step> {
            if (modal == formPayOffTable) return {[] { formPayOffTable->BitBtn1->click(); }};
            return {[modal] { modal->close(); }};
        });
        table->PayOffTable1->trigger();
        SettleEvents();
    }
    // Cashes out `cash` under `name` and dismisses the scores it shows.
    void CashOut(std::int32_t cash, const QString& name)
    {
        Cash = cash;
        {
            testing_support::ModalAnswerer answerer(testing_support::EnterNameInPrompt(name));
            table->mnuCashOut->trigger();
            SettleEvents();
        }
        formScores->Hide();
        SettleEvents();
    }
    using Step = testing_support::ModalAnswerer::Step;
};

// The game starts while another program holds the store for two seconds,
// longer than it waits: it says so, loads nothing and writes nothing. Once
// the lock is gone, the next click on the table, the next dialog dismissed
// (here after a Pay-Off OK that could not save pays typed over values never
// read) or a cash-out tries the activation again, and it loads the stored
// values; from then on a Pay-Off edit and a ranking cash-out are stored.
TEST_P(LockAtStartTest, theStoredValuesLoadOnceTheLockIsGoneAndEverySaveWorks)
{
    const LockAtStartCase& c = GetParam();
    StartWithAKeeperStored();
    StopGame();
    const StoredTable saved = Stored();
    ASSERT_EQ(saved.error, QString());
    errors.texts.clear();

    QProcess locker;
    locker.start(QStringLiteral(LOCK_HOLDER), {Store(), QStringLiteral("2000")});
    ASSERT_TRUE(locker.waitForStarted(10000));
    ASSERT_TRUE(locker.waitForReadyRead(30000)) << locker.readAllStandardError().toStdString();
    ASSERT_EQ(locker.readLine().trimmed(), QByteArray("locked"));
    StartGame(Store()); // waits for the lock as long as a player's start does
    const QString inUse =
        QStringLiteral("The score file %1 is in use by another program (database is locked); try again later.")
            .arg(Store());
    EXPECT_EQ(errors.texts, QStringList{inUse});
    EXPECT_EQ(formPayOffTable->Pay(1)->text(), QStringLiteral("1")); // the dialog's own text
    ASSERT_TRUE(locker.state() == QProcess::NotRunning || locker.waitForFinished(30000));
    errors.texts.clear();

    switch (c.retry) {
    case Retry::Click:
        QTest::mouseClick(table->Client, Qt::LeftButton);
        SettleEvents();
        EXPECT_EQ(errors.texts, QStringList());
        break;
    case Retry::DismissedDialog:
        SavePays(40);
        EXPECT_EQ(errors.texts, QStringList{QStringLiteral("Failed to set data for 'Pay1'.\n") + inUse});
        EXPECT_EQ(Stored().pays, saved.pays);
        break;
    case Retry::CashOut:
        CashOut(2600, QStringLiteral("First"));
        EXPECT_EQ(errors.texts, QStringList());
        EXPECT_EQ(Stored().entries[0], QStringLiteral("First {{2600}}"));
        EXPECT_EQ(Stored().entries[1], QStringLiteral("Keeper {{2500}}"));
        break;
    }
    EXPECT_EQ(formPayOffTable->Pay(1)->text(), QStringLiteral("7"));
    EXPECT_EQ(store::ScoreDollars[c.retry == Retry::CashOut ? 2 : 1], 2500);

    errors.texts.clear();
    SavePays(20);
    CashOut(3000, QStringLiteral("Later"));
    EXPECT_EQ(errors.texts, QStringList());
    const StoredTable after = Stored();
    EXPECT_EQ(after.pays[0], 21);
    EXPECT_EQ(after.pays[8], 29);
    EXPECT_EQ(after.entries[0], QStringLiteral("Later {{3000}}"));
    EXPECT_NE(std::find(after.entries.begin(), after.entries.end(), QStringLiteral("Keeper {{2500}}")),
              after.entries.end());
}

INSTANTIATE_TEST_SUITE_P(FirstAction, LockAtStartTest,
                         ::testing::Values(LockAtStartCase{"clickOnTheTable", Retry::Click},
                                           LockAtStartCase{"dismissedDialog", Retry::DismissedDialog},
                                           LockAtStartCase{"cashOut", Retry::CashOut}),
                         [](const auto& testInfo) { return std::string(testInfo.param.label); });

// ---- the game ended at each write point of a command ----

struct CrashCase {
    const char* label;
    bool seeded;         // the command runs on the seed store, after a start
    const char* command; // the command ended at each of its write points
};

class CrashPointTest : public StoreContentionTest, public ::testing::WithParamInterface<CrashCase> {};

// The first start, the Pay-Off Table's OK and Clear, each ended at every one
// of its write points in turn (the last loop runs it whole): the pay table is
// all old or all new, every place holds a whole entry of the old table or the
// new one, and the next start is clean.
TEST_P(CrashPointTest, aCrashAtAnyWritePointLeavesAllOrNothing)
{
    const CrashCase& c = GetParam();
    const QString seedStore = dir.filePath(QStringLiteral("seed/registry.db"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("seed"))));
    StoredTable before;
    if (c.seeded) {
        MakeSeedStore(seedStore);
        before = hardening::ReadStore(seedStore);
        ASSERT_EQ(before.error, QString());
    }
    const std::array<std::int32_t, 9> newPays = {11, 12, 13, 14, 15, 16, 17, 18, 19};
    const std::array<QString, 10> cleared = Entries({});
    const QString command = QString::fromLatin1(c.command);

    int point = 1;
    for (;; ++point) {
        SCOPED_TRACE(testing::Message() << c.command << " ended at write point " << point);
        const QString folder = dir.filePath(QStringLiteral("run%1").arg(point));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString store = folder + QStringLiteral("/registry.db");
        if (c.seeded) {
            ASSERT_TRUE(QFile::copy(seedStore, store));
        }
        QStringList commands;
        if (c.seeded) commands << QStringLiteral("start");
        commands << QStringLiteral("crash-at %1").arg(point) << command << QStringLiteral("points");
        Driver game(store);
        const int status = game.Finish(commands);
        ASSERT_TRUE(status == 0 || status == 77) << status << game.Output().toStdString();
        const bool ended = status == 77;

        const StoredTable after = hardening::ReadStore(store);
        if (!c.seeded) {
            // No key (the next start writes it) or the key with all nineteen.
            if (!after.error.isEmpty()) {
                ASSERT_TRUE(after.error.startsWith(QStringLiteral("the application key cannot be opened")))
                    << after.error.toStdString();
            } else {
                ASSERT_EQ(after.entries, cleared);
                ASSERT_EQ(after.pays, kDefaultPays);
            }
            Driver next(store);
            ASSERT_EQ(next.Finish({QStringLiteral("start")}), 0);
            ASSERT_TRUE(next.Output().startsWith(QStringLiteral("ok\n"))) << next.Output().toStdString();
            const StoredTable restarted = hardening::ReadStore(store);
            ASSERT_EQ(restarted.error, QString());
            ASSERT_EQ(restarted.entries, cleared);
            ASSERT_EQ(restarted.pays, kDefaultPays);
        } else {
            ASSERT_EQ(after.error, QString());
            const bool pays = command.startsWith(QLatin1String("payoff"));
            ASSERT_TRUE(after.pays == before.pays || (pays && after.pays == newPays));
            ASSERT_TRUE(after.entries == before.entries || (!pays && after.entries == cleared));
            if (!ended) {
                ASSERT_EQ(pays ? after.pays : before.pays, pays ? newPays : before.pays);
                ASSERT_EQ(after.entries, pays ? before.entries : cleared);
            }
        }
        if (!ended) break;
    }
    EXPECT_GT(point, 3) << "the command wrote almost nothing";
}

INSTANTIATE_TEST_SUITE_P(Commands, CrashPointTest,
                         ::testing::Values(CrashCase{"firstStart", false, "start"},
                                           CrashCase{"payOffOk", true, "payoff 11 12 13 14 15 16 17 18 19"},
                                           CrashCase{"clear", true, "clear"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.label); });

// ---- two copies of the game, one of them on a disk whose syncs are slow ----

struct TwoCopiesCase {
    const char* label;
    bool dismissFirst; // what the other copy does during the slow save
};

class TwoCopiesTest : public StoreContentionTest, public ::testing::WithParamInterface<TwoCopiesCase> {};

// Copy A saves a cash-out while its disk takes seconds to sync the store;
// copy B dismisses its High Scores dialog (an activation) or cashes out in
// the middle of it, and then does the other. B never takes the busy store
// for a first run, and every cash-out either is stored or says it was not,
// keeping its cash to be cashed out again.
TEST_P(TwoCopiesTest, aSlowSaveInOneCopyLosesNoEntryOfTheOther)
{
    const TwoCopiesCase& c = GetParam();
    MakeSeedStore(Store());
    QStringList expected = {QStringLiteral("Ann {{900}}"), QStringLiteral("Bob {{800}}")};
    Driver a(Store());
    Driver b(Store());
    ASSERT_EQ(a.Run(QStringLiteral("start")), QStringLiteral("ok"));
    ASSERT_EQ(b.Run(QStringLiteral("start")), QStringLiteral("ok"));
    ASSERT_EQ(b.Run(QStringLiteral("cashout Cy 500")), QStringLiteral("ok")); // B's scores are up
    expected << QStringLiteral("Cy {{500}}");

    // A's store sync takes longer than any wait for a lock.
    ASSERT_EQ(a.Run(QStringLiteral("slow-sync 3500 registry.db")), QStringLiteral("ok"));
    a.Send(QStringLiteral("cashout Dee 5000"));
    for (QString line = a.Line(); !line.startsWith(QLatin1String("sync ")); line = a.Line())
        ASSERT_FALSE(line.isNull() || line == QLatin1String("ok") || line.startsWith(QLatin1String("error")))
            << line.toStdString();
    // A is writing the store file now, holding its lock.
    const QString inUse =
        QStringLiteral("The score file %1 is in use by another program (database is locked); try again later.")
            .arg(Store());
    // A cash-out that cannot take the store names its first write, and why.
    const QString cashOutRefused = QStringLiteral("error Failed to set data for 'Score10'.\\n") + inUse;
    QStringList during;
    if (c.dismissFirst) {
        during << b.Run(QStringLiteral("dismiss"));
        EXPECT_TRUE(during.last() == QLatin1String("ok") || during.last() == QStringLiteral("error ") + inUse)
            << during.last().toStdString();
    } else {
        during << b.Run(QStringLiteral("cashout Eve 4000"));
        EXPECT_TRUE(during.last() == QLatin1String("ok") || during.last() == cashOutRefused)
            << during.last().toStdString();
    }
    EXPECT_EQ(a.Answer(), QStringLiteral("ok"));
    expected.prepend(QStringLiteral("Dee {{5000}}"));
    const bool eveStored = !c.dismissFirst && during.last() == QLatin1String("ok");

    // Then the other, after A's save; a refused cash-out is tried again.
    if (c.dismissFirst) {
        EXPECT_EQ(b.Run(QStringLiteral("cashout Eve 4000")), QStringLiteral("ok"));
    } else {
        if (!eveStored) {
            EXPECT_EQ(b.Run(QStringLiteral("cashout Eve 4000")), QStringLiteral("ok"));
        }
        EXPECT_EQ(b.Run(QStringLiteral("dismiss")), QStringLiteral("ok"));
    }
    expected.insert(1, QStringLiteral("Eve {{4000}}"));
    EXPECT_EQ(a.Finish({}), 0);
    EXPECT_EQ(b.Finish({}), 0);

    const StoredTable stored = Stored();
    EXPECT_EQ(stored.error, QString());
    EXPECT_EQ(stored.entries, Entries(expected));
    EXPECT_EQ(stored.pays, kDefaultPays);
}

INSTANTIATE_TEST_SUITE_P(Orders, TwoCopiesTest,
                         ::testing::Values(TwoCopiesCase{"dismissThenCashOut", true},
                                           TwoCopiesCase{"cashOutThenDismiss", false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.label); });

} // namespace
