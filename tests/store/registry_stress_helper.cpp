// A second process for the store tests. Modes:
//   shift DB                 moves the ten scores down one place and writes a
//                            new first entry, one transaction each, forever;
//                            prints "committed N" after each commit
//   concurrent DB TAG COUNT  COUNT such transactions that also count them in
//                            "Count" and log each as "E<TAG>-<k>" = its count;
//                            prints "committed N" at the end
//   readonly DB              as user "nobody" when started as root: prints
//                            what a registry on DB can and cannot do
//   replaced DB COPY         as user "nobody" when started as root: saves a
//                            pay, renames COPY over DB and saves again, and
//                            prints what each save and a read said
//   cut-short DB             starts a save of Pay1 = 99 and some megabytes
//                            more, and ends the process in the middle of it,
//                            as a kill would: prints "cut" and leaves the
//                            store changed with its journal beside it
#include "store/registry.h"
#include "store/score_store.h"
#include "tests/store/stress_entries.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <grp.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace {

constexpr int kExitBadUse = 2;
constexpr int kExitFailed = 3;

void Say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

int Fail(const QString& why)
{
    std::fprintf(stderr, "%s\n", why.toUtf8().constData());
    return kExitFailed;
}

int Shift(const QString& path)
{
    store::TRegistry registry(path);
    registry.SetRootKey(store::HKEY_USERS);
    store::ScoreStore scores(registry);
    if (!scores.OpenApplicationKey()) return Fail(QStringLiteral("no application key"));
    try {
        for (;;) {
            store::TRegistry::Transaction transaction(registry);
            const int number = stress::EntryNumber(scores.ReadScore(1));
            if (number < 0) return Fail(QStringLiteral("a torn first entry"));
            for (int place = store::kPlaces - 1; place >= 1; --place)
                scores.MoveScoreDown(place);
            scores.WriteScore(1, stress::Entry(number + 1));
            transaction.Commit();
            Say(QStringLiteral("committed %1").arg(number + 1));
        }
    } catch (const store::ERegistryException& error) {
        return Fail(error.Message());
    }
}

int Concurrent(const QString& path, const QString& tag, int count)
{
    constexpr int kMaxRetries = 50;
    store::TRegistry registry(path);
    registry.SetRootKey(store::HKEY_USERS);
    store::ScoreStore scores(registry);
    int committed = 0;
    int retries = 0;
    // The other writer may hold the lock longer than the busy timeout.
    for (;;) {
        try {
            if (!scores.OpenApplicationKey()) return Fail(QStringLiteral("no application key"));
            break;
        } catch (const store::ERegistryException& error) {
            if (++retries > kMaxRetries) return Fail(error.Message());
        }
    }
    for (int k = 1; k <= count; ++k) {
        try {
            store::TRegistry::Transaction transaction(registry);
            const std::int32_t total = registry.ReadInteger(QStringLiteral("Count")) + 1;
            for (int place = store::kPlaces - 1; place >= 1; --place)
                scores.MoveScoreDown(place);
            scores.WriteScore(1, QStringLiteral("%1-%2").arg(tag).arg(k));
            registry.WriteInteger(QStringLiteral("Count"), total);
            registry.WriteInteger(QStringLiteral("E%1-%2").arg(tag).arg(k), total);
            transaction.Commit();
            ++committed;
        } catch (const store::ERegistryException& error) {
            // Waited longer than the busy timeout: this one was not stored.
            if (++retries > kMaxRetries) return Fail(error.Message());
            --k;
        }
    }
    Say(QStringLiteral("committed %1").arg(committed));
    return 0;
}

// As root, becomes user nobody, whom permission bits stop. False, said on
// the output, when that cannot be done or nobody cannot read `path`.
bool AsNobody(const QString& path)
{
    constexpr gid_t kNobody = 65534;
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
        Say(QStringLiteral("cannot-drop-root"));
        return false;
    }
    if (access(QFile::encodeName(path).constData(), R_OK) != 0) {
        Say(QStringLiteral("cannot-reach"));
        return false;
    }
    return true;
}

// What a write says, on one line: "ok", or the failure with "|" for its
// line break.
QString Outcome(const std::function<void()>& write)
{
    try {
        write();
        return QStringLiteral("ok");
    } catch (const store::ERegistryException& error) {
        return error.Message().replace(QLatin1Char('\n'), QLatin1Char('|'));
    }
}

int ReadOnly(const QString& path)
{
    if (!AsNobody(path)) return 0;
    store::TRegistry registry(path);
    registry.SetRootKey(store::HKEY_USERS);
    registry.OpenStore();
    Say(QStringLiteral("problem=") + registry.StoreProblem());
    store::ScoreStore scores(registry);
    Say(QStringLiteral("open=%1").arg(scores.OpenApplicationKey() ? 1 : 0));
    try {
        Say(QStringLiteral("read=") + scores.ReadScore(1));
    } catch (const store::ERegistryException& error) {
        Say(QStringLiteral("read-error=") + error.Message());
    }
    try {
        scores.WriteScore(1, QStringLiteral("Intruder {{5}}"));
        Say(QStringLiteral("write=ok"));
    } catch (const store::ERegistryException& error) {
        Say(QStringLiteral("write-error=") + error.Message());
    }
    return 0;
}

int Replaced(const QString& path, const QString& copy)
{
    if (!AsNobody(path)) return 0;
    store::TRegistry registry(path);
    registry.SetRootKey(store::HKEY_USERS);
    store::ScoreStore scores(registry);
    if (!scores.OpenApplicationKey()) return Fail(QStringLiteral("no application key"));
    Say(QStringLiteral("before=") + Outcome([&] { scores.WritePay(1, 5); }));
    if (std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()) != 0)
        return Fail(QStringLiteral("cannot rename the copy over the store"));
    Say(QStringLiteral("after=") + Outcome([&] { scores.WritePay(1, 6); }));
    try {
        Say(QStringLiteral("read=") + scores.ReadScore(1));
    } catch (const store::ERegistryException& error) {
        Say(QStringLiteral("read-error=") + error.Message());
    }
    return 0;
}

int CutShort(const QString& path)
{
    store::TRegistry registry(path);
    registry.SetRootKey(store::HKEY_USERS);
    store::ScoreStore scores(registry);
    if (!scores.OpenApplicationKey()) return Fail(QStringLiteral("no application key"));
    store::TRegistry::Transaction transaction(registry);
    scores.WritePay(1, 99);
    // More than SQLite's page cache holds: it writes pages of the change to
    // the store file before the commit, the old ones kept in the journal.
    for (int i = 0; i < 400; ++i)
        registry.WriteValue(QStringLiteral("Filler%1").arg(i), store::REG_BINARY, QByteArray(10000, 'f'));
    Say(QStringLiteral("cut"));
    ::_exit(0); // no commit, no rollback, no close
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString mode = arguments.value(1);
    if (mode == QLatin1String("shift") && arguments.size() == 3) return Shift(arguments[2]);
    if (mode == QLatin1String("concurrent") && arguments.size() == 5)
        return Concurrent(arguments[2], arguments[3], arguments[4].toInt());
    if (mode == QLatin1String("readonly") && arguments.size() == 3) return ReadOnly(arguments[2]);
    if (mode == QLatin1String("cut-short") && arguments.size() == 3) return CutShort(arguments[2]);
    if (mode == QLatin1String("replaced") && arguments.size() == 4) return Replaced(arguments[2], arguments[3]);
    std::fprintf(stderr, "usage: registry_stress_helper shift|concurrent|readonly|cut-short|replaced DB [TAG COUNT | "
                         "COPY]\n");
    return kExitBadUse;
}
