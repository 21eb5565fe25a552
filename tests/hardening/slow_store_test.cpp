// A store that answers slowly, because its disk syncs slowly or another
// program holds it: the table repaints while it waits, holds the player's
// click until the store has answered and then acts on it once, and a kill in
// the middle of a slow commit loses nothing.
#include "tests/game/table_fixture.h"
#include "tests/hardening/driver/driver_process.h"
#include "tests/hardening/faulty_vfs.h"
#include "tests/hardening/table_invariants.h"
#include "tests/support/event_probes.h"

#include "game/table_state.h"
#include "platform/widgets/worker_thread.h"
#include "store/score_entry.h"
#include "store/score_store.h"

#include <QAction>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <algorithm>

#ifndef LOCK_HOLDER
#error "LOCK_HOLDER must name the lock holder program"
#endif

namespace {

using testing_support::PaintCounter;

using hardening::Driver;
using hardening::StoredTable;

// ---- the player's click while the store answers ----

enum class Action { FirstStart, NextStart, CashOut };
enum class Slowness { Syncs, Lock };

struct HeldClickCase {
    const char* label;
    Action action;
    Slowness slowness; // every sync of the store slow, or the store held
};

class HeldClickTest : public TableTest, public ::testing::WithParamInterface<HeldClickCase> {
protected:
    HeldClickTest() : TableTest(Start::Later) {}
    hardening::FaultyVfs vfs;
};

// While the store answers, a click on Deal is queued and the Deal button is
// asked to repaint: it repaints, and the hand is not dealt. After the answer
// the click deals once, and the store holds what the action wrote.
TEST_P(HeldClickTest, theTableRepaintsTakesNoClickDuringTheWaitAndActsOnItOnceAfter)
{
    const HeldClickCase& c = GetParam();
    if (c.action != Action::FirstStart) StartGame(RegistryPath());
    if (c.action == Action::NextStart) StopGame();
    if (!table) CreateTable(RegistryPath());

    QProcess locker;
    if (c.slowness == Slowness::Lock) {
        locker.start(QStringLiteral(LOCK_HOLDER), {RegistryPath()});
        ASSERT_TRUE(locker.waitForStarted(10000));
        ASSERT_TRUE(locker.waitForReadyRead(30000)) << locker.readAllStandardError().toStdString();
        ASSERT_EQ(locker.readLine().trimmed(), QByteArray("locked"));
    } else {
        vfs.SetSlowSync(150, "registry.db");
    }

    const PaintCounter paints(table->Deal);
    int paintsBefore = -1;
    QString captionAtPaint;
    QTimer during;
    QObject::connect(&during, &QTimer::timeout, &during, [&] {
        if (!platform::WorkerCallOut()) return;
        if (paintsBefore < 0) {
            paintsBefore = paints.count;
            testing_support::QueueClick(table->Deal);
            table->Deal->update();
            return;
        }
        if (paints.count == paintsBefore) return;
        captionAtPaint = table->Deal->text();
        if (locker.state() == QProcess::Running) locker.write("done\n");
        during.stop();
    });
    during.start(5);

    if (c.action == Action::CashOut) {
        Cash = 5000;
        testing_support::ModalAnswerer answerer(testing_support::EnterNameInPrompt(QStringLiteral("Ann")));
        table->mnuCashOut->trigger();
    } else {
        table->show();
    }
    SettleEvents();

    EXPECT_GE(paintsBefore, 0) << "no call to the store was out";
    EXPECT_EQ(captionAtPaint, hardening::kStateDeal) << "the Deal button did not repaint, or took the click";
    EXPECT_TRUE(QTest::qWaitFor([&] { return table->Deal->text() != hardening::kStateDeal; }, 5000));
    SettleEvents();
    EXPECT_EQ(table->Deal->text(), hardening::kStateBet1) << "the click was not acted on once";
    EXPECT_EQ(errors.texts, QStringList());

    if (locker.state() != QProcess::NotRunning) {
        EXPECT_TRUE(locker.waitForFinished(30000));
    }
    const StoredTable stored = hardening::ReadStore(RegistryPath());
    EXPECT_EQ(stored.error, QString());
    EXPECT_EQ(stored.pays[8], 200);
    EXPECT_EQ(stored.entries[0],
              c.action == Action::CashOut ? QStringLiteral("Ann {{5000}}") : store::ScoreStore::kEmptyEntry);
    EXPECT_EQ(store::ScoreDollars[1], c.action == Action::CashOut ? 5000 : 100);
}

INSTANTIATE_TEST_SUITE_P(Waits, HeldClickTest,
                         ::testing::Values(HeldClickCase{"firstStartOnSlowSyncs", Action::FirstStart, Slowness::Syncs},
                                           HeldClickCase{"cashOutOnSlowSyncs", Action::CashOut, Slowness::Syncs},
                                           HeldClickCase{"nextStartUnderALock", Action::NextStart, Slowness::Lock},
                                           HeldClickCase{"cashOutUnderALock", Action::CashOut, Slowness::Lock}),
                         [](const auto& testInfo) { return std::string(testInfo.param.label); });

// ---- a kill in the middle of a slow commit ----

struct SlowCommitCase {
    const char* label;
    const char* command;    // a store driver command that commits a change
    const char* syncEnding; // the file whose sync is slow, and where the kill comes
    const char* first;      // the first place once the command is saved
    int pay1;               // and the first pay
};

class SlowCommitKillTest : public TableTest, public ::testing::WithParamInterface<SlowCommitCase> {
protected:
    SlowCommitKillTest() : TableTest(Start::Later) {}
};

// The game is killed while its commit waits for a slow sync, of the journal
// or of the store itself: the store holds every entry and pay it held
// before, the change is not half there, and the next start saves the same
// command whole.
TEST_P(SlowCommitKillTest, aKillDuringASlowCommitLosesNothing)
{
    const SlowCommitCase& c = GetParam();
    {
        Driver seed(RegistryPath());
        EXPECT_EQ(seed.Finish(
                      {QStringLiteral("start"), QStringLiteral("cashout Ann 900"), QStringLiteral("cashout Bob 800")}),
                  0);
    }
    const StoredTable before = hardening::ReadStore(RegistryPath());
    ASSERT_EQ(before.error, QString());
    ASSERT_EQ(before.entries[1], QStringLiteral("Bob {{800}}"));

    {
        Driver slow(RegistryPath());
        ASSERT_EQ(slow.Run(QStringLiteral("start")), QStringLiteral("ok"));
        ASSERT_EQ(slow.Run(QStringLiteral("slow-sync 10000 %1").arg(QLatin1String(c.syncEnding))),
                  QStringLiteral("ok"));
        slow.Send(QString::fromLatin1(c.command));
        for (QString line = slow.Line(); !line.startsWith(QLatin1String("sync ")); line = slow.Line())
            ASSERT_FALSE(line.isNull() || line == QLatin1String("ok") || line.startsWith(QLatin1String("error")))
                << line.toStdString();
        slow.Kill();
    }
    const StoredTable after = hardening::ReadStore(RegistryPath());
    EXPECT_EQ(after.error, QString());
    EXPECT_EQ(after.entries, before.entries);
    EXPECT_EQ(after.pays, before.pays);

    Driver next(RegistryPath());
    EXPECT_EQ(next.Finish({QStringLiteral("start"), QString::fromLatin1(c.command)}), 0);
    EXPECT_EQ(next.Output(), QStringLiteral("ok\nok\n"));
    const StoredTable saved = hardening::ReadStore(RegistryPath());
    EXPECT_EQ(saved.error, QString());
    EXPECT_EQ(saved.entries[0], QLatin1String(c.first));
    EXPECT_EQ(saved.pays[0], c.pay1);
    EXPECT_NE(std::find(saved.entries.begin(), saved.entries.end(), before.entries[1]), saved.entries.end());
}

INSTANTIATE_TEST_SUITE_P(Commits, SlowCommitKillTest,
                         ::testing::Values(SlowCommitCase{"cashOutInItsJournalSync", "cashout Dee 5000",
                                                          "registry.db-journal", "Dee {{5000}}", 1},
                                           SlowCommitCase{"cashOutInItsStoreSync", "cashout Dee 5000", "registry.db",
                                                          "Dee {{5000}}", 1},
                                           SlowCommitCase{"payOffOkInItsStoreSync", "payoff 11 12 13 14 15 16 17 18 19",
                                                          "registry.db", "Ann {{900}}", 11}),
                         [](const auto& testInfo) { return std::string(testInfo.param.label); });

} // namespace
