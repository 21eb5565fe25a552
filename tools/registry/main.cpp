// pelloway-registry: copies the game's stored pay table and high scores to
// and from a file in the Windows registry editor's text format.
#include "tools/registry/file_output.h"
#include "tools/registry/reg_format.h"

#include "platform/conversion.h"
#include "store/registry.h"
#include "store/score_entry.h"
#include "store/score_store.h"
#include "store/store_folder.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <optional>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
// The whole key is a few KB; anything far larger is not one of its files.
constexpr qint64 kMostFileBytes = 64 * 1024 * 1024;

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
        old FILE is replaced only once the new one is wholly written; an
        output that is the store itself is refused.

import  Reads FILE ("-" for standard input, at most 64 MiB) in either format
        (UTF-8 with or without a byte-order mark, or UTF-16LE with one; LF or
        CRLF; comments starting with ";"; "\" continuation lines) and writes
        its values into the store, in the order of the file. A REGEDIT4 file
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
        The store to use. Without it: $XDG_CONFIG_HOME/pelloway/registry.db,
        or $HOME/.config/pelloway/registry.db when XDG_CONFIG_HOME is unset
        or empty, as the game does.

The exit status is 0 on success, 1 when anything failed (a file that cannot
be read or written, a file that is too large or malformed, a value the game
could not read, a store that cannot be read or written, a locked store), 2
for wrong arguments.
)";

struct Options {
    QString command;
    QString file;
    QString database;
    bool unicode = false;
    bool force = false;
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
        } else if (argument == QLatin1String("--force")) {
            options.force = true;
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
        (isImport && options.unicode) || (isExport && options.force)) {
        PrintError(QStringLiteral("expected \"export [--unicode] [FILE]\" or \"import [--force] FILE\" (see --help)"));
        return std::nullopt;
    }
    if (options.database.isEmpty()) options.database = store::TRegistry::DefaultDatabasePath();
    return options;
}

QString ApplicationKeyPath()
{
    return QStringLiteral("HKEY_USERS\\") + store::ScoreStore::kApplicationKey;
}

// Whether the export's output (the file, or standard output when `file` is
// empty or "-") is the store itself: the same file by device and inode, by
// whatever name or link it is reached. Writing it there would replace the
// store with its own text.
bool OutputIsTheStore(const QString& file, const QString& database)
{
    struct stat storeFile {};
    if (::stat(QFile::encodeName(database).constData(), &storeFile) != 0) return false;
    struct stat output {};
    const bool toStandardOutput = file.isEmpty() || file == QLatin1String("-");
    const int found =
        toStandardOutput ? ::fstat(STDOUT_FILENO, &output) : ::stat(QFile::encodeName(file).constData(), &output);
    return found == 0 && output.st_dev == storeFile.st_dev && output.st_ino == storeFile.st_ino;
}

int Export(const Options& options)
{
    // Exporting must not make a store that is not there.
    if (!store::AnythingAt(options.database)) {
        PrintError(QStringLiteral("there is no store at %1 (the game has saved nothing yet)").arg(options.database));
        return kExitFailure;
    }
    if (OutputIsTheStore(options.file, options.database)) {
        PrintError(QStringLiteral("%1 is the store itself; the export would replace the stored values with their "
                                  "text, so nothing was written")
                       .arg(options.file.isEmpty() || options.file == QLatin1String("-")
                                ? QStringLiteral("the standard output")
                                : options.file));
        return kExitFailure;
    }
    store::TRegistry registry(options.database);
    registry.SetReadOnly();
    registry.SetRootKey(store::HKEY_USERS);
    if (!registry.OpenKey(store::ScoreStore::kApplicationKey, false)) {
        const QString problem = registry.StoreProblem();
        PrintError(problem.isEmpty()
                       ? QStringLiteral("the store %1 has no key %2").arg(options.database, ApplicationKeyPath())
                       : problem);
        return kExitFailure;
    }
    QList<regfile::Value> values;
    try {
        for (const store::TRegistry::Value& value : registry.Values())
            values.append({value.name, value.type, value.data});
    } catch (const store::ERegistryException& error) {
        PrintError(error.OneLine());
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
    if (QString why; !regfile::ReplaceFile(options.file, written.bytes, why)) {
        PrintError(QStringLiteral("cannot write %1: %2; it is left as it was").arg(options.file, why));
        return kExitFailure;
    }
    return 0;
}

// The file's bytes, or nullopt after saying why there are none.
std::optional<QByteArray> ReadInput(const Options& options, const QString& shownName)
{
    QFile file;
    const bool fromInput = options.file == QLatin1String("-");
    const bool opened = fromInput ? file.open(stdin, QIODevice::ReadOnly)
                                  : (file.setFileName(options.file), file.open(QIODevice::ReadOnly));
    const auto tooLarge = [&] {
        PrintError(QStringLiteral("%1 is larger than 64 MiB, far more than the game's key holds; it is not read")
                       .arg(shownName));
        return std::nullopt;
    };
    if (opened && !file.isSequential() && file.size() > kMostFileBytes) return tooLarge();
    // In pieces, so that an endless input such as /dev/zero stops at the limit.
    QByteArray bytes;
    while (opened && file.error() == QFileDevice::NoError) {
        const QByteArray piece = file.read(qint64(1) << 20);
        if (piece.isEmpty()) break;
        bytes += piece;
        if (bytes.size() > kMostFileBytes) return tooLarge();
    }
    if (!opened || file.error() != QFileDevice::NoError) {
        PrintError(QStringLiteral("cannot read %1: %2").arg(shownName, file.errorString()));
        return std::nullopt;
    }
    return bytes;
}

QString ApplicationKeyPathFolded()
{
    return ApplicationKeyPath().toCaseFolded();
}

// A key on the path to the game's key: the sections that the registry
// editor writes for them in a branch export hold no values.
bool IsAncestorOfApplicationKey(const QString& path)
{
    const QString folded = path.toCaseFolded() + QLatin1Char('\\');
    return ApplicationKeyPathFolded().startsWith(folded);
}

// The values that the game reads at every start, by their folded names.
struct GameValue {
    bool pay = false;
    int number = 0; // pay line or place
};

QHash<QString, GameValue> GameValues()
{
    QHash<QString, GameValue> values;
    for (int line = 1; line <= store::kPayLines; ++line)
        values.insert(store::ScoreStore::PayName(line).toCaseFolded(), {true, line});
    for (int place = 1; place <= store::kPlaces; ++place)
        values.insert(store::ScoreStore::ScoreName(place).toCaseFolded(), {false, place});
    return values;
}

// Reads the value as the game does at its start; the failure's message, or
// empty when the game can use it.
QString GameReadProblem(store::ScoreStore& scores, const GameValue& value)
{
    try {
        if (value.pay)
            scores.ReadPay(value.number);
        else
            platform::StrToInt(store::ParseScoreEntry(scores.ReadScore(value.number)).dollarsText);
    } catch (const platform::Exception& error) {
        return error.Message();
    }
    return {};
}

// The first reading: refuses keys other than the game's, counts the values,
// and notes the last line that sets or deletes each value the game reads.
class ImportCheck : public regfile::Handler {
public:
    std::optional<regfile::ParseError> OnSection(const regfile::Section& section) override
    {
        section_ = section;
        inGameKey_ = section.path.toCaseFolded() == ApplicationKeyPathFolded();
        if (section.removeKey)
            return regfile::ParseError{
                section.line,
                QStringLiteral("deleting a key ([-%1]) is not supported").arg(regfile::ShownText(section.path))};
        if (!inGameKey_ && !IsAncestorOfApplicationKey(section.path)) return OtherKey();
        return std::nullopt;
    }
    std::optional<regfile::ParseError> OnRecord(const regfile::Record& record) override
    {
        if (!inGameKey_) return OtherKey(); // a parent key's section holds values
        (record.remove ? deleted : written) += 1;
        const QString folded = record.value.name.toCaseFolded();
        if (gameValues_.contains(folded)) lastLines[folded] = record.line;
        return std::nullopt;
    }

    int written = 0;
    int deleted = 0;
    QHash<QString, int> lastLines; // folded name: line

private:
    std::optional<regfile::ParseError> OtherKey() const
    {
        return regfile::ParseError{section_.line, QStringLiteral("only the key [%1] can be imported, not [%2]")
                                                      .arg(ApplicationKeyPath(), regfile::ShownText(section_.path))};
    }

    QHash<QString, GameValue> gameValues_ = GameValues();
    regfile::Section section_;
    bool inGameKey_ = false;
};

// The second reading: writes each value of the game's key as it comes.
class ImportWriter : public regfile::Handler {
public:
    explicit ImportWriter(store::TRegistry& registry) : registry_(registry) {}
    std::optional<regfile::ParseError> OnSection(const regfile::Section& section) override
    {
        inGameKey_ = section.path.toCaseFolded() == ApplicationKeyPathFolded();
        return std::nullopt;
    }
    std::optional<regfile::ParseError> OnRecord(const regfile::Record& record) override
    {
        if (!inGameKey_) return std::nullopt; // the check let only empty sections through
        if (record.remove)
            registry_.DeleteValue(record.value.name);
        else
            registry_.WriteValue(record.value.name, record.value.type, record.value.data);
        return std::nullopt;
    }

private:
    store::TRegistry& registry_;
    bool inGameKey_ = false;
};

int Import(const Options& options)
{
    const QString shownName = options.file == QLatin1String("-") ? QStringLiteral("<stdin>") : options.file;
    const auto bytes = ReadInput(options, shownName);
    if (!bytes) return kExitFailure;
    const auto lineError = [&](int line, const QString& message) {
        return QStringLiteral("%1:%2: %3").arg(shownName).arg(line).arg(message);
    };

    ImportCheck check;
    const auto checked = regfile::Read(*bytes, check);
    if (const auto* error = std::get_if<regfile::ParseError>(&checked)) {
        PrintError(lineError(error->line, error->message));
        return kExitFailure;
    }

    store::TRegistry registry(options.database);
    registry.SetRootKey(store::HKEY_USERS);
    const QString problem = registry.StoreProblem();
    if (!problem.isEmpty()) {
        PrintError(problem);
        return kExitFailure;
    }
    bool createdKey = false;
    try {
        store::TRegistry::Transaction transaction(registry);
        store::ScoreStore scores(registry);
        // A new key starts as the game's first run makes it, so that the
        // values the file leaves out are there for the game to read.
        if (!scores.OpenApplicationKey()) {
            scores.CreateApplicationKeyWithDefaults();
            createdKey = true;
        }
        ImportWriter writer(registry);
        const auto read = regfile::Read(*bytes, writer);
        if (const auto* error = std::get_if<regfile::ParseError>(&read)) { // the first reading passed
            PrintError(lineError(error->line, error->message));
            return kExitFailure;
        }

        // In the order of the file, the values the game would stumble on.
        const QHash<QString, GameValue> gameValues = GameValues();
        QList<std::pair<int, QString>> touched;
        for (auto it = check.lastLines.cbegin(); it != check.lastLines.cend(); ++it)
            touched.append({it.value(), it.key()});
        std::sort(touched.begin(), touched.end());
        for (const auto& [line, folded] : touched) {
            const QString why = GameReadProblem(scores, gameValues.value(folded));
            if (why.isEmpty()) continue;
            const QString message = lineError(line, QStringLiteral("the game could not read this value at its start "
                                                                   "(\"%1\")")
                                                        .arg(regfile::ShownText(why)));
            if (!options.force) {
                PrintError(message + QStringLiteral("; nothing was imported (--force imports it all the same)"));
                return kExitFailure;
            }
            PrintError(QStringLiteral("warning: ") + message);
        }
        transaction.Commit();
    } catch (const store::ERegistryException& error) {
        PrintError(error.OneLine() + QStringLiteral("; nothing was imported"));
        return kExitFailure;
    }
    const bool ansi = std::get<regfile::Header>(checked).encoding == regfile::Encoding::Windows1252;
    std::printf("%s\n",
                QStringLiteral("Imported %1 values and %2 deletions from %3%4 into %5%6")
                    .arg(check.written)
                    .arg(check.deleted)
                    .arg(shownName, ansi ? QStringLiteral(" (read as Windows-1252)") : QString(), options.database,
                         createdKey ? QStringLiteral(", in a new key with the game's defaults") : QString())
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
    try {
        return options->command == QLatin1String("export") ? Export(*options) : Import(*options);
    } catch (const std::bad_alloc&) {
        PrintError(QStringLiteral("out of memory; nothing was imported or written"));
        return kExitFailure;
    }
}
