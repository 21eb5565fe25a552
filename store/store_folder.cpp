// Where the store lives, and making its folder.
#include "store/store_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace store {

QString DefaultDatabasePath()
{
    // An empty or relative XDG_CONFIG_HOME is ignored, as the XDG
    // base-directory rules say.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(config)) {
        // Only a home that is there: nothing is made outside one.
        const QString home = qEnvironmentVariable("HOME");
        if (!QDir::isAbsolutePath(home) || !QFileInfo(home).isDir()) return {};
        config = home + QStringLiteral("/.config");
    }
    return QDir::cleanPath(config) + QStringLiteral("/pelloway/registry.db");
}

void SyncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool AnythingAt(const QString& path)
{
    struct stat entry{};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0;
}

FileIdentity IdentityAt(const QString& path)
{
    struct stat file{};
    if (::stat(QFile::encodeName(path).constData(), &file) != 0) return {};
    return {true, std::uint64_t(file.st_dev), std::uint64_t(file.st_ino)};
}

bool OpenableFileAt(const QString& path, QString& why)
{
    struct stat file{};
    if (::stat(QFile::encodeName(path).constData(), &file) == 0) {
        // Anything else would not be read as a file is: a FIFO would keep a
        // reader waiting for ever.
        if (S_ISREG(file.st_mode)) return true;
        why = S_ISDIR(file.st_mode)    ? QStringLiteral("it is a folder, not a file")
              : S_ISFIFO(file.st_mode) ? QStringLiteral("it is a FIFO, not a file")
              : S_ISSOCK(file.st_mode) ? QStringLiteral("it is a socket, not a file")
                                       : QStringLiteral("it is a device, not a file");
        return false;
    }
    const QString error = QString::fromLocal8Bit(std::strerror(errno));
    struct stat entry{};
    const bool link = ::lstat(QFile::encodeName(path).constData(), &entry) == 0 && S_ISLNK(entry.st_mode);
    why = link ? QStringLiteral("a link that leads nowhere: %1").arg(error) : error;
    return false;
}

bool MakeFolders(const QString& folder, QStringList& made, QString& why)
{
    QStringList missing;
    for (QString f = folder; !QFileInfo::exists(f);) {
        missing.prepend(f);
        const QString parent = QFileInfo(f).absolutePath();
        if (parent == f) break;
        f = parent;
    }
    for (const QString& f : std::as_const(missing)) {
        if (::mkdir(QFile::encodeName(f).constData(), 0700) != 0 && errno != EEXIST) {
            why = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        made.append(f);
    }
    if (!QFileInfo(folder).isDir()) {
        why = QStringLiteral("not a folder");
        return false;
    }
    return true;
}

} // namespace store
