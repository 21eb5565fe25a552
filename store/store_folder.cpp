// Where the store lives, and making its folder.
#include "store/store_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <stdio.h>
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

bool SyncFile(const QString& file, QString& why)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (!synced) why = QString::fromLocal8Bit(std::strerror(errno));
    if (fd >= 0) ::close(fd);
    return synced;
}

Placed PlaceWithoutReplacing(const QString& from, const QString& to, QString& why)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return Placed::Yes;
    // A file system without the no-replace rename: a second link also fails
    // on a name that is taken, and the first one is then removed.
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
        if (::link(source.constData(), target.constData()) == 0) {
            ::unlink(source.constData());
            return Placed::Yes;
        }
        if (errno == EPERM || errno == ENOSYS || errno == ENOTSUP) return Placed::Unsupported;
    }
    if (errno == EEXIST) return Placed::TargetExists;
    why = QString::fromLocal8Bit(std::strerror(errno));
    return Placed::Failed;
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
