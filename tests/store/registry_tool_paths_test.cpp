// pelloway-registry with the paths a script may give it: devices, FIFOs and
// the names of its own descriptors are streams, never replaced; no store of
// any kind is written over; a FIFO that no program writes to is said, and
// so is a store that cannot be used, on one line.
#include "tests/store/registry_tool_support.h"

#include "store/score_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

using registry_test::FolderListing;
using registry_test::kKeyLine;
using registry_test::ReadBytes;
using registry_test::RegistryToolTest;
using registry_test::RunTool;
using registry_test::ToolRun;
using registry_test::WriteBytes;

namespace {

void MakeFifo(const QString& path)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

void Symlink(const QString& target, const QString& link)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
}

bool IsFifo(const QString& path)
{
    struct stat entry{};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0 && S_ISFIFO(entry.st_mode);
}

// The tool started by a shell command: "$0" is the tool, "$1" .. its words.
ToolRun RunInShell(const QString& command, const QStringList& words)
{
    return RunTool(QStringList{QStringLiteral("-c"), command, QStringLiteral(REGISTRY_TOOL)} + words, {},
                   QStringLiteral("/bin/bash"));
}

class RegistryToolPathsTest : public RegistryToolTest {
protected:
    void SetUp() override
    {
        RegistryToolTest::SetUp();
        store::ScoreStore(*NewRegistry()).CreateApplicationKeyWithDefaults();
        const ToolRun plain = RunTool({QStringLiteral("--database"), Path(), QStringLiteral("export")});
        ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
        exported_ = plain.out.toUtf8();
    }
    QStringList Export(const QString& output, const QString& database = {}) const
    {
        return {QStringLiteral("--database"), database.isEmpty() ? Path() : database, QStringLiteral("export"), output};
    }
    QByteArray exported_; // what an export of the store writes
};

// A FIFO, a link to one and the names of the tool's own descriptors are
// written into: the reader gets the whole text, the FIFO or link stays
// where it was, and nothing else is left in the folder.
TEST_F(RegistryToolPathsTest, exportWritesIntoAStreamAndNeverReplacesIt)
{
    MakeFifo(Path(QStringLiteral("fifo")));
    Symlink(Path(QStringLiteral("fifo")), Path(QStringLiteral("fifo-link")));
    for (const QString& name : {QStringLiteral("fifo"), QStringLiteral("fifo-link")}) {
        SCOPED_TRACE(name.toStdString());
        QProcess reader;
        reader.start(QStringLiteral("cat"), {Path(name)});
        ASSERT_TRUE(reader.waitForStarted());
        const ToolRun run = RunTool(Export(Path(name)));
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        ASSERT_TRUE(reader.waitForFinished(60000));
        EXPECT_EQ(reader.readAllStandardOutput(), exported_);
    }
    EXPECT_TRUE(IsFifo(Path(QStringLiteral("fifo"))));
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("fifo-link"))).isSymLink());

    // The descriptors keep their own mode: a file opened to append keeps
    // what it held, and a pipe is written into.
    const QString log = Path(QStringLiteral("log.txt"));
    struct Case {
        const char* command;
        const char* output;
        bool appended; // to the log, else on the tool's standard output
    };
    const std::array cases = {
        Case{R"("$0" "$@" >>"$LOG")", "/dev/stdout", true},        Case{R"("$0" "$@" 3>>"$LOG")", "/dev/fd/3", true},
        Case{R"("$0" "$@" >>"$LOG")", "stdout-link", true},        Case{R"("$0" "$@" | cat)", "/dev/stdout", false},
        Case{R"("$0" "$@" 3>&1 | cat)", "/proc/self/fd/3", false},
    };
    Symlink(QStringLiteral("/dev/stdout"), Path(QStringLiteral("stdout-link")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        WriteBytes(log, "earlier lines\n");
        const QString command = QStringLiteral("LOG='%1'; %2").arg(log, QString::fromUtf8(c.command));
        const QString output = QString::fromUtf8(c.output);
        const ToolRun run = RunInShell(command, Export(output.startsWith(u'/') ? output : Path(output)));
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(ReadBytes(log), "earlier lines\n" + (c.appended ? exported_ : QByteArray()));
        EXPECT_EQ(run.out.toUtf8(), c.appended ? QByteArray() : exported_);
    }
    EXPECT_EQ(FolderListing(dir_.path()), QStringList({"fifo-link", "log.txt", "registry.db", "stdout-link"}));
}

// Writing into a stream that fails says why, with status 1, and leaves it
// in place; a FIFO that no program reads from is said within a second.
TEST_F(RegistryToolPathsTest, aStreamThatTakesNothingIsAFailureWithItsReason)
{
    MakeFifo(Path(QStringLiteral("unread")));
    Symlink(QStringLiteral("/dev/full"), Path(QStringLiteral("full-link")));
    struct Case {
        QString output;
        const char* reason;
    };
    const std::array cases = {
        Case{QStringLiteral("/dev/full"), "No space left on device (while writing)"},
        Case{Path(QStringLiteral("full-link")), "No space left on device (while writing)"},
        Case{Path(QStringLiteral("unread")), "it is a FIFO that no program reads from"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output.toStdString());
        const ToolRun run = RunTool(Export(c.output));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, QStringLiteral("pelloway-registry: cannot write %1: %2; it is left as it was\n")
                               .arg(c.output, QString::fromUtf8(c.reason)));
    }
    EXPECT_TRUE(IsFifo(Path(QStringLiteral("unread"))));
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("full-link"))).isSymLink());
    EXPECT_EQ(QFileInfo(QStringLiteral("/dev/full")).isFile(), false);

    // A pipe whose reader has gone is a write that failed, not a silent end
    // by a signal. The tool starts only once the reader has closed the pipe,
    // which it says through the FIFO "gone".
    MakeFifo(Path(QStringLiteral("gone")));
    for (const auto& [output, message] :
         {std::pair{"/dev/stdout", "cannot write /dev/stdout: Broken pipe (while writing); it is left as it was"},
          std::pair{"-", "cannot write to standard output"}}) {
        SCOPED_TRACE(output);
        const QString command = QStringLiteral(R"(GONE='%1'; set -o pipefail; { read -r _ <"$GONE"; "$0" "$@"; } | )"
                                               R"({ exec 0<&-; echo >"$GONE"; })")
                                    .arg(Path(QStringLiteral("gone")));
        const ToolRun closed = RunInShell(command, Export(QString::fromUtf8(output)));
        EXPECT_EQ(closed.exitCode, 1);
        EXPECT_EQ(closed.err, QStringLiteral("pelloway-registry: %1\n").arg(QString::fromUtf8(message)));
    }
}

// A device at the path is written into and stays the device it was. Making
// one of its own needs root.
TEST_F(RegistryToolPathsTest, exportIntoADeviceLeavesTheDevice)
{
    QStringList outputs = {QStringLiteral("/dev/null")};
    const QString device = Path(QStringLiteral("fakenull"));
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        outputs.append(device);
    else
        std::fprintf(stderr, "not root: no device node of its own, /dev/null only\n");
    for (const QString& output : outputs) {
        SCOPED_TRACE(output.toStdString());
        const ToolRun run = RunTool(Export(output));
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        struct stat node{};
        ASSERT_EQ(::lstat(QFile::encodeName(output).constData(), &node), 0);
        EXPECT_TRUE(S_ISCHR(node.st_mode));
        EXPECT_EQ(node.st_rdev, makedev(1, 3));
    }
}

// The game's store at its default path, the store named by --database and
// the journal, write-ahead log and shared-memory file SQLite keeps beside
// either, there or not yet, and any other SQLite database, journal or
// write-ahead log by its header, are never written over, in either format,
// and whether they are named as a file or reached as standard output.
TEST_F(RegistryToolPathsTest, exportRefusesToWriteOverAnyStore)
{
    const QString config = Path(QStringLiteral("config"));
    const QString gameStore = config + QStringLiteral("/pelloway/registry.db");
    const QString other = Path(QStringLiteral("other.db"));
    const QString journal = Path() + QStringLiteral("-journal");
    ASSERT_TRUE(QFile::copy(Path(), other));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    struct Case {
        const char* label;
        QString output;
        const char* is;     // what the message says the output is
        QString database{}; // the store, when not Path()
    };
    constexpr char kJournalOf[] = "is the rollback journal of the store; SQLite needs it as it is";
    const std::array cases = {
        Case{"gameStoreNotYetMade", gameStore, "is where the game keeps its store; the game could not read"},
        Case{"gameStore", gameStore, "is the game's store; the export would replace the stored values"},
        Case{"anotherDatabase", other, "is an SQLite database; the export would write its text over it"},
        Case{"gameStoreJournalNotYetMade", gameStore + QStringLiteral("-journal"),
             "is where SQLite keeps the rollback journal of the game's store; it would take the export's text"},
        Case{"gameStoreWal", gameStore + QStringLiteral("-wal"),
             "is the write-ahead log of the game's store; SQLite needs it as it is"},
        Case{"storeShmNotYetMade", Path() + QStringLiteral("-shm"),
             "is where SQLite keeps the shared-memory file of the store; it would take"},
        Case{"storeJournal", journal, kJournalOf},
        Case{"storeJournalByLink", Path(QStringLiteral("journal-link")), kJournalOf},
        Case{"storeJournalBySecondName", Path(QStringLiteral("journal-second")), kJournalOf},
        // SQLite names the journal after the file that the link leads to.
        Case{"journalOfTheStoreALinkLeadsTo", journal, kJournalOf, Path(QStringLiteral("store-link"))},
        Case{"aJournalByItsHeader", Path(QStringLiteral("saved.reg")), "is an SQLite rollback journal; the export"},
        Case{"aWalByItsHeader", Path(QStringLiteral("wal.reg")), "is an SQLite write-ahead log; the export"},
        Case{"aWalOfTheOtherByteOrder", Path(QStringLiteral("wal-be.reg")), "is an SQLite write-ahead log; the"},
    };
    // The game's folder, with no store in it yet (the player removed it).
    ASSERT_TRUE(QDir().mkpath(config + QStringLiteral("/pelloway")));
    const QByteArray journalHeader = QByteArray::fromHex("d9d505f920a163d7") + QByteArray(504, '\0');
    WriteBytes(gameStore + QStringLiteral("-wal"), "what SQLite wrote");
    WriteBytes(journal, journalHeader);
    WriteBytes(Path(QStringLiteral("saved.reg")), journalHeader);
    WriteBytes(Path(QStringLiteral("wal.reg")), QByteArray::fromHex("377f0682002de218") + QByteArray(24, '\0'));
    WriteBytes(Path(QStringLiteral("wal-be.reg")), QByteArray::fromHex("377f0683002de218") + QByteArray(24, '\0'));
    Symlink(journal, Path(QStringLiteral("journal-link")));
    ASSERT_EQ(::link(QFile::encodeName(journal).constData(), QFile::encodeName(Path("journal-second")).constData()), 0);
    Symlink(Path(), Path(QStringLiteral("store-link")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (std::string_view(c.label) == "gameStore") {
            ASSERT_TRUE(QFile::copy(Path(), gameStore));
        }
        const QByteArray before = QFileInfo::exists(c.output) ? ReadBytes(c.output) : QByteArray();
        for (const bool unicode : {false, true}) {
            QStringList arguments = Export(c.output, c.database);
            if (unicode) arguments.append(QStringLiteral("--unicode"));
            const ToolRun run = RunTool(arguments, environment);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(
                run.err.startsWith(QStringLiteral("pelloway-registry: %1 %2").arg(c.output, QString::fromUtf8(c.is))))
                << run.err.toStdString();
            EXPECT_TRUE(run.err.endsWith(QStringLiteral(", so nothing was written\n"))) << run.err.toStdString();
        }
        EXPECT_EQ(QFileInfo::exists(c.output), !before.isEmpty());
        EXPECT_EQ(QFileInfo::exists(c.output) ? ReadBytes(c.output) : QByteArray(), before);
    }
    // As the standard output, appended to.
    QProcess appending;
    appending.setStandardOutputFile(other, QIODevice::Append);
    appending.start(QStringLiteral(REGISTRY_TOOL), Export(QStringLiteral("-")));
    ASSERT_TRUE(appending.waitForFinished(60000));
    EXPECT_EQ(appending.exitCode(), 1);
    EXPECT_TRUE(appending.readAllStandardError().contains("the standard output is an SQLite database"));
    EXPECT_EQ(ReadBytes(other), ReadBytes(Path()));

    // A header that is one byte from a write-ahead log's is a file like any
    // other, replaced by the export.
    const QString nearly = Path(QStringLiteral("nearly.reg"));
    WriteBytes(nearly, QByteArray::fromHex("377f0684002de218") + QByteArray(24, '\0'));
    const ToolRun replaced = RunTool(Export(nearly, other));
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    EXPECT_EQ(ReadBytes(nearly), exported_);
}

// Import reads a FIFO, a pipe of the shell and standard input alike, waits
// for a writer that is there but slow, and says within a second that a
// FIFO which no program writes to has nothing to read.
TEST_F(RegistryToolPathsTest, importReadsPipesAndSaysWhenAFifoHasNoWriter)
{
    const QString file = Path(QStringLiteral("pay.reg"));
    WriteBytes(file, "REGEDIT4\n\n" + QByteArray(kKeyLine) + "\n\"Pay1\"=dword:00000007\n");
    const QString fifo = Path(QStringLiteral("fifo"));
    MakeFifo(fifo);
    struct Case {
        const char* label;
        const char* command; // $FILE is the .reg file, $FIFO the FIFO
        int exitCode;
        const char* says;
    };
    const std::array cases = {
        Case{"fifoNobodyWritesTo", R"("$0" "$@" import "$FIFO")", 1,
             "pelloway-registry: nothing to read from FIFO: it is a FIFO that no program writes to\n"},
        Case{"processSubstitution", R"("$0" "$@" import <(cat "$FILE"))", 0, "Imported 1 values"},
        Case{"standardInput", R"(cat "$FILE" | "$0" "$@" import -)", 0, "Imported 1 values"},
        Case{"fifoWithAWriter", R"(cat "$FILE" >"$FIFO" & "$0" "$@" import "$FIFO")", 0, "Imported 1 values"},
        Case{"fifoWithASlowWriter", R"((sleep 1.5; cat "$FILE") >"$FIFO" & "$0" "$@" import "$FIFO")", 0,
             "Imported 1 values"},
        Case{"writerThatWritesNothing", R"(: >"$FIFO" & "$0" "$@" import "$FIFO")", 1, ":1: the first line is not"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(Path());
        const QString command = QStringLiteral("FILE='%1' FIFO='%2'; %3").arg(file, fifo, QString::fromUtf8(c.command));
        const ToolRun run = RunInShell(command, {QStringLiteral("--database"), Path()});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        const QString says = QString::fromUtf8(c.says).replace(QStringLiteral("FIFO:"), fifo + QLatin1Char(':'));
        EXPECT_TRUE((c.exitCode == 0 ? run.out : run.err).contains(says))
            << run.out.toStdString() << run.err.toStdString();
        EXPECT_EQ(QFileInfo::exists(Path()), c.exitCode == 0);
        EXPECT_TRUE(IsFifo(fifo));
    }
}

// A store that cannot be used is said on one line, with its reason, by
// export and import alike: one that the integrity check finds damaged, and
// no home for the game's store.
TEST_F(RegistryToolTest, aStoreThatCannotBeUsedIsSaidOnOneLine)
{
    store::ScoreStore(*NewRegistry()).CreateApplicationKeyWithDefaults();
    // One page more than the file's header counts, used by nothing: SQLite's
    // check reports it under a heading line of its own.
    QByteArray bytes = ReadBytes(Path());
    const qsizetype pages = bytes.size() / 4096;
    bytes += QByteArray(4096, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[28 + i] = char((quint32(pages + 1) >> (8 * (3 - i))) & 0xff);
    WriteBytes(Path(), bytes);

    QProcessEnvironment homeless = QProcessEnvironment::systemEnvironment();
    homeless.remove(QStringLiteral("HOME"));
    homeless.remove(QStringLiteral("XDG_CONFIG_HOME"));
    struct Case {
        const char* label;
        QStringList database;
        QProcessEnvironment environment;
        QString says; // a pattern
    };
    // SQLite's own words for the unused page, which its releases spell
    // differently ("Page 7 is never used", "Page 7: never used").
    const QString unusedPage = QStringLiteral("Page %1(?: is|:) never used").arg(pages + 1);
    const std::array cases = {
        Case{"damaged",
             {QStringLiteral("--database"), Path()},
             {},
             QRegularExpression::escape(
                 QStringLiteral("The score file %1 cannot be read (it is damaged: ").arg(Path())) +
                 unusedPage +
                 QRegularExpression::escape(QStringLiteral("); it is left untouched and nothing will be saved."))},
        Case{"noHome",
             {},
             homeless,
             QRegularExpression::escape(
                 QStringLiteral("there is no home folder for the game's store (HOME and XDG_CONFIG_HOME name none); "
                                "name a store with --database"))},
    };
    const QString file = WritePayFile(QStringLiteral("pay.reg"));
    for (const Case& c : cases) {
        for (const QStringList& command : {QStringList{QStringLiteral("export")}, QStringList{"import", file}}) {
            SCOPED_TRACE((QLatin1StringView(c.label) + QLatin1Char(' ') + command.first()).toStdString());
            const ToolRun run = RunTool(c.database + command, c.environment);
            EXPECT_EQ(run.exitCode, 1);
            const QRegularExpression says(QStringLiteral("^pelloway-registry: ") + c.says + QStringLiteral("\n$"));
            EXPECT_TRUE(says.match(run.err).hasMatch()) << run.err.toStdString();
        }
    }
    EXPECT_EQ(ReadBytes(Path()), bytes);
}

} // namespace
