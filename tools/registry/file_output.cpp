#include "tools/registry/file_output.h"

#include "tools/registry/descriptor_path.h"

#include "store/store_folder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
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

QString ErrnoText(const char* what)
{
    return QStringLiteral("%1 (%2)").arg(QString::fromLocal8Bit(std::strerror(errno)), QLatin1String(what));
}

// Opens what is not a regular file for writing into. Opening a FIFO would
// wait for a reader for ever: it is tried without waiting, again and again
// for a bounded time.
int OpenStream(const QByteArray& name, bool fifo, QString& why)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | (fifo ? O_NONBLOCK : 0));
        if (fd >= 0) {
            if (fifo) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return fd;
        }
        if (!fifo || errno != ENXIO) {
            why = ErrnoText("opening it");
            return -1;
        }
        if (waited.elapsed() >= kFifoReaderWaitMs) {
            why = QStringLiteral("it is a FIFO that no program reads from");
            return -1;
        }
        ::usleep(20 * 1000);
    }
}

} // namespace

bool WriteOutput(const QString& path, const QByteArray& bytes, QString& why)
{
    if (const int named = DescriptorNamedBy(path); named >= 0) {
        if (WriteAll(named, bytes)) return true;
        why = ErrnoText("while writing");
        return false;
    }
    const QByteArray name = QFile::encodeName(path);
    struct stat target{};
    if (::stat(name.constData(), &target) != 0 || S_ISREG(target.st_mode)) return ReplaceFile(path, bytes, why);
    if (S_ISDIR(target.st_mode)) {
        why = QStringLiteral("it is a folder");
        return false;
    }
    const int fd = OpenStream(name, S_ISFIFO(target.st_mode), why);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, bytes);
    if (!written) why = ErrnoText("while writing");
    if (::close(fd) != 0 && written) {
        why = ErrnoText("while closing");
        return false;
    }
    return written;
}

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
        why = ErrnoText(what);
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
