#include "tests/hardening/small_disk.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace hardening {
namespace {

QString Why(const char* what)
{
    // Reads errno, so it must be called before anything else can change it.
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

// Once per process: this thread gets a mount namespace of its own whose
// mounts do not spread back to the machine's.
QString PrivateMounts()
{
    // The lambda runs on the first call only, and its result is kept, so a failure is remembered
    // and not tried again.
    static const QString problem = [] {
        if (::geteuid() != 0) return QStringLiteral("mounting needs root");
        if (::unshare(CLONE_NEWNS) != 0) return Why("unshare(CLONE_NEWNS)");
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return Why("making / private");
        return QString();
    }();
    return problem;
}

} // namespace

SmallDisk::SmallDisk(const QString& folder, int kilobytes) : folder_(folder), kilobytes_(kilobytes)
{
    problem_ = PrivateMounts();
    if (!problem_.isEmpty()) return;
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) !=
        0)
        problem_ = Why("mount -t tmpfs");
}

SmallDisk::~SmallDisk()
{
    if (filler_ >= 0) ::close(filler_);
    // MNT_DETACH takes the mount out of the tree at once, even while files on it are still open.
    if (Mounted()) ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
}

bool SmallDisk::SetReadOnly(bool readOnly)
{
    const QByteArray options = "size=" + QByteArray::number(kilobytes_) + "k,mode=0755";
    unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV;
    if (readOnly) flags |= MS_RDONLY;
    if (::mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", flags, options.constData()) == 0) return true;
    problem_ = Why(readOnly ? "remounting read-only" : "remounting writable");
    return false;
}

bool SmallDisk::SetImmutable(const QString& folder, bool immutable)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        problem_ = Why("opening the folder");
        return false;
    }
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // One bit changes in the flags just read, so the folder's other attributes survive.
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (!ok) problem_ = Why("chattr");
    ::close(fd);
    return ok;
}

bool SmallDisk::Fill(qint64 bytes)
{
    // A later Fill goes on with the same open file, appending at its end.
    if (filler_ < 0) {
        const QByteArray path = QFile::encodeName(folder_ + QStringLiteral("/filler"));
        filler_ = ::open(path.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (filler_ < 0) return false;
    }
    // Write until the disk says it is full, then give back what was asked.
    static const QByteArray block(4096, 'x');
    ::lseek(filler_, 0, SEEK_END);
    for (;;) {
        const ssize_t n = ::write(filler_, block.constData(), std::size_t(block.size()));
        if (n <= 0) break;
        filled_ += n;
    }
    // Only a full disk counts as success; another write error is a failure.
    if (errno != ENOSPC) return false;
    filled_ = ::lseek(filler_, 0, SEEK_END);
    // With 1048576 bytes written and 8192 asked for, the file is cut to 1040384. Asking for all of
    // it or more leaves it empty.
    const qint64 keep = bytes < filled_ ? filled_ - bytes : 0;
    if (::ftruncate(filler_, keep) != 0) return false;
    filled_ = keep;
    return true;
}

void SmallDisk::Empty()
{
    if (filler_ < 0) return;
    ::close(filler_);
    // Lets the next Fill create the file again and keeps the destructor from closing the
    // descriptor twice.
    filler_ = -1;
    filled_ = 0;
    QFile::remove(folder_ + QStringLiteral("/filler"));
}

} // namespace hardening
