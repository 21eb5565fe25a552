#include "tools/registry/file_output.h"

#include "store/store_folder.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace regfile {
namespace {

// Writes all of `bytes`; false with errno set when the file takes no more.
bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

// The permissions of the file that is replaced, or those a new file gets.
mode_t ModeFor(const QString& target)
{
    struct stat old{};
    if (::stat(QFile::encodeName(target).constData(), &old) == 0) return old.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool ReplaceFile(const QString& path, const QByteArray& bytes, QString& why)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    const QFileInfo target(resolved.isEmpty() ? path : resolved);
    const QByteArray targetName = QFile::encodeName(target.filePath());
    QByteArray temporary =
        QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName()) + ".XXXXXX";
    int fd = ::mkstemp(temporary.data());
    const bool made = fd >= 0;
    const auto failed = [&](const char* what) {
        why = QStringLiteral("%1 (%2)").arg(QString::fromLocal8Bit(std::strerror(errno)), QLatin1String(what));
        if (fd >= 0) ::close(fd);
        if (made) ::unlink(temporary.constData());
        return false;
    };
    if (!made) return failed("making a new file beside it");
    if (::fchmod(fd, ModeFor(target.filePath())) != 0) return failed("setting its permissions");
    if (!WriteAll(fd, bytes)) return failed("while writing");
    if (::fsync(fd) != 0) return failed("while syncing");
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return failed("while closing");
    if (::rename(temporary.constData(), targetName.constData()) != 0) return failed("while renaming it into place");
    // The new name survives a power loss only once the folder's entry is on
    // disk; the file itself is whole either way.
    store::SyncFolder(target.absolutePath());
    return true;
}

} // namespace regfile
