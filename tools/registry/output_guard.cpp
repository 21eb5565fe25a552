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

// Whether `name` is a regular file that starts as every SQLite database
// file does.
bool IsSqliteDatabase(const QByteArray& name)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat file{};
    char header[16] = {};
    const bool database = ::fstat(fd, &file) == 0 && S_ISREG(file.st_mode) &&
                          ::pread(fd, header, sizeof header, 0) == ssize_t(sizeof header) &&
                          std::memcmp(header, "SQLite format 3", sizeof header) == 0;
    ::close(fd);
    return database;
}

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

    const QString gameStore = store::TRegistry::DefaultDatabasePath();
    for (const QString& store : {database, gameStore}) {
        if (store.isEmpty()) continue;
        struct stat stored{};
        const bool sameFile = there && ::stat(QFile::encodeName(store).constData(), &stored) == 0 &&
                              stored.st_dev == output.st_dev && stored.st_ino == output.st_ino;
        const bool samePlace = !destination.isEmpty() && destination == Destination(store);
        if (!sameFile && !samePlace) continue;
        if (!there)
            return QStringLiteral("%1 is where the game keeps its store; the game could not read the export's text "
                                  "there, so nothing was written")
                .arg(shown);
        const QString what =
            store == database ? QStringLiteral("the store itself") : QStringLiteral("the game's store");
        return QStringLiteral("%1 is %2; the export would replace the stored values with their text, so nothing was "
                              "written")
            .arg(shown, what);
    }
    if (there && S_ISREG(output.st_mode) && IsSqliteDatabase(name))
        return QStringLiteral("%1 is an SQLite database; the export would write its text over it, so nothing was "
                              "written")
            .arg(shown);
    return {};
}

} // namespace regfile
