// pelloway-registry with the files a real Windows machine writes, files of
// only some values, and files that are far too large; export only reads.
#include "tests/store/registry_tool_support.h"

#include "platform/conversion.h"
#include "rules/pay_lines.h"
#include "store/score_entry.h"
#include "store/score_store.h"
#include "tools/registry/reg_text.h"

#include <QFile>
#include <QFileInfo>

#include <array>

using registry_test::kKeyLine;
using registry_test::ReadBytes;
using registry_test::RegistryToolTest;
using registry_test::RunTool;
using registry_test::ToolRun;
using registry_test::WriteBytes;

namespace {

QStringList Arguments(const QString& database, const QString& command, const QString& file)
{
    return {QStringLiteral("--database"), database, command, file};
}

// The two bytes ff fe in front are the little-endian byte order mark that opens a UTF-16 file, so
// the text "A" gives ff fe 41 00.
QByteArray Utf16File(const QString& text)
{
    return QByteArray("\xff\xfe") + regfile::ToUtf16Le(text);
}

// Loads all nineteen values as the game does at every start: the message
// of the first failure, empty when the game starts cleanly.
QString GameLoadProblem(store::TRegistry& registry)
{
    store::ScoreStore scores(registry);
    try {
        for (int line = 1; line <= rules::kPayLines; ++line)
            scores.ReadPay(line);
        for (int place = 1; place <= store::kPlaces; ++place)
            platform::StrToInt(store::ParseScoreEntry(scores.ReadScore(place)).dollarsText);
    } catch (const platform::Exception& error) {
        return error.Message();
    }
    return {};
}

TEST_F(RegistryToolTest, importsWhatTheWindowsRegistryEditorWrites)
{
    struct Case {
        const char* label;
        QByteArray file;
        const char* score1; // UTF-8
        const char* note;   // in the tool's report
    };
    const QByteArray key(kKeyLine);
    // In Windows-1252 the bytes eb, 80, 93 and 94 are ë, € and the curly quotes. They do not form
    // valid UTF-8, which sets the first file apart from the second, where c3 ab is ë in UTF-8. The
    // second file also has bare line feeds and a dword of three digits instead of eight.
    const std::array cases = {
        Case{"ansiRegedit4",
             "REGEDIT4\r\n\r\n" + key +
                 "\r\n\"Score1\"=\"Zo\xeb \x80 \x93q\x94 {{250}}\"\r\n\"Pay9\"=dword:0000012c\r\n",
             "Zo\xc3\xab \xe2\x82\xac \xe2\x80\x9cq\xe2\x80\x9d {{250}}", "(read as Windows-1252)"},
        Case{"utf8Regedit4Stays", "REGEDIT4\n\n" + key + "\n\"Score1\"=\"Zo\xc3\xab {{250}}\"\n\"Pay9\"=dword:12c\n",
             "Zo\xc3\xab {{250}}", "Imported 2 values"},
        Case{"branchExportWithEmptyParents",
             "REGEDIT4\r\n\r\n[HKEY_USERS\\.Default]\r\n\r\n[hkey_users\\.DEFAULT\\Software]\r\n\r\n"
             "[HKEY_USERS\\.Default\\Software\\Ombrel]\r\n\r\n" +
                 key + "\r\n\"Score1\"=\"Zo\xeb {{250}}\"\r\n\"Pay9\"=dword:0000012c\r\n\r\n",
             "Zo\xc3\xab {{250}}", "(read as Windows-1252)"},
        Case{"version5BranchExport",
             Utf16File(QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_USERS\\.Default\\Software]"
                                      "\r\n\r\n[HKEY_USERS\\.Default\\Software\\Ombrel]\r\n\r\n") +
                       QLatin1String(kKeyLine) +
                       QStringLiteral("\r\n\"Score1\"=\"Zoë {{250}}\"\r\n\"Pay9\"=dword:0000012c\r\n\r\n")),
             "Zo\xc3\xab {{250}}", "Imported 2 values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString database = Path(QString::fromLatin1(c.label) + QStringLiteral(".db"));
        {
            // The registry is closed at the end of this block, before the tool opens the same
            // database.
            const auto registry = NewRegistry(database);
            store::ScoreStore(*registry).CreateApplicationKeyWithDefaults();
        }
        const QString file = Path(QStringLiteral("windows.reg"));
        WriteBytes(file, c.file);
        const ToolRun run = RunTool(Arguments(database, QStringLiteral("import"), file));
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(c.note))) << run.out.toStdString();

        const auto registry = OpenApplicationKey(database);
        store::ScoreStore scores(*registry);
        EXPECT_EQ(scores.ReadScore(1), QString::fromUtf8(c.score1));
        // The dword 0000012c is 1 * 256 + 2 * 16 + 12 = 300. The default for this line is 200, so
        // an import that changed nothing would be noticed.
        EXPECT_EQ(scores.ReadPay(9), 300);
        EXPECT_EQ(registry->Values().size(), 19); // the parent keys' sections add nothing
    }
}

// The byte e9 occurs twice in this file with different treatment: in the name it is text and
// becomes é, in the hex data it is raw and must stay e9 instead of turning into the UTF-8 pair c3
// a9.
TEST_F(RegistryToolTest, regEdit4HexDataOfAnAnsiFileKeepsItsBytes)
{
    const QString file = Path(QStringLiteral("ansi.reg"));
    WriteBytes(file, "REGEDIT4\n\n" + QByteArray(kKeyLine) + "\n\"Caf\xe9\"=hex(2):e9,00\n");
    ASSERT_EQ(RunTool(Arguments(Path(), QStringLiteral("import"), file)).exitCode, 0);
    const auto value = OpenApplicationKey(Path())->ReadValue(QStringLiteral("Café"));
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->data, QByteArray("\xe9", 2));
}

// A key that the import creates starts as the game's first run makes it, and
// the file's values are written over the defaults; an existing key is not
// repaired, as the game never repairs one.
TEST_F(RegistryToolTest, aNewKeyGetsTheGamesDefaultsBeforeTheFilesValues)
{
    const QString file = Path(QStringLiteral("partial.reg"));
    WriteBytes(file, "REGEDIT4\n\n" + QByteArray(kKeyLine) + "\n\"Pay2\"=dword:00000007\n\"Score1\"=\"Ann {{900}}\"\n");
    QStringList expectedNames;
    for (int place = 1; place <= store::kPlaces; ++place)
        expectedNames.append(store::ScoreStore::ScoreName(place));
    for (int line = 1; line <= rules::kPayLines; ++line)
        expectedNames.append(store::ScoreStore::PayName(line));

    struct Start {
        const char* label;
        void (*prepare)(const QString& database);
    };
    const std::array starts = {
        Start{"noStoreFile", [](const QString&) {}},
        Start{"emptyStoreFile", [](const QString& database) { WriteBytes(database, {}); }},
        Start{"storeWithAnotherKey",
              [](const QString& database) {
                  store::TRegistry registry(database);
                  registry.SetRootKey(store::HKEY_USERS);
                  ASSERT_TRUE(registry.OpenKey(store::ScoreStore::kParentKey, true));
              }},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.label);
        const QString database = Path(QString::fromLatin1(start.label) + QStringLiteral(".db"));
        start.prepare(database);
        const ToolRun run = RunTool(Arguments(database, QStringLiteral("import"), file));
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("in a new key with the game's defaults"))) << run.out.toStdString();

        const auto registry = OpenApplicationKey(database);
        QStringList names;
        for (const store::TRegistry::Value& value : registry->Values())
            names.append(value.name);
        EXPECT_EQ(names, expectedNames);
        EXPECT_EQ(GameLoadProblem(*registry), QString());
        store::ScoreStore scores(*registry);
        EXPECT_EQ(scores.ReadPay(1), 1);
        EXPECT_EQ(scores.ReadPay(2), 7);
        EXPECT_EQ(scores.ReadScore(1), QStringLiteral("Ann {{900}}"));
        EXPECT_EQ(scores.ReadScore(2), store::ScoreStore::kEmptyEntry);
    }

    // A refused file creates no key: the game's first run still writes the defaults.
    const QString refused = Path(QStringLiteral("refused.reg"));
    WriteBytes(refused, "REGEDIT4\n\n" + QByteArray(kKeyLine) + "\n\"Pay1\"=\"5\"\n");
    EXPECT_EQ(RunTool(Arguments(Path(QStringLiteral("fresh.db")), QStringLiteral("import"), refused)).exitCode, 1);
    EXPECT_FALSE(NewRegistry(Path(QStringLiteral("fresh.db")))->OpenKey(store::ScoreStore::kApplicationKey, false));

    // An existing key keeps what it lacks.
    Fill(Path(QStringLiteral("old.db")), {{QStringLiteral("Pay1"), store::REG_DWORD, QByteArray("\x02\0\0\0", 4)}});
    const ToolRun run = RunTool(Arguments(Path(QStringLiteral("old.db")), QStringLiteral("import"), file));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(ValuesOf(Path(QStringLiteral("old.db"))).size(), 3);
}

TEST_F(RegistryToolTest, forceImportsAValueTheGameCannotReadWithAWarning)
{
    {
        const auto registry = NewRegistry();
        store::ScoreStore(*registry).CreateApplicationKeyWithDefaults();
    }
    const QString file = Path(QStringLiteral("text-pay.reg"));
    // Pay1 stands on the fourth line, after the header, an empty line and the key, which is where
    // the 4 in the expected warning comes from.
    WriteBytes(file, "REGEDIT4\n\n" + QByteArray(kKeyLine) + "\n\"Pay1\"=\"5\"\n");
    const ToolRun run =
        RunTool({QStringLiteral("--database"), Path(), QStringLiteral("import"), QStringLiteral("--force"), file});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("warning: %1:4: the game could not read").arg(file)))
        << run.err.toStdString();
    const auto pay = OpenApplicationKey(Path())->ReadValue(QStringLiteral("Pay1"));
    ASSERT_TRUE(pay.has_value());
    // The value is stored as the text it was in the file; --force does not convert it to a number.
    EXPECT_EQ(pay->type, std::uint32_t(store::REG_SZ));

    EXPECT_EQ(
        RunTool({QStringLiteral("--database"), Path(), QStringLiteral("export"), QStringLiteral("--force")}).exitCode,
        2);
}

TEST_F(RegistryToolTest, inputsLargerThan64MiBAreRefusedUnread)
{
    // The limit is inclusive: a file of exactly 67,108,864 bytes is still read, one byte more is
    // refused.
    constexpr qint64 kLimit = 64 * 1024 * 1024;
    const QString atLimit = Path(QStringLiteral("at-limit.reg"));
    const QString overLimit = Path(QStringLiteral("over-limit.reg"));
    for (const auto& [path, size] : {std::pair{atLimit, kLimit}, std::pair{overLimit, kLimit + 1}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(size)); // sparse: zero bytes
    }
    struct Case {
        QString file;
        const char* message;
    };
    // The device /dev/zero never ends and reports no real size, so the limit has to hold while
    // reading as well. The file at the limit passes the size check and then fails on its content,
    // as zero bytes are no header line.
    for (const Case& c :
         {Case{overLimit, "is larger than 64 MiB"}, Case{QStringLiteral("/dev/zero"), "is larger than 64 MiB"},
          Case{atLimit, ":1: the first line is not"}}) {
        SCOPED_TRACE(c.file.toStdString());
        const ToolRun run = RunTool(Arguments(Path(), QStringLiteral("import"), c.file));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.left(300).toStdString();
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1); // one line
    }
    EXPECT_FALSE(QFileInfo::exists(Path()));
}

// Well within the limit, a file needs memory of about its own size, not one
// string per line or per hex byte.
TEST_F(RegistryToolTest, aLargeFileIsReadInLittleMoreMemoryThanItsSize)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#else
    constexpr qsizetype kSize = 8 * 1024 * 1024;
    const QByteArray head = "REGEDIT4\n\n" + QByteArray(kKeyLine) + "\n";
    struct Case {
        const char* label;
        QByteArray file;
    };
    // The hex line repeats "00," 8388608 / 3 = 2796202 times and ends in "00" without a comma, so
    // the value has 2796203 bytes on one line.
    const std::array cases = {
        Case{"blankLines", head + QByteArray(kSize, '\n') + "\"Pay9\"=dword:0000012c\n"},
        Case{"oneLongHexLine", head + "\"Blob\"=hex:" + QByteArray("00,").repeated(kSize / 3) + "00\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString file = Path(QString::fromLatin1(c.label) + QStringLiteral(".reg"));
        WriteBytes(file, c.file);
        // 200 MiB of address space: the program and its libraries take
        // about 100 and the file with its longest line 30 more; a string
        // per line or per hex byte needs well over 300.
        const QString command = QStringLiteral("ulimit -v 204800 && exec \"$0\" \"$@\"");
        // With sh -c the first argument after the command becomes $0 and the rest become "$@", so
        // the shell sets the limit of 204800 KiB and then replaces itself with the tool, which
        // inherits it.
        const ToolRun run =
            RunTool({QStringLiteral("-c"), command, QStringLiteral(REGISTRY_TOOL), QStringLiteral("--database"),
                     Path(QString::fromLatin1(c.label) + QStringLiteral(".db")), QStringLiteral("import"), file},
                    {}, QStringLiteral("/bin/sh"));
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    }
#endif
}

// Version 5 text with lone surrogates that the store can keep comes back
// unchanged, in the same form.
TEST_F(RegistryToolTest, loneSurrogatesInVersion5TextComeBackUnchanged)
{
    // None of these surrogates forms a pair: a high one must come directly before a low one, and
    // "LowThenHigh" has them reversed. The two hex lines hold little-endian units, so
    // 00,d8,41,00,00,00 is d800, "A" and the closing NUL.
    const QStringList lines = {
        QStringLiteral("\"High\"=\"x") + QChar(0xd800) + QStringLiteral("y\""),
        QStringLiteral("\"Low\"=\"") + QChar(0xdc00) + QStringLiteral("\""),
        QStringLiteral("\"LowThenHigh\"=\"") + QChar(0xdfff) + QChar(0xdbff) + QStringLiteral("\""),
        QStringLiteral("\"Expand\"=hex(2):00,d8,41,00,00,00"),
        QStringLiteral("\"Escape\"=hex(1):ff,dc,00,00"),
    };
    const QString file = Path(QStringLiteral("surrogates.reg"));
    WriteBytes(file,
               Utf16File(QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n") + QLatin1String(kKeyLine) +
                         QStringLiteral("\r\n") + lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    OpenApplicationKey(Path()); // an empty key, so that no defaults are written
    const ToolRun imported = RunTool(Arguments(Path(), QStringLiteral("import"), file));
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();

    const QString exported = Path(QStringLiteral("exported.reg"));
    ASSERT_EQ(
        RunTool({QStringLiteral("--database"), Path(), QStringLiteral("export"), QStringLiteral("--unicode"), exported})
            .exitCode,
        0);
    const QString text = regfile::FromUtf16Le(ReadBytes(exported).mid(2));
    // Line ends on both sides force a match of the whole line, so a value that came back as hex
    // instead of quoted text, or the other way round, fails.
    for (const QString& line : lines)
        EXPECT_TRUE(text.contains(QStringLiteral("\r\n") + line + QStringLiteral("\r\n"))) << line.toStdString();
}

// Exporting reads the store and never makes one.
TEST_F(RegistryToolTest, exportLeavesTheStoreFileAsItIs)
{
    // A file of zero bytes holds no key yet. Export must report that and not set the store up,
    // which the size check below confirms.
    WriteBytes(Path(QStringLiteral("empty.db")), {});
    const ToolRun empty =
        RunTool({QStringLiteral("--database"), Path(QStringLiteral("empty.db")), QStringLiteral("export")});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_TRUE(empty.err.contains(QStringLiteral("has no key"))) << empty.err.toStdString();
    EXPECT_EQ(QFileInfo(Path(QStringLiteral("empty.db"))).size(), 0);

    {
        const auto registry = NewRegistry();
        store::ScoreStore(*registry).CreateApplicationKeyWithDefaults();
    }
    const QByteArray before = ReadBytes(Path());
    const ToolRun run = RunTool({QStringLiteral("--database"), Path(), QStringLiteral("export")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The hexadecimal c8 is 200, the default of Pay9. Without a file name the export goes to
    // standard output.
    EXPECT_TRUE(run.out.contains(QStringLiteral("\"Pay9\"=dword:000000c8")));
    EXPECT_EQ(ReadBytes(Path()), before);
}

} // namespace
