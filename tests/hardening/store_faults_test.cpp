// The store failing under the running game: a disk that fills during a
// write, a folder that turns read-only, another program's lock held longer
// than the game waits. Each time the player gets an error box, nothing
// stored before is lost, and the game goes on.
#include "tests/game/table_fixture.h"
#include "tests/hardening/faulty_vfs.h"
#include "tests/hardening/small_disk.h"
#include "tests/hardening/table_invariants.h"
#include "tests/support/qt_printers.h"

#include "dialogs/payofftable.h"
#include "dialogs/scores.h"
#include "game/table_state.h"
#include "store/registry.h"
#include "store/score_entry.h"
#include "store/score_store.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>

#include <unistd.h>

#ifndef LOCK_HOLDER
#error "LOCK_HOLDER must name the lock holder program"
#endif

namespace {

using testing_support::ModalAnswerer;

class StoreFaultTest : public TableTest {
protected:
    StoreFaultTest() : TableTest(Start::Later) {}

    // The small disk, when a test mounts one, and the store's folder on it.
    QString DiskFolder() const { return dir.filePath(QStringLiteral("disk")); }
    QString StoreFolder() const { return DiskFolder() + QStringLiteral("/pelloway"); }
    QString StorePath() const { return StoreFolder() + QStringLiteral("/registry.db"); }

    // Cashes out `cash` under `name`, answering the name prompt; the scores
    // the cash-out shows are closed again.
    void CashOut(std::int32_t cash, const QString& name)
    {
        Cash = cash;
        table->CashLabel->SetCaption(QString::number(cash));
        {
            ModalAnswerer answerer(testing_support::EnterNameInPrompt(name));
            table->mnuCashOut->trigger();
            SettleEvents();
        }
        formScores->Hide();
        SettleEvents();
    }

    // Sets the nine pays and presses the Pay-Off Table's OK.
    void SavePays(int base)
    {
        for (int line = 1; line <= 9; ++line)
            formPayOffTable->Pay(line)->setText(QString::number(base + line));
        ModalAnswerer answerer([](QWidget* modal, int) -> std::deque<ModalAnswerer::Step> {
            if (modal == formPayOffTable) return {[] { formPayOffTable->BitBtn1->click(); }};
            return {[modal] { modal->close(); }};
        });
        table->PayOffTable1->trigger();
        SettleEvents();
    }

    // One whole hand through the table, then back to the deal.
    void PlayAHand()
    {
        for (const QString& next :
             {hardening::kStateBet1, hardening::kStateBet2, hardening::kStateNewHand, hardening::kStateDeal}) {
            table->Deal->click();
            SettleEvents();
            ASSERT_EQ(table->Deal->text(), next);
            ASSERT_EQ(hardening::CheckTable(), QString());
        }
    }

    hardening::StoredTable Stored() { return hardening::ReadStore(StorePath()); }

    // The table after a cash-out of `cash` by `name` on `before`.
    static std::array<QString, 10> WithCashOut(const hardening::StoredTable& before, std::int32_t cash,
                                               const QString& name)
    {
        std::array<QString, 10> entries = before.entries;
        store::ScoreDollarsArray dollars;
        for (int p = 1; p <= 10; ++p)
            dollars[p] = before.dollars[std::size_t(p - 1)];
        const int place = store::RankPlace(cash, dollars);
        if (place == 0) return entries;
        for (int p = 10; p > place; --p)
            entries[std::size_t(p - 1)] = entries[std::size_t(p - 2)];
        entries[std::size_t(place - 1)] = store::FormatScoreEntry(name, cash);
        return entries;
    }

    // A first game on the store with three high scores.
    void StartWithScores()
    {
        ASSERT_TRUE(QDir().mkpath(StoreFolder()));
        StartGame(StorePath());
        CashOut(900, QStringLiteral("First"));
        CashOut(800, QStringLiteral("Second"));
        CashOut(700, QStringLiteral("Third"));
        ASSERT_EQ(errors.texts, QStringList());
        ASSERT_EQ(Stored().entries[2], QStringLiteral("Third {{700}}"));
    }

    // Whether an error box told of a failed cash-out (rather than a pay).
    bool CashOutFailed() const
    {
        return std::any_of(errors.texts.cbegin(), errors.texts.cend(),
                           [](const QString& text) { return !text.contains(QStringLiteral("'Pay")); });
    }

    // The pays after SavePays(base): saved in order up to the line whose
    // write failed, if one did, and as they were from there on.
    std::array<std::int32_t, 9> PaysAfterSave(const hardening::StoredTable& before, int base) const
    {
        static const QRegularExpression payFailure(QStringLiteral("'Pay(\\d)'"));
        int failedLine = 10;
        for (const QString& text : std::as_const(errors.texts))
            if (const auto match = payFailure.match(text); match.hasMatch()) failedLine = match.captured(1).toInt();
        std::array<std::int32_t, 9> pays = before.pays;
        for (int line = 1; line < failedLine; ++line)
            pays[std::size_t(line - 1)] = base + line;
        return pays;
    }

    // The error boxes a failed store write may show: each names the value
    // whose write failed.
    static bool IsStoreFailure(const QString& text)
    {
        static const QRegularExpression failure(QStringLiteral("^Failed to set data for '(Score\\d+|Pay\\d)'\\.$"));
        return failure.match(text).hasMatch();
    }
};

// A cash-out and a Pay-Off OK with a little more room on the disk each time:
// the disk runs full on the journal, on the store and at the commit.
TEST_F(StoreFaultTest, aDiskThatFillsDuringAWriteLosesNothing)
{
    ASSERT_TRUE(QDir().mkpath(DiskFolder()));
    hardening::SmallDisk disk(DiskFolder(), 512);
    if (!disk.Mounted()) GTEST_SKIP() << "no small disk: " << disk.Problem().toStdString();
    StartWithScores();
    int failed = 0, stored = 0;
    for (int pages = 0; pages <= 12; ++pages) {
        SCOPED_TRACE(testing::Message() << pages << " pages free");
        const hardening::StoredTable before = Stored();
        ASSERT_EQ(before.error, QString());
        ASSERT_TRUE(disk.Fill(4096 * pages)) << disk.Problem().toStdString();
        const std::int32_t cash = 1000 + pages;
        const QString name = QStringLiteral("Full%1").arg(pages);
        errors.texts.clear();
        CashOut(cash, name);
        SavePays(10 * pages);
        disk.Empty(); // the player makes room
        const hardening::StoredTable after = Stored();
        ASSERT_EQ(after.error, QString());
        for (const QString& text : std::as_const(errors.texts))
            EXPECT_TRUE(IsStoreFailure(text)) << text.toStdString();
        const bool cashOutFailed = CashOutFailed();
        EXPECT_EQ(after.entries, cashOutFailed ? before.entries : WithCashOut(before, cash, name));
        EXPECT_EQ(after.pays, PaysAfterSave(before, 10 * pages));
        (cashOutFailed ? failed : stored)++;
        ASSERT_NO_FATAL_FAILURE(PlayAHand());
    }
    EXPECT_GT(failed, 0);
    EXPECT_GT(stored, 0);
    // With room again everything is saved.
    errors.texts.clear();
    const hardening::StoredTable before = Stored();
    CashOut(5000, QStringLiteral("Roomy"));
    SavePays(0);
    EXPECT_EQ(errors.texts, QStringList());
    EXPECT_EQ(Stored().entries, WithCashOut(before, 5000, QStringLiteral("Roomy")));
    EXPECT_EQ(Stored().pays[8], 9);
}

// The same at the SQLite layer, at every write of a cash-out in turn: the
// disk is full from that write on, so a rollback cannot write either. Each
// refusal happens in a game of its own on the same store.
class RefusedWriteTest : public StoreFaultTest {
protected:
    // The writes of one whole cash-out on the three-score store.
    int WritesOfACashOut()
    {
        StartWithScores();
        const hardening::StoredTable before = Stored();
        vfs.SetWriteBudget(1 << 30);
        CashOut(950, QStringLiteral("Counted"));
        const int writes = vfs.Writes();
        vfs.SetWriteBudget(std::nullopt);
        EXPECT_EQ(errors.texts, QStringList());
        EXPECT_EQ(Stored().entries, WithCashOut(before, 950, QStringLiteral("Counted")));
        return writes;
    }

    // A cash-out whose writes are refused from write budget + 1 on. False when
    // it needed no more writes than that and was saved.
    bool RefusedCashOut(int budget, std::int32_t cash, const QString& name)
    {
        const hardening::StoredTable before = Stored();
        errors.texts.clear();
        vfs.SetWriteBudget(budget);
        CashOut(cash, name);
        const int refused = vfs.Refused();
        vfs.SetWriteBudget(std::nullopt);
        // Looked at before anyone reads the store: the next reader rolls a
        // hot journal back and removes it.
        hotJournal = QFile::exists(StorePath() + QStringLiteral("-journal"));
        if (refused == 0) {
            EXPECT_EQ(errors.texts, QStringList());
            EXPECT_EQ(Stored().entries, WithCashOut(before, cash, name));
            return false;
        }
        EXPECT_EQ(errors.texts.size(), 1) << errors.texts.join(u'|').toStdString();
        for (const QString& text : std::as_const(errors.texts))
            EXPECT_TRUE(IsStoreFailure(text)) << text.toStdString();
        EXPECT_EQ(Stored().entries, before.entries);
        return true;
    }

    hardening::FaultyVfs vfs;
    bool hotJournal = false; // the last refused cash-out left one
};

TEST_F(RefusedWriteTest, aWriteRefusedAtAnyPointOfACashOutLosesNothing)
{
    const int writes = WritesOfACashOut();
    ASSERT_GT(writes, 2);
    int hotJournals = 0;
    for (int budget = 0; budget < writes; ++budget) {
        SCOPED_TRACE(testing::Message() << "writes refused from write " << budget + 1 << " of " << writes);
        StopGame();
        errors.texts.clear();
        StartGame(StorePath());
        ASSERT_EQ(errors.texts, QStringList());
        RefusedCashOut(budget, 2000 + budget, QStringLiteral("Refused%1").arg(budget));
        hotJournals += int(hotJournal);
        ASSERT_NO_FATAL_FAILURE(PlayAHand());
    }
    // Some refusals came after the store itself was being written, so only
    // the journal kept what was there (and the next reader put it back).
    EXPECT_GT(hotJournals, 0);
}

// The Pay-Off Table's OK and Clear with their writes refused from each one
// on: one transaction each, so the pays or the places are all old or all
// new, and the box names the first value, of which nothing was saved.
TEST_F(RefusedWriteTest, aWriteRefusedAtAnyPointOfPayOffOrClearLeavesAllOrNothing)
{
    StartWithScores();
    for (const bool clear : {false, true}) {
        int budget = 0;
        for (;; ++budget) {
            SCOPED_TRACE(testing::Message()
                         << (clear ? "Clear" : "Pay-Off OK") << ", writes refused from write " << budget + 1);
            const hardening::StoredTable before = Stored();
            errors.texts.clear();
            vfs.SetWriteBudget(budget);
            if (clear) {
                ModalAnswerer answerer([](QWidget* modal, int) -> std::deque<ModalAnswerer::Step> {
                    auto* yes = modal->findChild<QAbstractButton*>(QStringLiteral("Yes"));
                    if (yes) return {[yes] { yes->click(); }};
                    return {[modal] { modal->close(); }};
                });
                formScores->BitBtn2->click();
                SettleEvents();
            } else {
                SavePays(100);
            }
            const int refused = vfs.Refused();
            vfs.SetWriteBudget(std::nullopt);
            const hardening::StoredTable after = Stored();
            ASSERT_EQ(after.error, QString());
            if (refused == 0) {
                EXPECT_EQ(errors.texts, QStringList());
                EXPECT_EQ(after.pays[8], clear ? before.pays[8] : 109);
                EXPECT_EQ(after.entries[0], clear ? store::ScoreStore::kEmptyEntry : before.entries[0]);
                break;
            }
            EXPECT_EQ(errors.texts, QStringList({clear ? QStringLiteral("Failed to set data for 'Score1'.")
                                                       : QStringLiteral("Failed to set data for 'Pay1'.")}));
            EXPECT_EQ(after.pays, before.pays);
            EXPECT_EQ(after.entries, before.entries);
            StopGame();
            errors.texts.clear();
            StartGame(StorePath());
            ASSERT_EQ(errors.texts, QStringList());
        }
        EXPECT_GT(budget, 2);
    }
}

// After a commit that failed while the store itself was being written (the
// rollback could not write either, so a hot journal is left), the game keeps
// its key open and saves again once the disk has room: only a lookup that
// really finds no row closes the key.
TEST_F(RefusedWriteTest, theGameSavesAgainAfterACommitThatLeftAHotJournal)
{
    const int writes = WritesOfACashOut();
    int budget = writes - 1;
    // The last writes of a cash-out are the store's own pages.
    while (budget > 0 && !(RefusedCashOut(budget, 3000, QStringLiteral("Refused")) && hotJournal)) {
        --budget;
        StopGame();
        StartGame(StorePath());
    }
    ASSERT_TRUE(hotJournal) << "no refusal left a hot journal";
    ASSERT_NO_FATAL_FAILURE(PlayAHand());
    const hardening::StoredTable before = Stored();
    errors.texts.clear();
    CashOut(3000, QStringLiteral("Again"));
    EXPECT_EQ(errors.texts, QStringList());
    EXPECT_EQ(Stored().entries, WithCashOut(before, 3000, QStringLiteral("Again")));
}

// A store folder that turns read-only while the game runs, and a game that
// starts on a read-only store.
TEST_F(StoreFaultTest, aReadOnlyStoreKeepsItsScoresAndTheGameGoesOn)
{
    ASSERT_TRUE(QDir().mkpath(DiskFolder()));
    // Permission bits do not stop root: then an immutable folder (nothing
    // can be made in it, so no journal) and a read-only mount do.
    std::optional<hardening::SmallDisk> disk;
    if (::geteuid() == 0) {
        disk.emplace(DiskFolder(), 512);
        if (!disk->Mounted()) GTEST_SKIP() << "running as root without a mount: " << disk->Problem().toStdString();
    }
    const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    auto lockFolder = [&](bool locked) {
        if (disk) return disk->SetImmutable(StoreFolder(), locked);
        return QFile::setPermissions(StoreFolder(), locked ? owner & ~QFile::WriteOwner : owner);
    };
    auto lockStore = [&](bool locked) {
        if (disk) return disk->SetReadOnly(locked);
        return QFile::setPermissions(StorePath(), locked ? QFile::ReadOwner : QFile::ReadOwner | QFile::WriteOwner) &&
               QFile::setPermissions(StoreFolder(), locked ? owner & ~QFile::WriteOwner : owner);
    };
    StartWithScores();
    const hardening::StoredTable saved = Stored();

    // The folder turns read-only under the running game.
    ASSERT_TRUE(lockFolder(true)) << (disk ? disk->Problem().toStdString() : "chmod");
    errors.texts.clear();
    CashOut(5000, QStringLiteral("Nowhere"));
    SavePays(20);
    // One box for the cash-out's write, one for the first pay's.
    ASSERT_EQ(errors.texts.size(), 2) << errors.texts.join(u'|').toStdString();
    EXPECT_TRUE(IsStoreFailure(errors.texts[0])) << errors.texts[0].toStdString();
    EXPECT_EQ(errors.texts[1], QStringLiteral("Failed to set data for 'Pay1'."));
    EXPECT_EQ(Stored().entries, saved.entries);
    EXPECT_EQ(Stored().pays, saved.pays);
    ASSERT_NO_FATAL_FAILURE(PlayAHand());
    StopGame();

    // A new game in the read-only folder says so once, as it says a
    // read-only file below, and shows the scores.
    errors.texts.clear();
    StartGame(StorePath());
    EXPECT_EQ(errors.texts, QStringList{QStringLiteral("The score file %1 cannot be written (its folder is read-only); "
                                                       "the scores can be read but nothing will be saved.")
                                            .arg(StorePath())});
    EXPECT_EQ(formScores->Name(1)->text(), QStringLiteral("First "));
    StopGame();
    ASSERT_TRUE(lockFolder(false));

    // A new game on a read-only store says so once, shows the scores and is
    // playable; its saves fail with a box each.
    ASSERT_TRUE(lockStore(true)) << (disk ? disk->Problem().toStdString() : "chmod");
    errors.texts.clear();
    StartGame(StorePath());
    ASSERT_EQ(errors.texts.size(), 1) << errors.texts.join(u'|').toStdString();
    EXPECT_TRUE(errors.texts[0].contains(QStringLiteral("cannot be written (read-only)")))
        << errors.texts[0].toStdString();
    EXPECT_EQ(formScores->Name(1)->text(), QStringLiteral("First "));
    EXPECT_EQ(store::ScoreDollars[3], 700);
    errors.texts.clear();
    CashOut(5000, QStringLiteral("Nowhere"));
    SavePays(20);
    EXPECT_EQ(errors.texts.size(), 2) << errors.texts.join(u'|').toStdString();
    for (const QString& text : std::as_const(errors.texts))
        EXPECT_TRUE(IsStoreFailure(text)) << text.toStdString();
    ASSERT_NO_FATAL_FAILURE(PlayAHand());
    EXPECT_EQ(Stored().entries, saved.entries);

    // Clear fails there and leaves the amounts in play at zero: a cash below
    // every stored score is told a place, and then why it was not written.
    errors.texts.clear();
    {
        ModalAnswerer answerer([](QWidget* modal, int) -> std::deque<ModalAnswerer::Step> {
            if (auto* yes = modal->findChild<QAbstractButton*>(QStringLiteral("Yes"))) return {[yes] { yes->click(); }};
            return {[modal] { modal->close(); }};
        });
        formScores->BitBtn2->click();
        SettleEvents();
    }
    ASSERT_EQ(errors.texts, QStringList({"Failed to set data for 'Score1'."}));
    errors.texts.clear();
    CashOut(50, QStringLiteral("Low"));
    ASSERT_EQ(errors.texts.size(), 1);
    EXPECT_TRUE(errors.texts[0].contains(QStringLiteral("'Low' was not written"))) << errors.texts[0].toStdString();
    EXPECT_EQ(Cash, 50) << "the cash stays on the table";
    EXPECT_EQ(store::ScoreDollars[3], 700) << "the amounts in play are the stored ones again";
    EXPECT_EQ(Stored().entries, saved.entries);
    StopGame();
    EXPECT_TRUE(lockStore(false));
}

// The store restored from a backup while the game runs (a copy renamed over
// it): the next cash-out is saved in the copy, and the table shows it. A
// replacement that is not a database is said with the failure, left as it
// is, and the cash stays on the table.
TEST_F(StoreFaultTest, aStoreReplacedWhileTheGameRunsIsSavedToOrSaysWhyNot)
{
    StartWithScores();
    const QString backup = StoreFolder() + QStringLiteral("/backup.db");
    ASSERT_TRUE(QFile::copy(StorePath(), backup));
    const hardening::StoredTable restored = Stored();
    CashOut(950, QStringLiteral("Undone"));
    ASSERT_EQ(errors.texts, QStringList());
    ASSERT_EQ(::rename(QFile::encodeName(backup).constData(), QFile::encodeName(StorePath()).constData()), 0);

    CashOut(1000, QStringLiteral("Restored"));
    EXPECT_EQ(errors.texts, QStringList());
    EXPECT_EQ(Stored().entries, WithCashOut(restored, 1000, QStringLiteral("Restored")));
    EXPECT_EQ(formScores->Name(1)->text(), QStringLiteral("Restored "));
    EXPECT_EQ(store::ScoreDollars[2], 900) << "the loaded amounts are the copy's";

    const QString notes = StoreFolder() + QStringLiteral("/notes.txt");
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Pay1 should be 2.\n");
    }
    ASSERT_EQ(::rename(QFile::encodeName(notes).constData(), QFile::encodeName(StorePath()).constData()), 0);
    CashOut(1100, QStringLiteral("Nowhere"));
    EXPECT_EQ(errors.texts, QStringList{QStringLiteral("Failed to set data for 'Score10'.\nThe score file %1 cannot be "
                                                       "read (file is not a database); it is left untouched and "
                                                       "nothing will be saved.")
                                            .arg(StorePath())});
    EXPECT_EQ(Cash, 1100) << "the cash that could not be saved stays on the table";
    QFile file(StorePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Pay1 should be 2.\n"));
    ASSERT_NO_FATAL_FAILURE(PlayAHand());
}

// Another program holds the store's write lock for longer than the game
// waits for it.
TEST_F(StoreFaultTest, aStoreLockedByAnotherProgramFailsCleanlyAndWorksAfterwards)
{
    StartWithScores();
    constexpr int kShortWaitMs = 300; // the game waits 3 s; the failure is the same
    table->Registry->SetBusyTimeout(kShortWaitMs);
    const hardening::StoredTable saved = Stored();

    QProcess locker;
    locker.start(QStringLiteral(LOCK_HOLDER), {StorePath()});
    ASSERT_TRUE(locker.waitForStarted(10000));
    ASSERT_TRUE(locker.waitForReadyRead(30000)) << locker.readAllStandardError().toStdString();
    ASSERT_EQ(locker.readLine().trimmed(), QByteArray("locked"));

    errors.texts.clear();
    CashOut(5000, QStringLiteral("Blocked"));
    SavePays(30);
    const QString inUse =
        QStringLiteral("The score file %1 is in use by another program (database is locked); try again later.")
            .arg(StorePath());
    EXPECT_EQ(errors.texts,
              QStringList({"Failed to set data for 'Score10'.\n" + inUse, "Failed to set data for 'Pay1'.\n" + inUse}));
    EXPECT_EQ(Cash, 5000) << "the cash that could not be saved stays on the table";
    ASSERT_NO_FATAL_FAILURE(PlayAHand());

    locker.write("done\n");
    locker.closeWriteChannel();
    ASSERT_TRUE(locker.waitForFinished(30000));
    EXPECT_EQ(locker.exitCode(), 0);
    EXPECT_EQ(Stored().entries, saved.entries);
    EXPECT_EQ(Stored().pays, saved.pays);

    errors.texts.clear();
    CashOut(5000, QStringLiteral("Later"));
    SavePays(30);
    EXPECT_EQ(errors.texts, QStringList());
    EXPECT_EQ(Stored().entries, WithCashOut(saved, 5000, QStringLiteral("Later")));
    EXPECT_EQ(Stored().pays[0], 31);
}

} // namespace
