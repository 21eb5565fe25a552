// The two commands of pelloway-registry, apart from its command line.
#pragma once

#include <QString>

namespace regfile {

constexpr int kExitFailure = 1;

struct Options {
    QString command;
    QString file;
    QString database;
    bool unicode = false;
    bool force = false;
    bool help = false;

    // The file is standard input or output: empty (export only) or "-".
    bool UsesStandardStream() const { return file.isEmpty() || file == QLatin1String("-"); }
};

// Writes the game's key to the file (standard output when empty or "-");
// the exit status.
int Export(const Options& options);
// Reads the file into the game's key, all of it or nothing; the exit status.
int Import(const Options& options);

} // namespace regfile
