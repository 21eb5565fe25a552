#include "tools/registry/output_guard.h"

#include "tools/registry/descriptor_path.h"

#include "store/registry.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace regfile {
namespace {

// Where a file made or replaced at `path` would be: links followed, as far
// as they lead; empty when its folder is not there.
QString Destination(const QString& path)
{
    const QFileInfo info(path);
    if (const QString whole = info.canonicalFilePath(); !whole.isEmpty()) return whole;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + info.fileName();
}

// What SQLite file the regular file `name` is by the header it starts with
// ("database", "rollback journal", "write-ahead log"), or null.
const char* SqliteFileAt(const QByteArray& name)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat file{};
    unsigned char header[16] = {};
    const ssize_t got = ::fstat(fd, &file) == 0 && S_ISREG(file.st_mode) ? ::pread(fd, header, sizeof header, 0) : 0;
    ::close(fd);
    static constexpr unsigned char kJournal[] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    // The WAL's magic is big-endian: 0x377f0682 or 0x377f0683, by the byte
    // order of its checksums.
    static constexpr unsigned char kWal[] = {0x37, 0x7f, 0x06};
    if (got == ssize_t(sizeof header) && std::memcmp(header, "SQLite format 3", sizeof header) == 0) return "database";
    if (got >= ssize_t(sizeof kJournal) && std::memcmp(header, kJournal, sizeof kJournal) == 0)
        return "rollback journal";
    if (got >= 4 && std::memcmp(header, kWal, sizeof kWal) == 0 && (header[3] == 0x82 || header[3] == 0x83))
        return "write-ahead log";
    return nullptr;
}

// The files SQLite keeps beside a store, named after the file the store's
// path leads to.
struct Companion {
    const char* suffix;
    const char* what;
};
constexpr Companion kCompanions[] = {
    {"-journal", "rollback journal"}, {"-wal", "write-ahead log"}, {"-shm", "shared-memory file"}};

} // namespace

QString RefusedOutput(const QString& file, const QString& shown, const QString& database)
{
    // The file that a descriptor has open is reached again through /proc.
    const int fd = file.isEmpty() ? STDOUT_FILENO : DescriptorNamedBy(file);
    const QString reached = fd >= 0 ? QStringLiteral("/proc/self/fd/%1").arg(fd) : file;
    const QByteArray name = QFile::encodeName(reached);
    struct stat output{};
    const bool there = ::stat(name.constData(), &output) == 0;
    const QString destination = fd >= 0 ? QString() : Destination(file);

    // Whether the output is the file at `path`, by any name or second name,
    // or would be made where it is.
    const auto reaches = [&](const QString& path) {
        struct stat entry{};
        const bool sameFile = there && ::stat(QFile::encodeName(path).constData(), &entry) == 0 &&
                              entry.st_dev == output.st_dev && entry.st_ino == output.st_ino;
        return sameFile || (!destination.isEmpty() && destination == Destination(path));
    };

    const QString gameStore = store::TRegistry::DefaultDatabasePath();
    for (const QString& store : {database, gameStore}) {
        if (store.isEmpty()) continue;
        if (reaches(store)) {
            if (!there)
                return QStringLiteral("%1 is where the game keeps its store; the game could not read the export's "
                                      "text there, so nothing was written")
                    .arg(shown);
            const QString what =
                store == database ? QStringLiteral("the store itself") : QStringLiteral("the game's store");
            return QStringLiteral("%1 is %2; the export would replace the stored values with their text, so nothing "
                                  "was written")
                .arg(shown, what);
        }
        // A journal holds what a save cut short must put back: text in its
        // place would leave the store half-written.
        const QString place = Destination(store);
        if (place.isEmpty()) continue;
        const QString whose = store == database ? QStringLiteral("the store") : QStringLiteral("the game's store");
        for (const Companion& companion : kCompanions) {
            if (!reaches(place + QLatin1String(companion.suffix))) continue;
            if (!there)
                return QStringLiteral("%1 is where SQLite keeps the %2 of %3; it would take the export's text for its "
                                      "own, so nothing was written")
                    .arg(shown, QLatin1String(companion.what), whose);
            return QStringLiteral("%1 is the %2 of %3; SQLite needs it as it is to keep the store whole, so nothing "
                                  "was written")
                .arg(shown, QLatin1String(companion.what), whose);
        }
    }
    if (const char* what = there && S_ISREG(output.st_mode) ? SqliteFileAt(name) : nullptr)
        return QStringLiteral("%1 is an SQLite %2; the export would write its text over it, so nothing was written")
            .arg(shown, QLatin1String(what));
    return {};
}

} // namespace regfile
