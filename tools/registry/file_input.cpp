#include "tools/registry/file_input.h"

#include "tools/registry/descriptor_path.h"

#include <QElapsedTimer>
#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace regfile {
namespace {

constexpr qint64 kPiece = qint64(1) << 20;

// Appends what one read gives: its count, 0 at the end, -1 on an error.
ssize_t ReadPiece(int fd, QByteArray& bytes)
{
    const qsizetype old = bytes.size();
    bytes.resize(old + kPiece);
    ssize_t n = -1;
    do {
        n = ::read(fd, bytes.data() + old, std::size_t(kPiece));
    } while (n < 0 && errno == EINTR);
    bytes.resize(old + (n > 0 ? n : 0));
    return n;
}

enum class FifoStart { Writer, Ended, NoWriter, Failed };

// A FIFO opened without waiting for a writer: waits until a program writes
// to it, has it open to write, or has come and gone without writing, for
// at most kFifoWaitMs. What the wait read stays in `bytes`.
FifoStart WaitForWriter(int fd, QByteArray& bytes)
{
    QElapsedTimer waited;
    waited.start();
    bool hungUp = false;
    for (;;) {
        const ssize_t n = ReadPiece(fd, bytes);
        if (n > 0 || (n < 0 && errno == EAGAIN)) return FifoStart::Writer; // data, or a writer with none yet
        if (n < 0) return FifoStart::Failed;
        if (hungUp) return FifoStart::Ended;
        const qint64 left = kFifoWaitMs - waited.elapsed();
        if (left <= 0) return FifoStart::NoWriter;
        // Until a first writer comes, the FIFO reads as at its end; a
        // writer that has come and gone is a hang-up.
        pollfd watch{fd, POLLIN, 0};
        if (::poll(&watch, 1, int(qMin<qint64>(left, 50))) > 0) hungUp = (watch.revents & POLLHUP) != 0;
    }
}

} // namespace

std::optional<QByteArray> ReadInput(const QString& path, const QString& shownName, QString& problem)
{
    const auto cannotRead = [&] {
        problem = QStringLiteral("cannot read %1: %2").arg(shownName, QString::fromLocal8Bit(std::strerror(errno)));
        return std::nullopt;
    };
    const auto tooLarge = [&] {
        problem = QStringLiteral("%1 is larger than 64 MiB, far more than the game's key holds; it is not read")
                      .arg(shownName);
        return std::nullopt;
    };
    int fd = path.isEmpty() ? STDIN_FILENO : DescriptorNamedBy(path);
    const bool owned = fd < 0;
    bool fifo = false;
    if (owned) {
        const QByteArray name = QFile::encodeName(path);
        struct stat file{};
        fifo = ::stat(name.constData(), &file) == 0 && S_ISFIFO(file.st_mode);
        // Opening a FIFO would wait for a writer for ever: it is opened at
        // once, and the wait is bounded below.
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (fifo ? O_NONBLOCK : 0));
        if (fd < 0) return cannotRead();
    }
    struct Closer {
        int fd;
        ~Closer()
        {
            if (fd >= 0) ::close(fd);
        }
    } closer{owned ? fd : -1};

    QByteArray bytes;
    struct stat file{};
    if (::fstat(fd, &file) == 0 && S_ISREG(file.st_mode)) {
        if (file.st_size > kMostInputBytes) return tooLarge();
        bytes.reserve(qsizetype(file.st_size) + kPiece);
    }
    if (fifo) {
        switch (WaitForWriter(fd, bytes)) {
        case FifoStart::Writer:
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            break;
        case FifoStart::Ended:
            return bytes;
        case FifoStart::NoWriter:
            problem = QStringLiteral("nothing to read from %1: it is a FIFO that no program writes to").arg(shownName);
            return std::nullopt;
        case FifoStart::Failed:
            return cannotRead();
        }
    }
    for (;;) {
        const ssize_t n = ReadPiece(fd, bytes);
        if (n == 0) return bytes;
        if (n < 0) return cannotRead();
        if (bytes.size() > kMostInputBytes) return tooLarge();
    }
}

} // namespace regfile
