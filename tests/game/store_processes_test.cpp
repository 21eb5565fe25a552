// The game killed in the middle of cash-outs, and two copies of it cashing
// out on one store.
#include "store/registry.h"
#include "store/score_store.h"
#include "tests/support/qt_printers.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#ifndef CASHOUT_DRIVER
#error "CASHOUT_DRIVER must name the driver program"
#endif

namespace {

struct Entry {
    QString name;
    int cash;
};

// Every stored place must hold a whole entry, best first.
QList<Entry> ReadTable(const QString& path)
{
    store::TRegistry registry(path);
    registry.SetRootKey(store::HKEY_USERS);
    EXPECT_TRUE(registry.OpenKey(store::ScoreStore::kApplicationKey, false));
    static const QRegularExpression whole(QStringLiteral("^(.*) \\{\\{(-?\\d+)\\}\\}$"));
    QList<Entry> table;
    for (int place = 1; place <= 10; ++place) {
        const QString stored = store::ScoreStore(registry).ReadScore(place);
        const QRegularExpressionMatch m = whole.match(stored);
        EXPECT_TRUE(m.hasMatch()) << "place " << place << ": " << stored.toStdString();
        table.append({m.captured(1), m.captured(2).toInt()});
        if (place > 1) {
            EXPECT_GE(table[place - 2].cash, table[place - 1].cash) << "best first at " << place;
        }
    }
    return table;
}

QProcess* StartDriver(const QString& store, int count, int seed, const QString& tag)
{
    auto* process = new QProcess;
    process->setProgram(QStringLiteral(CASHOUT_DRIVER));
    process->setArguments({store, QString::number(count), QString::number(seed), tag});
    process->start();
    EXPECT_TRUE(process->waitForStarted(10000));
    return process;
}

TEST(StoreProcessesTest, killingTheGameDuringCashOutsNeverTearsAnEntry)
{
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("registry.db"));
    std::mt19937 random(4242);
    int finished = 0;
    for (int round = 0; round < 12; ++round) {
        std::unique_ptr<QProcess> driver(StartDriver(store, 100000, round, QStringLiteral("k%1").arg(round)));
        // Let it get into its cash-outs, then kill it at a random moment.
        driver->waitForReadyRead(20000);
        QThread::msleep(std::uniform_int_distribution<unsigned>(0, 150)(random));
        driver->kill();
        driver->waitForFinished(10000);
        finished += int(driver->readAllStandardOutput().count('\n'));
        ReadTable(store);
    }
    EXPECT_GT(finished, 12);
}

TEST(StoreProcessesTest, twoCopiesCashingOutTogetherLoseNoEntry)
{
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("registry.db"));
    // Create the store first, so that both copies start from the same table.
    {
        std::unique_ptr<QProcess> first(StartDriver(store, 0, 0, QStringLiteral("init")));
        ASSERT_TRUE(first->waitForFinished(30000));
    }
    std::unique_ptr<QProcess> a(StartDriver(store, 30, 1, QStringLiteral("a")));
    std::unique_ptr<QProcess> b(StartDriver(store, 30, 2, QStringLiteral("b")));
    ASSERT_TRUE(a->waitForFinished(120000));
    ASSERT_TRUE(b->waitForFinished(120000));
    for (QProcess* p : {a.get(), b.get()}) {
        EXPECT_EQ(p->exitCode(), 0);
        // A copy may be told that a cash no longer ranks once the other has
        // stored better ones; nothing else may fail.
        static const QRegularExpression notRanked(QStringLiteral("^error: .* was not written\\.$"));
        for (const QString& line : QString::fromUtf8(p->readAllStandardError()).split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(QLatin1String("error: "))) {
                EXPECT_TRUE(notRanked.match(line).hasMatch()) << line.toStdString();
            }
        }
    }

    QList<Entry> all;
    for (QProcess* p : {a.get(), b.get()}) {
        const QStringList lines = QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), 30);
        for (const QString& line : lines)
            all.append({line.section(u' ', 0, 0), line.section(u' ', 1).toInt()});
    }
    // The ten best of both copies' cash-outs, and nothing else, are stored.
    std::stable_sort(all.begin(), all.end(), [](const Entry& x, const Entry& y) { return x.cash > y.cash; });
    const QList<Entry> stored = ReadTable(store);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(stored[i].cash, all[i].cash) << "place " << i + 1;
        const bool sameOrTie = stored[i].name == all[i].name || (i + 1 < all.size() && all[i].cash == all[i + 1].cash);
        EXPECT_TRUE(sameOrTie) << stored[i].name.toStdString() << " vs " << all[i].name.toStdString();
    }
}

} // namespace
