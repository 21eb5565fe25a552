#pragma once

#include <QString>

namespace regfile {

// Why the export must not write to `file` (standard output when empty), or
// empty when it may: the output is the store it reads (`database`), the
// game's store at its default path (there or not yet), or another SQLite
// database, by whatever name, link or second name of the same file it is
// reached. Writing there would put the export's text in place of stored
// values. `shown` names the output in the message.
QString RefusedOutput(const QString& file, const QString& shown, const QString& database);

} // namespace regfile
