#pragma once

#include <QString>

namespace regfile {

// Why the export must not write to `file` (standard output when empty), or
// empty when it may: the output is the store it reads (`database`) or the
// game's store at its default path, or the rollback journal, write-ahead
// log or shared-memory file SQLite keeps beside either (each there or not
// yet), or another SQLite database, journal or write-ahead log by its
// header, by whatever name, link or second name of the same file it is
// reached. Writing there would put the export's text in place of stored
// values, or of what SQLite needs to put a save cut short back. `shown`
// names the output in the message.
QString RefusedOutput(const QString& file, const QString& shown, const QString& database);

} // namespace regfile
