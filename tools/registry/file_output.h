#pragma once

#include <QByteArray>
#include <QString>

namespace regfile {

// How long a FIFO may stay without a program that reads from it.
inline constexpr int kFifoReaderWaitMs = 800;

// Writes `bytes` to what `path` leads to. A regular file, or nothing yet,
// is replaced whole (ReplaceFile). Anything else, a device, a FIFO, a name
// of one of the process's descriptors (/dev/stdout, /dev/fd/N) or a link to
// one of them, is written into as a stream and never replaced or removed; a
// FIFO that no program reads from within kFifoReaderWaitMs is a failure.
// On a failure `why` says what failed.
bool WriteOutput(const QString& path, const QByteArray& bytes, QString& why);

// Replaces the file at `path` with `bytes`, whole or not at all: they are
// written to a new file beside it, every write, the sync and the close are
// checked, and only then is it renamed into place. A link is followed, and
// the file it leads to is replaced; a new file gets the permissions a
// created file gets, a replaced one keeps its own. On any failure the file
// that was there stays exactly as it was, nothing else is left behind, and
// `why` says what failed.
bool ReplaceFile(const QString& path, const QByteArray& bytes, QString& why);

} // namespace regfile
