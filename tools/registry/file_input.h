#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace regfile {

// The whole key is a few KB; anything far larger is not one of its files.
inline constexpr qint64 kMostInputBytes = 64 * 1024 * 1024;
// How long a FIFO may stay without a program that writes to it.
inline constexpr int kFifoWaitMs = 800;

// The bytes of the file at `path`, or of standard input when `path` is
// empty. A name of one of the process's descriptors (/dev/stdin, /dev/fd/N)
// is read through that descriptor. None, with `problem` set to a message
// that names the file as `shownName`, for a file that cannot be read, one
// of more than kMostInputBytes (an endless input such as /dev/zero stops
// there), or a FIFO that no program writes to within kFifoWaitMs.
std::optional<QByteArray> ReadInput(const QString& path, const QString& shownName, QString& problem);

} // namespace regfile
