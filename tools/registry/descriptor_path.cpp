#include "tools/registry/descriptor_path.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace regfile {

int DescriptorNamedBy(const QString& path)
{
    // /proc/PID/fd or /proc/PID/task/TID/fd, as the folder of the last name
    // reads once its own links are followed (/dev/fd and /proc/self lead
    // there).
    static const QRegularExpression descriptorFolder(QStringLiteral("^/proc/(\\d+)(/task/\\d+)?/fd$"));
    QString current = QFileInfo(path).absoluteFilePath();
    // Each round follows the link of the last name one step, as the kernel
    // would, up to its own limit of links.
    for (int round = 0; round < 40; ++round) {
        const QFileInfo entry(current);
        const QString name = entry.fileName();
        const QString folder = QFileInfo(entry.absolutePath()).canonicalFilePath();
        if (folder.isEmpty() || name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return -1;
        const QRegularExpressionMatch match = descriptorFolder.match(folder);
        if (match.hasMatch()) {
            bool number = false;
            const int fd = name.toInt(&number);
            const bool ours = match.captured(1).toLongLong() == ::getpid();
            return ours && number && fd >= 0 && ::fcntl(fd, F_GETFD) != -1 ? fd : -1;
        }
        const QByteArray full = QFile::encodeName(folder + QLatin1Char('/') + name);
        struct stat link{};
        if (::lstat(full.constData(), &link) != 0 || !S_ISLNK(link.st_mode)) return -1;
        QByteArray target(4096, '\0');
        const ssize_t size = ::readlink(full.constData(), target.data(), std::size_t(target.size()));
        if (size <= 0 || size >= target.size()) return -1;
        target.truncate(size);
        const QString next = QFile::decodeName(target);
        current = next.startsWith(QLatin1Char('/')) ? next : folder + QLatin1Char('/') + next;
    }
    return -1;
}

} // namespace regfile
