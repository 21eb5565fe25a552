// Processes killed in the middle of their transactions, and two processes
// writing at once: the store always holds a state between two transactions.
#include "tests/store/registry_test_support.h"

#include "store/score_store.h"
#include "tests/store/stress_entries.h"

#include <QProcess>
#include <QRegularExpression>

#include <chrono>
#include <random>
#include <thread>

using registry_test::TempStoreTest;

namespace {

class ReliabilityTest : public TempStoreTest {
protected:
    void SetUp() override
    {
        TempStoreTest::SetUp();
        const auto registry = NewRegistry();
        store::ScoreStore scores(*registry);
        scores.CreateApplicationKeyWithDefaults();
        registry->WriteInteger(QStringLiteral("Count"), 0);
    }

    // The highest "committed N" in a helper's output, 0 when none.
    static int LastCommitted(const QByteArray& output)
    {
        int last = 0;
        static const QRegularExpression committed(QStringLiteral("^committed (\\d+)$"),
                                                  QRegularExpression::MultilineOption);
        auto matches = committed.globalMatch(QString::fromUtf8(output));
        while (matches.hasNext())
            last = std::max(last, matches.next().captured(1).toInt());
        return last;
    }
};

// The ten places must read Entry(n), Entry(n - 1) ... for the n in place 1:
// the state right after the transaction that wrote entry n.
void ExpectConsistentScores(store::TRegistry& registry, int& firstNumber)
{
    store::ScoreStore scores(registry);
    ASSERT_TRUE(registry.OpenStore());
    ASSERT_EQ(registry.StoreProblem(), QString());
    ASSERT_TRUE(scores.OpenApplicationKey());
    firstNumber = stress::EntryNumber(scores.ReadScore(1));
    ASSERT_GE(firstNumber, 0) << "torn first entry";
    for (int place = 1; place <= store::kPlaces; ++place)
        ASSERT_EQ(scores.ReadScore(place), stress::Entry(firstNumber - (place - 1)))
            << "place " << place << " after entry " << firstNumber;
}

TEST_F(ReliabilityTest, killedWriterNeverLeavesATornOrPartialTransaction)
{
    constexpr int kRounds = 30;
    constexpr int kLongestDelayUs = 30000;
    std::mt19937 random(20261222);
    int reportedBefore = 0;
    for (int round = 0; round < kRounds; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(STRESS_HELPER), {QStringLiteral("shift"), Path()});
        ASSERT_TRUE(writer.waitForStarted());
        // Wait for its first commit, so that the kill lands among transactions.
        QByteArray output;
        while (LastCommitted(output) == 0) {
            ASSERT_TRUE(writer.waitForReadyRead(120000)) << writer.readAllStandardError().toStdString();
            output += writer.readAllStandardOutput();
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, kLongestDelayUs)(random)));
        writer.kill(); // SIGKILL
        ASSERT_TRUE(writer.waitForFinished(120000));
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit) << writer.readAllStandardError().toStdString();
        output += writer.readAllStandardOutput();

        const auto registry = NewRegistry();
        int first = 0;
        ExpectConsistentScores(*registry, first);
        if (HasFatalFailure()) return;
        // Everything it reported is kept; at most one more commit was not yet reported.
        const int reported = LastCommitted(output);
        EXPECT_GE(first, reported) << "round " << round;
        EXPECT_LE(first, reported + 1) << "round " << round;
        EXPECT_GT(reported, reportedBefore) << "round " << round;
        reportedBefore = reported;
    }
}

TEST_F(ReliabilityTest, twoConcurrentWritersLoseNoEntry)
{
    constexpr int kEach = 150;
    const QStringList tags = {QStringLiteral("A"), QStringLiteral("B")};
    std::vector<std::unique_ptr<QProcess>> writers;
    for (const QString& tag : tags) {
        writers.push_back(std::make_unique<QProcess>());
        writers.back()->start(QStringLiteral(STRESS_HELPER),
                              {QStringLiteral("concurrent"), Path(), tag, QString::number(kEach)});
    }
    for (const auto& writer : writers) {
        ASSERT_TRUE(writer->waitForFinished(300000));
        ASSERT_EQ(writer->exitCode(), 0) << writer->readAllStandardError().toStdString();
        EXPECT_EQ(LastCommitted(writer->readAllStandardOutput()), kEach);
    }

    const auto registry = NewRegistry();
    ASSERT_TRUE(registry->OpenKey(store::ScoreStore::kApplicationKey, false));
    const int total = registry->ReadInteger(QStringLiteral("Count"));
    EXPECT_EQ(total, 2 * kEach);
    // Each committed transaction has its own place in one order of them all.
    std::vector<QString> byCount(std::size_t(total) + 1);
    for (const QString& tag : tags) {
        for (int k = 1; k <= kEach; ++k) {
            const QString entry = QStringLiteral("%1-%2").arg(tag).arg(k);
            const int count = registry->ReadInteger(QStringLiteral("E") + entry);
            ASSERT_GE(count, 1);
            ASSERT_LE(count, total);
            ASSERT_TRUE(byCount[std::size_t(count)].isEmpty()) << "two transactions counted as " << count;
            byCount[std::size_t(count)] = entry;
        }
    }
    // The ten places hold the last ten transactions, newest first.
    store::ScoreStore scores(*registry);
    for (int place = 1; place <= store::kPlaces; ++place)
        EXPECT_EQ(scores.ReadScore(place), byCount[std::size_t(total - place + 1)]) << "place " << place;
}

} // namespace
