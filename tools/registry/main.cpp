// pelloway-registry: copies the game's stored pay table and high scores to
// and from a file in the Windows registry editor's text format.
#include "reg_format.h"

#include "registry.h"
#include "score_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

const char kHelp[] = R"(Usage:
  pelloway-registry [--database PATH] export [--unicode] [FILE]
  pelloway-registry [--database PATH] import FILE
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
        terminating NUL, hex(N): bytes for everything else. In the Unicode
        format the hex data of types 1, 2 and 7 (REG_SZ, REG_EXPAND_SZ,
        REG_MULTI_SZ) is UTF-16LE, as on Windows; bytes that are not UTF-8
        become U+DC80..U+DCFF and turn back into the same bytes on import.

import  Reads FILE ("-" for standard input) in either format (UTF-8 with or
        without a byte-order mark, or UTF-16LE with one; LF or CRLF; comments
        starting with ";"; "\" continuation lines) and writes its values into
        the store, in the order of the file. "name"=- deletes a value. Only
        the key above may appear in the file: another key, or a key deletion
        "[-KEY]", is refused. A file with any mistake is refused with
        "FILE:LINE: what is wrong" and nothing is changed; otherwise all of
        its values are written in one transaction.

--database PATH
        The store to use. Without it: $XDG_CONFIG_HOME/pelloway/registry.db,
        or $HOME/.config/pelloway/registry.db when XDG_CONFIG_HOME is unset
        or empty, as the game does.

The exit status is 0 on success, 1 when anything failed (a file that cannot
be read or written, a malformed file, a store that cannot be read or
written, a locked store), 2 for wrong arguments.
)";

struct Options {
    QString command;
    QString file;
    QString database;
    bool unicode = false;
    bool help = false;
};

void PrintError(const QString& message)
{
    std::fprintf(stderr, "pelloway-registry: %s\n", message.toLocal8Bit().constData());
}

// Options may stand anywhere; the first other word is the command.
std::optional<Options> ParseArguments(const QStringList& arguments)
{
    Options options;
    QStringList words;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            options.help = true;
        } else if (argument == QLatin1String("--unicode")) {
            options.unicode = true;
        } else if (argument == QLatin1String("--database")) {
            if (++i >= arguments.size()) {
                PrintError(QStringLiteral("--database needs a path"));
                return std::nullopt;
            }
            options.database = arguments[i];
        } else if (argument.startsWith(QLatin1String("--database="))) {
            options.database = argument.mid(11);
        } else if (argument.startsWith(QLatin1Char('-')) && argument != QLatin1String("-")) {
            PrintError(QStringLiteral("unknown option %1 (see --help)").arg(argument));
            return std::nullopt;
        } else {
            words.append(argument);
        }
    }
    if (options.help) return options;
    options.command = words.value(0);
    options.file = words.value(1);
    const bool isExport = options.command == QLatin1String("export");
    const bool isImport = options.command == QLatin1String("import");
    if ((!isExport && !isImport) || words.size() > 2 || (isImport && options.file.isEmpty()) ||
        (isImport && options.unicode)) {
        PrintError(QStringLiteral("expected \"export [--unicode] [FILE]\" or \"import FILE\" (see --help)"));
        return std::nullopt;
    }
    if (options.database.isEmpty()) options.database = TRegistry::DefaultDatabasePath();
    return options;
}

QString ApplicationKeyPath()
{
    return QStringLiteral("HKEY_USERS\\") + store::ScoreStore::kApplicationKey;
}

int Export(const Options& options)
{
    // Exporting must not make a store that is not there.
    if (!QFileInfo::exists(options.database)) {
        PrintError(QStringLiteral("there is no store at %1 (the game has saved nothing yet)").arg(options.database));
        return kExitFailure;
    }
    TRegistry registry(options.database);
    registry.SetRootKey(HKEY_USERS);
    if (!registry.OpenKey(store::ScoreStore::kApplicationKey, false)) {
        const QString problem = registry.StoreProblem();
        PrintError(problem.isEmpty()
                       ? QStringLiteral("the store %1 has no key %2").arg(options.database, ApplicationKeyPath())
                       : problem);
        return kExitFailure;
    }
    QList<regfile::Value> values;
    try {
        for (const TRegistry::Value& value : registry.Values())
            values.append({value.name, value.type, value.data});
    } catch (const ERegistryException& error) {
        PrintError(error.Message());
        return kExitFailure;
    }
    const auto written = regfile::Write(options.unicode ? regfile::Format::Version5 : regfile::Format::Regedit4,
                                        ApplicationKeyPath(), values);
    if (!written.error.isEmpty()) {
        PrintError(written.error);
        return kExitFailure;
    }

    if (options.file.isEmpty() || options.file == QLatin1String("-")) {
        const auto size = std::size_t(written.bytes.size());
        if (std::fwrite(written.bytes.constData(), 1, size, stdout) != size || std::fflush(stdout) != 0) {
            PrintError(QStringLiteral("cannot write to standard output"));
            return kExitFailure;
        }
        return 0;
    }
    // The old file stays whole until the new one is complete.
    QSaveFile file(options.file);
    if (!file.open(QIODevice::WriteOnly) || file.write(written.bytes) != written.bytes.size() || !file.commit()) {
        PrintError(QStringLiteral("cannot write %1: %2").arg(options.file, file.errorString()));
        return kExitFailure;
    }
    return 0;
}

int Import(const Options& options)
{
    QFile file;
    const bool fromInput = options.file == QLatin1String("-");
    const bool opened = fromInput ? file.open(stdin, QIODevice::ReadOnly)
                                  : (file.setFileName(options.file), file.open(QIODevice::ReadOnly));
    if (!opened) {
        PrintError(QStringLiteral("cannot read %1: %2").arg(options.file, file.errorString()));
        return kExitFailure;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        PrintError(QStringLiteral("cannot read %1: %2").arg(options.file, file.errorString()));
        return kExitFailure;
    }
    const QString shownName = fromInput ? QStringLiteral("<stdin>") : options.file;

    auto parsed = regfile::Parse(bytes);
    if (const auto* error = std::get_if<regfile::ParseError>(&parsed)) {
        PrintError(QStringLiteral("%1:%2: %3").arg(shownName).arg(error->line).arg(error->message));
        return kExitFailure;
    }
    const auto& document = std::get<regfile::Document>(parsed);
    const QString keyPath = ApplicationKeyPath();
    int written = 0;
    int deleted = 0;
    for (const regfile::Section& section : document.sections) {
        QString problem;
        if (section.removeKey)
            problem = QStringLiteral("deleting a key ([-%1]) is not supported").arg(section.path);
        else if (section.path.toCaseFolded() != keyPath.toCaseFolded())
            problem = QStringLiteral("only the key [%1] can be imported, not [%2]").arg(keyPath, section.path);
        if (!problem.isEmpty()) {
            PrintError(QStringLiteral("%1:%2: %3").arg(shownName).arg(section.line).arg(problem));
            return kExitFailure;
        }
        for (const regfile::Record& record : section.records)
            (record.remove ? deleted : written) += 1;
    }

    TRegistry registry(options.database);
    registry.SetRootKey(HKEY_USERS);
    const QString problem = registry.StoreProblem();
    if (!problem.isEmpty()) {
        PrintError(problem);
        return kExitFailure;
    }
    try {
        TRegistry::Transaction transaction(registry);
        if (!registry.OpenKey(store::ScoreStore::kApplicationKey, true)) {
            PrintError(QStringLiteral("cannot create the key %1 in %2").arg(keyPath, options.database));
            return kExitFailure;
        }
        for (const regfile::Section& section : document.sections) {
            for (const regfile::Record& record : section.records) {
                if (record.remove)
                    registry.DeleteValue(record.value.name);
                else
                    registry.WriteValue(record.value.name, record.value.type, record.value.data);
            }
        }
        transaction.Commit();
    } catch (const ERegistryException& error) {
        PrintError(error.Message() + QStringLiteral("; nothing was imported"));
        return kExitFailure;
    }
    std::printf("%s\n", QStringLiteral("Imported %1 values and %2 deletions from %3 into %4")
                            .arg(written)
                            .arg(deleted)
                            .arg(shownName, options.database)
                            .toLocal8Bit()
                            .constData());
    return 0;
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
    return options->command == QLatin1String("export") ? Export(*options) : Import(*options);
}
