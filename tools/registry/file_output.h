#pragma once

#include <QByteArray>
#include <QString>

namespace regfile {

// Replaces the file at `path` with `bytes`, whole or not at all: they are
// written to a new file beside it, every write, the sync and the close are
// checked, and only then is it renamed into place. A link is followed, and
// the file it leads to is replaced; a new file gets the permissions a
// created file gets, a replaced one keeps its own. On any failure the file
// that was there stays exactly as it was, nothing else is left behind, and
// `why` says what failed.
bool ReplaceFile(const QString& path, const QByteArray& bytes, QString& why);

} // namespace regfile
