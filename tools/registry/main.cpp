// pelloway-registry: copies the game's stored pay table and high scores to
// and from a file in the Windows registry editor's text format.
#include "tools/registry/commands.h"
#include "tools/registry/tool_error.h"

#include "platform/command_line.h"
#include "store/registry.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <new>
#include <optional>

namespace {

using namespace regfile;

// Returned by main when ParseArguments gives no options. It is kept apart from kExitFailure so
// that a script can tell a mistyped command from a failed one, and it is the 2 that the help text
// promises.
constexpr int kExitUsage = 2;

// A raw string, so the backslashes of the key path stand as they are typed. It repeats limits and
// names that the code holds elsewhere, such as the 64 MiB of the import and the exit statuses, and
// has to be changed together with them.
const char kHelp[] = R"(Usage:
  pelloway-registry [--database PATH] export [--unicode] [FILE]
  pelloway-registry [--database PATH] import [--force] FILE
  pelloway-registry --help

Copies the values of the game's key
  HKEY_USERS\.Default\Software\Ombrel\Pelloway
(its pay table Pay1..Pay9 and high scores Score1..Score10) between the
game's store and a file in the Windows registry editor's .reg format.

export  Writes the key with all its values to FILE, or to standard output
        when FILE is missing or "-". The file is "REGEDIT4" text in UTF-8
        with LF line ends; with --unicode it is "Windows Registry Editor
        Version 5.00" text in UTF-16LE with a byte-order mark and CRLF line
        ends, as the Windows registry editor writes it. Values keep their
        type code and exact data bytes: dword:xxxxxxxx for four-byte
        REG_DWORD data, "text" for REG_SZ data that is one UTF-8 line and one
        terminating NUL (with --unicode also one that holds the lone
        surrogates of a version 5 file), hex(N): bytes for everything else.
        In the Unicode format the hex data of types 1, 2 and 7 (REG_SZ,
        REG_EXPAND_SZ, REG_MULTI_SZ) is UTF-16LE, as on Windows; bytes that
        are not UTF-8 become U+DC80..U+DCFF and turn back into the same bytes
        on import. Export only reads the store: a missing or empty store file
        stays as it is, and a save that was cut short (the game ended in the
        middle of it) is put back first, as the game's next start would. An
        old FILE is replaced only once the new one is wholly written. A
        device, a FIFO (a program must read it within a second), /dev/stdout,
        /dev/fd/N or a link to one is written into, never replaced. An output
        that is the store, the game's store at its usual path, the journal,
        write-ahead log or shared-memory file SQLite keeps beside either (its
        name with -journal, -wal or -shm added), or any other SQLite
        database, journal or write-ahead log is refused, and nothing is
        written.

import  Reads FILE ("-" for standard input, at most 64 MiB) in either format
        (UTF-8 with or without a byte-order mark, or UTF-16LE with one; LF or
        CRLF; comments starting with ";"; "\" continuation lines) and writes
        its values into the store, in the order of the file. A FIFO that no
        program writes to within a second has nothing to read. A REGEDIT4 file
        that is not valid UTF-8 is read as Windows-1252, the code page in
        which the registry editor of a Western Windows writes it; its hex
        data is taken byte for byte. "name"=- deletes a value. Only the key
        above may appear in the file, and the sections of its parent keys
        that a branch export writes when they hold no values; another key,
        a value in a parent key, or a key deletion "[-KEY]" is refused, as
        is what the store cannot keep as it is: a value name with a lone
        surrogate, or text whose lone surrogates would read back as other
        characters.
        When the store has no key yet, the key is created with the game's
        defaults first and the file's values are written over them, so that
        a file with only some of the values leaves a key the game can load.
        A value that the game reads at its start (Pay1..Pay9 as a dword,
        Score1..Score10 as text whose dollars are a whole number) and could
        not read after the import is refused, as is its deletion.
        A file with any mistake is refused with "FILE:LINE: what is wrong"
        and nothing is changed; otherwise all of its values (and the
        defaults) are written in one transaction.

--force With import: imports values the game cannot read all the same, with
        a warning for each.

--database PATH
        The store to use, as --database PATH or --database=PATH. Without
        it: $XDG_CONFIG_HOME/pelloway/registry.db, or
        $HOME/.config/pelloway/registry.db when XDG_CONFIG_HOME is unset,
        empty or not an absolute path, as the game does.

-h, --help
        Prints this text and exits.

Options may stand before or after the command, each written with one dash
or two; "--" ends them.

The exit status is 0 on success, 1 when anything failed (a file that cannot
be read or written, a file that is too large or malformed, a value the game
could not read, a store that cannot be read or written, a locked store), 2
for wrong arguments.
)";

// The first word that is not an option is the command, the second the file.
std::optional<Options> ParseArguments(const QStringList& arguments)
{
    const QCommandLineOption database(QStringLiteral("database"), QString(), QStringLiteral("PATH"));
    const QCommandLineOption unicode(QStringLiteral("unicode"));
    const QCommandLineOption force(QStringLiteral("force"));
    platform::CommandLine commandLine({database, unicode, force});
    if (!commandLine.Parse(arguments)) {
        PrintError(commandLine.Problem() + QStringLiteral(" (see --help)"));
        return std::nullopt;
    }
    Options options;
    options.help = commandLine.HelpAsked();
    if (options.help) return options;
    options.unicode = commandLine.IsSet(unicode);
    options.force = commandLine.IsSet(force);
    options.database = commandLine.Value(database);
    const QStringList words = commandLine.Words();
    options.command = words.value(0);
    options.file = words.value(1);
    const bool isExport = options.command == QLatin1String("export");
    const bool isImport = options.command == QLatin1String("import");
    if ((!isExport && !isImport) || words.size() > 2 || (isImport && options.file.isEmpty()) ||
        (isImport && options.unicode) || (isExport && options.force)) {
        PrintError(QStringLiteral("expected \"export [--unicode] [FILE]\" or \"import [--force] FILE\" (see --help)"));
        return std::nullopt;
    }
    if (options.database.isEmpty()) options.database = store::TRegistry::DefaultDatabasePath();
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const auto options = ParseArguments(QCoreApplication::arguments());
    if (!options) return kExitUsage;
    if (options->help) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (options->database.isEmpty()) {
        PrintError(QStringLiteral("there is no home folder for the game's store (HOME and XDG_CONFIG_HOME name "
                                  "none); name a store with --database"));
        return kExitFailure;
    }
    try {
        return options->command == QLatin1String("export") ? Export(*options) : Import(*options);
    } catch (const std::bad_alloc&) {
        PrintError(QStringLiteral("out of memory; nothing was imported or written"));
        return kExitFailure;
    }
}
