// pelloway-registry, run as a process on real store files.
#include "tests/store/registry_tool_support.h"

#include "store/score_store.h"
#include "tests/hardening/small_disk.h"
#include "tools/registry/reg_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string_view>
#include <utility>

using registry_test::ReadBytes;
using registry_test::RegistryToolTest;
using registry_test::RunTool;
using registry_test::ToolRun;
using registry_test::WriteBytes;
using namespace std::string_view_literals;

namespace {

// One value of every kind the round trip must keep byte for byte.
QList<store::TRegistry::Value> EveryKindOfValue()
{
    // Holds the 256 byte values 00 to ff in order, so the "Binary" entry also makes an export
    // break its hex data over several lines.
    QByteArray everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte += char(i);
    // An explicit length counts the literal's closing NUL as data, and where it is left out the
    // data stops before it. "Empty {{100}}" has 13 characters, so 14 stores a terminated string,
    // while QByteArray("abc") stores three bytes with no NUL. A literal with an inner NUL, such as
    // "ab\0cd", needs its length, as it would otherwise be cut to "ab".
    return {
        {QStringLiteral("Score1"), store::REG_SZ, QByteArray("Empty {{100}}", 14)},
        {QStringLiteral("NoNul"), store::REG_SZ, QByteArray("abc")},
        {QStringLiteral("InnerNul"), store::REG_SZ, QByteArray("ab\0cd", 6)},
        {QStringLiteral("NotUtf8"), store::REG_SZ, QByteArray("\xff\xfe\x80x\xc3", 6)},
        {QStringLiteral("Quotes"), store::REG_SZ, QByteArray("say \"hi\" \\ there", 17)},
        {QStringLiteral("NonAscii"), store::REG_SZ, QByteArray("Zo\xc3\xab \xe2\x82\xac \xf0\x9f\x82\xa1", 14)},
        {QStringLiteral("LeadingBom"), store::REG_SZ, QByteArray("\xef\xbb\xbfhi", 6)},
        {QStringLiteral("TwoLines"), store::REG_SZ, QByteArray("a\r\nb", 5)},
        {QStringLiteral("EmptyText"), store::REG_SZ, {}},
        {QStringLiteral("Expand"), store::REG_EXPAND_SZ, QByteArray("%HOME%\\x", 9)},
        {QStringLiteral("ExpandNotUtf8"), store::REG_EXPAND_SZ, QByteArray("\xc3\0", 2)},
        {QStringLiteral("Pay1"), store::REG_DWORD, QByteArray("\x01\0\0\0", 4)},
        {QStringLiteral("ThreeBytes"), store::REG_DWORD, QByteArray("\x01\x02\x03")},
        {QStringLiteral("FiveBytes"), store::REG_DWORD, QByteArray("\x01\x02\x03\x04\x05")},
        {QStringLiteral("Binary"), store::REG_BINARY, everyByte},
        {QStringLiteral("EmptyBinary"), store::REG_BINARY, {}},
        {QStringLiteral("Multi"), store::REG_MULTI_SZ, QByteArray("a\0b\xc3\xa9\0", 7)},
        {QStringLiteral("OddMulti"), store::REG_MULTI_SZ, QByteArray("abc")},
        {QStringLiteral("None"), store::REG_NONE, QByteArray("\x01\x02")},
        {QStringLiteral("Large"), 0x12345678u, QByteArray("xyz")},
        {QString(), store::REG_SZ, QByteArray("def", 4)},
        {QStringLiteral("we\"ird\\näme"), store::REG_DWORD, QByteArray("\xff\xff\xff\xff", 4)},
    };
}

// Runs store a.db through a .reg file into an empty store and out again, once in each file format.
// The values must match after the import, and the second export must equal the first as bytes.
TEST_F(RegistryToolTest, exportThenImportKeepsEveryValueByteForByte)
{
    const QList<store::TRegistry::Value> values = EveryKindOfValue();
    Fill(Path(QStringLiteral("a.db")), values);
    // Without --unicode the tool writes a REGEDIT4 file, with it a version 5 file in UTF-16LE.
    // Each format gets its own file and store names, so the second round cannot pass on what the
    // first one left.
    for (const bool unicode : {false, true}) {
        SCOPED_TRACE(unicode ? "unicode" : "regedit4");
        const QString file = Path(unicode ? QStringLiteral("u.reg") : QStringLiteral("r.reg"));
        const QString copy = Path(unicode ? QStringLiteral("u.db") : QStringLiteral("r.db"));
        OpenApplicationKey(copy); // an empty key, so that no defaults are written
        // The order of this list matters: index 1 is the store and index 3 the output file, and
        // both are replaced further down for the second export.
        QStringList exportArguments = {QStringLiteral("--database"), Path(QStringLiteral("a.db")),
                                       QStringLiteral("export"), file};
        if (unicode) exportArguments.append(QStringLiteral("--unicode"));
        const ToolRun exported = RunTool(exportArguments);
        ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();

        const ToolRun imported = RunTool({QStringLiteral("--database"), copy, QStringLiteral("import"), file});
        ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
        ExpectSameValues(ValuesOf(copy), values);

        // Only the store and the output change. A --unicode at index 4 stays, so both exports use
        // the same format and their bytes can be compared.
        exportArguments[1] = copy;
        exportArguments[3] = file + QStringLiteral(".again");
        ASSERT_EQ(RunTool(exportArguments).exitCode, 0);
        EXPECT_EQ(ReadBytes(file + QStringLiteral(".again")), ReadBytes(file));
    }
}

// Checks the text itself, which the round trip cannot do: an export and an import that shared the
// same mistake would still agree with each other there.
TEST_F(RegistryToolTest, exportWritesTheRegistryEditorsLines)
{
    Fill(Path(), EveryKindOfValue());
    // With no file argument the export goes to standard output, which is read here from the run's
    // out text.
    const ToolRun regedit4 = RunTool({QStringLiteral("--database"), Path(), QStringLiteral("export")});
    ASSERT_EQ(regedit4.exitCode, 0) << regedit4.err.toStdString();
    const QStringList lines = regedit4.out.split(QLatin1Char('\n'));
    // Stops the test before lines[0] to lines[2] are read from a list that is too short.
    ASSERT_GT(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("REGEDIT4"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], QStringLiteral("[HKEY_USERS\\.Default\\Software\\Ombrel\\Pelloway]"));
    // A REG_SZ without a closing NUL, such as "NoNul", appears as hex(1), since quoted text stands
    // for a terminated string. A REG_DWORD that is not four bytes long appears as hex(4). The last
    // entry is a middle line of "Binary": the first line ends after byte 14, and this one carries
    // the 25 bytes 15 to 2d, then a backslash to continue.
    for (const char* expected :
         {"\"Score1\"=\"Empty {{100}}\"", "\"NoNul\"=hex(1):61,62,63", "\"Quotes\"=\"say \\\"hi\\\" \\\\ there\"",
          "\"NonAscii\"=\"Zoë € 🂡\"", "\"EmptyText\"=hex(1):", "\"Expand\"=hex(2):25,48,4f,4d,45,25,5c,78,00",
          "\"Pay1\"=dword:00000001", "\"ThreeBytes\"=hex(4):01,02,03", "\"EmptyBinary\"=hex:", "\"None\"=hex(0):01,02",
          "\"Large\"=hex(12345678):78,79,7a", "@=\"def\"", "\"we\\\"ird\\\\näme\"=dword:ffffffff",
          "  15,16,17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28,29,2a,2b,2c,2d,\\"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(expected))) << expected << "\n" << regedit4.out.toStdString();

    const QString file = Path(QStringLiteral("u.reg"));
    // Here --unicode stands before the file name, while the round trip test puts it after, so both
    // orders are covered.
    ASSERT_EQ(
        RunTool({QStringLiteral("--database"), Path(), QStringLiteral("export"), QStringLiteral("--unicode"), file})
            .exitCode,
        0);
    const QByteArray bytes = ReadBytes(file);
    ASSERT_TRUE(bytes.startsWith("\xff\xfe"));
    // Skips the two bytes of the byte order mark checked above; the rest is decoded as UTF-16LE.
    const QString text = regfile::FromUtf16Le(bytes.mid(2));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_USERS\\")));
    // Equal counts mean that no LF stands without a CR before it.
    EXPECT_EQ(text.count(QLatin1Char('\n')), text.count(QStringLiteral("\r\n")));
    // In version 5 the hex data of an expandable string is UTF-16LE: the eight characters of
    // %HOME%\x and the NUL become nine units, or 18 bytes, with '%' as 25,00.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n\"Expand\"=hex(2):25,00,48,00,4f,00,4d,00,45,00,25,00,5c,00,78,00,00,"
                                             "00\r\n")));
    // The stored byte c3 alone is not valid UTF-8, so it is carried as the lone surrogate DC00 +
    // C3 = DCC3. In little endian order that is c3,dc, followed by the NUL as 00,00.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n\"ExpandNotUtf8\"=hex(2):c3,dc,00,00\r\n"))); // U+DCC3
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n\"NonAscii\"=\"Zoë € 🂡\"\r\n")));
}

TEST_F(RegistryToolTest, importsAFileWrittenByTheWindowsEditor)
{
    {
        // The inner block ends the life of the registry object before the tool runs on the same
        // store.
        const auto registry = NewRegistry();
        store::ScoreStore(*registry).CreateApplicationKeyWithDefaults();
        registry->WriteString(QStringLiteral("Old"), QStringLiteral("gone soon"));
    }
    // Covers what such a file can hold: a non-ASCII string, a comment, a deletion with "=-", a
    // dword, and hex data continued on a second line. Dropping "Old" is accepted, while the
    // refused files below show that dropping a pay or score is not.
    const QString text =
        QStringLiteral("Windows Registry Editor Version 5.00\r\n"
                       "\r\n"
                       "[HKEY_USERS\\.Default\\Software\\Ombrel\\Pelloway]\r\n"
                       "\"Score1\"=\"Zoë {{250}}\"\r\n"
                       "; a value of an older version is dropped\r\n"
                       "\"Old\"=-\r\n"
                       "\"Pay9\"=dword:0000012c\r\n"
                       "\"Folder\"=hex(2):25,00,55,00,53,00,45,00,52,00,50,00,52,00,4f,00,46,00,49,00,\\\r\n"
                       "  4c,00,45,00,25,00,5c,00,c9,00,00,00\r\n"
                       "\r\n");
    const QString file = Path(QStringLiteral("windows.reg"));
    // The byte order mark is put in front by hand, as the text itself does not contain it.
    WriteBytes(file, QByteArray("\xff\xfe") + regfile::ToUtf16Le(text));
    const ToolRun run = RunTool({QStringLiteral("--database"), Path(), QStringLiteral("import"), file});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const auto registry = OpenApplicationKey(Path());
    store::ScoreStore scores(*registry);
    EXPECT_EQ(scores.ReadScore(1), QStringLiteral("Zoë {{250}}"));
    EXPECT_FALSE(registry->ValueExists(QStringLiteral("Old")));
    // The file's dword 0000012c is 256 + 44 = 300.
    EXPECT_EQ(scores.ReadPay(9), 300);
    // The file spells the name "Folder"; reading it as "folder" shows that value names are found
    // whatever their case.
    const auto folder = registry->ReadValue(QStringLiteral("folder"));
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(folder->type, std::uint32_t(store::REG_EXPAND_SZ));
    // The UTF-16 data comes back as UTF-8: 14 characters up to the backslash, two bytes for É
    // (c9,00 in the file) and the closing NUL make 17.
    EXPECT_EQ(folder->data, QByteArray("%USERPROFILE%\\\xc3\x89", 17));
}

struct RefusedFile {
    const char* label;
    std::string_view text; // the file's bytes, or empty for `wide`
    // Counted from 1, with blank lines included.
    int line;
    // A part of the expected message, not the whole of it.
    const char* message;
    const char16_t* wide = nullptr; // a version 5 file's text, written as UTF-16LE
};

// GoogleTest finds this by argument type and prints the label in its reports, where it would
// otherwise dump the struct's bytes.
void PrintTo(const RefusedFile& c, std::ostream* out)
{
    *out << c.label;
}

// Adds the parameter through WithParamInterface because RegistryToolTest is already a test
// fixture; TestWithParam would bring in a second ::testing::Test base.
class RefusedImportTest : public RegistryToolTest, public ::testing::WithParamInterface<RefusedFile> {};

TEST_P(RefusedImportTest, namesTheLineAndChangesNothing)
{
    const RefusedFile& c = GetParam();
    {
        const auto registry = NewRegistry();
        store::ScoreStore(*registry).CreateApplicationKeyWithDefaults();
    }
    const QList<store::TRegistry::Value> before = ValuesOf(Path());
    const QByteArray storeBefore = ReadBytes(Path());
    const QString file = Path(QStringLiteral("bad.reg"));
    WriteBytes(file, c.wide ? QByteArray("\xff\xfe") + regfile::ToUtf16Le(QString::fromUtf16(c.wide))
                            : QByteArray(c.text.data(), qsizetype(c.text.size())));

    const ToolRun run = RunTool({QStringLiteral("--database"), Path(), QStringLiteral("import"), file});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("%1:%2: ").arg(file).arg(c.line))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
    ExpectSameValues(ValuesOf(Path()), before);
    EXPECT_EQ(ReadBytes(Path()), storeBefore);
}

#define PELLOWAY_KEY "[HKEY_USERS\\.Default\\Software\\Ombrel\\Pelloway]\n"
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedImportTest,
    ::testing::Values(
        RefusedFile{"badHexAfterGoodLines",
                    "REGEDIT4\n\n" PELLOWAY_KEY "\"Score1\"=\"Changed {{1}}\"\n\"Pay1\"=hex(4):01,zz\n", 5,
                    "bad hex byte"},
        RefusedFile{"otherKey",
                    "REGEDIT4\n\n" PELLOWAY_KEY "\"Score1\"=\"Changed {{1}}\"\n\n"
                    "[HKEY_USERS\\.Default\\Software\\Other]\n\"A\"=\"b\"\n",
                    6, "only the key"},
        RefusedFile{"keyDeletion", "REGEDIT4\n\n[-HKEY_USERS\\.Default\\Software\\Ombrel\\Pelloway]\n", 3,
                    "deleting a key"},
        RefusedFile{"notARegFile", "Score1=Changed\n", 1, "the first line is not"},
        RefusedFile{"crOnlyLineEnds",
                    "REGEDIT4\r\r"
                    "[HKEY_USERS\\.Default\\Software\\Ombrel\\Pelloway]\r",
                    1, "the lines end in a CR alone"},
        // Wide text that is not UTF-16LE with its byte-order mark is said to
        // be what it is.
        RefusedFile{"utf16LeWithoutMark", "R\0E\0G\0E\0D\0I\0T\0004\0\r\0\n\0"sv, 1,
                    "the text is UTF-16LE without a byte-order mark; only UTF-8, Windows-1252 and UTF-16LE with a "
                    "byte-order mark can be read"},
        RefusedFile{"utf16BeWithoutMark", "\0R\0E\0G\0E\0D\0I\0T\0004\0\r\0\n"sv, 1,
                    "the text is UTF-16BE without a byte-order mark"},
        RefusedFile{"utf32LeWithoutMark", "R\0\0\0E\0\0\0G\0\0\0\n\0\0\0"sv, 1,
                    "the text is UTF-32LE without a byte-order mark"},
        RefusedFile{"utf32BeWithoutMark", "\0\0\0R\0\0\0E\0\0\0G\0\0\0\n"sv, 1,
                    "the text is UTF-32BE without a byte-order mark"},
        RefusedFile{"utf32LeWithMark", "\xff\xfe\0\0R\0\0\0E\0\0\0\n\0\0\0"sv, 1, "the text is UTF-32LE;"},
        // Sections of parent keys may appear, but only empty.
        RefusedFile{"valueInParentKey",
                    "REGEDIT4\n\n[HKEY_USERS\\.Default\\Software\\Ombrel]\n\"Pay1\"=dword:00000002\n\n" PELLOWAY_KEY, 3,
                    "only the key"},
        RefusedFile{"emptySubkey",
                    "REGEDIT4\n\n" PELLOWAY_KEY "\n[HKEY_USERS\\.Default\\Software\\Ombrel\\Pelloway\\Sub]\n", 5,
                    "only the key"},
        RefusedFile{"parentKeyDeletion", "REGEDIT4\n\n[-HKEY_USERS\\.Default\\Software\\Ombrel]\n", 3,
                    "deleting a key"},
        // Values that every start of the game would fail on.
        RefusedFile{"payAsText", "REGEDIT4\n\n" PELLOWAY_KEY "\"Pay1\"=\"5\"\n", 4,
                    "the game could not read this value at its start (\"Invalid data type for 'Pay1'\")"},
        RefusedFile{"payDeleted", "REGEDIT4\n\n" PELLOWAY_KEY "\"Score1\"=\"Changed {{1}}\"\n\"Pay2\"=-\n", 5,
                    "(\"Failed to get data for 'Pay2'\")"},
        RefusedFile{"payOfFiveBytes", "REGEDIT4\n\n" PELLOWAY_KEY "\"Pay3\"=hex(4):01,00,00,00,00\n", 4,
                    "(\"Failed to get data for 'Pay3'\")"},
        RefusedFile{"scoreDeleted", "REGEDIT4\n\n" PELLOWAY_KEY "\"Score2\"=-\n", 4,
                    "(\"'' is not a valid integer value\")"},
        RefusedFile{"scoreAsDwordOtherCase", "REGEDIT4\n\n" PELLOWAY_KEY "\"score3\"=dword:00000001\n", 4,
                    "(\"Invalid data type for 'Score3'\")"},
        RefusedFile{"scoreWithoutDollars", "REGEDIT4\n\n" PELLOWAY_KEY "\"Score4\"=\"Bob 500\"\n", 4,
                    "(\"'' is not a valid integer value\")"},
        RefusedFile{"lastOfTwoLinesCounts", "REGEDIT4\n\n" PELLOWAY_KEY "\"Pay5\"=dword:00000009\n\"PAY5\"=hex:09\n", 5,
                    "Invalid data type for 'Pay5'"},
        // Version 5 text that the store could not keep as it is.
        RefusedFile{"loneSurrogateNames",
                    {},
                    5,
                    "the value name holds a lone surrogate",
                    u"Windows Registry Editor Version 5.00\r\n\r\n"
                    u"[HKEY_USERS\\.Default\\Software\\Ombrel\\Pelloway]\r\n"
                    u"\"Score1\"=\"Changed {{1}}\"\r\n\"\xd800\"=dword:00000001\r\n\"\xd801\"=dword:00000002\r\n"},
        RefusedFile{"escapesThatReadBackAsUtf8",
                    {},
                    4,
                    "would read back as other characters",
                    u"Windows Registry Editor Version 5.00\r\n\r\n"
                    u"[HKEY_USERS\\.Default\\Software\\Ombrel\\Pelloway]\r\n"
                    u"\"Note\"=\"\xdcc3\xdca9\"\r\n"}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });
#undef PELLOWAY_KEY

// The steps build on each other: the first two runs need a folder without a store, and the later
// ones need the plain text file that is then put in its place.
TEST_F(RegistryToolTest, failuresExitNonZeroWithAMessage)
{
    const ToolRun noFile =
        RunTool({QStringLiteral("--database"), Path(), QStringLiteral("import"), Path(QStringLiteral("missing.reg"))});
    EXPECT_EQ(noFile.exitCode, 1);
    EXPECT_TRUE(noFile.err.contains(QStringLiteral("cannot read"))) << noFile.err.toStdString();

    const ToolRun noStore = RunTool({QStringLiteral("--database"), Path(), QStringLiteral("export")});
    EXPECT_EQ(noStore.exitCode, 1);
    EXPECT_TRUE(noStore.err.contains(QStringLiteral("there is no store"))) << noStore.err.toStdString();
    // Holds for both runs above: neither the failed import nor the export may leave a new store
    // behind.
    EXPECT_FALSE(QFileInfo::exists(Path()));

    WriteBytes(Path(), "plain text, not a store\n");
    // The file to import is a good one, so the import can fail only because of the store.
    const QString file = WritePayFile(QStringLiteral("good.reg"));
    for (const QString& command : {QStringLiteral("export"), QStringLiteral("import")}) {
        const ToolRun run = RunCommandOnStore(Path(), command, file);
        EXPECT_EQ(run.exitCode, 1) << command.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("cannot be read (file is not a database)")))
            << run.err.toStdString();
    }
    // Neither command may replace or repair a file that is not a store.
    EXPECT_EQ(ReadBytes(Path()), QByteArray("plain text, not a store\n"));

    // A command the tool does not know gives 2, which sets wrong usage apart from the 1 of work
    // that failed.
    EXPECT_EQ(RunTool({QStringLiteral("frobnicate")}).exitCode, 2);
    const ToolRun help = RunTool({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* word : {"export", "import", "--unicode", "--database", "XDG_CONFIG_HOME", "FILE:LINE"})
        EXPECT_TRUE(help.out.contains(QString::fromUtf8(word))) << word;
}

// An export whose output is the store itself, by its own name or another
// path to it, through a link, by a second name of the same file or as the
// standard output, is refused before anything is written.
TEST_F(RegistryToolTest, exportRefusesAnOutputThatIsTheStoreItself)
{
    // Gives the store a known value, which is read back at the end to show that the store still
    // works.
    OpenApplicationKey(Path())->WriteInteger(QStringLiteral("Pay1"), 7);
    const QByteArray before = ReadBytes(Path());
    ASSERT_EQ(::symlink(QFile::encodeName(Path()).constData(), QFile::encodeName(Path("link.reg")).constData()), 0);
    // A hard link has no target to follow, so comparing resolved paths would not reveal that this
    // is the same file.
    ASSERT_EQ(::link(QFile::encodeName(Path()).constData(), QFile::encodeName(Path("second.reg")).constData()), 0);
    // The system resolves "sub/.." only if sub exists, which is why the folder is made before this
    // path is used.
    const QString byOtherPath = dir_.path() + QStringLiteral("/./sub/../registry.db");
    ASSERT_TRUE(QDir().mkpath(Path("sub")));
    for (const QString& output : {Path(), byOtherPath, Path("link.reg"), Path("second.reg")}) {
        SCOPED_TRACE(output.toStdString());
        const ToolRun run = RunTool({QStringLiteral("--database"), Path(), QStringLiteral("export"), output});
        EXPECT_EQ(run.exitCode, 1);
        // The message names the output as it was given, not the store's path it resolves to.
        EXPECT_EQ(run.err, QStringLiteral("pelloway-registry: %1 is the store itself; the export would replace the "
                                          "stored values with their text, so nothing was written\n")
                               .arg(output));
        EXPECT_EQ(ReadBytes(Path()), before);
    }
    // Started directly because standard output must go to the store. Append matters: QProcess
    // truncates the output file by default, which would empty the store before the tool could
    // refuse.
    QProcess appending;
    appending.setStandardOutputFile(Path(), QIODevice::Append);
    appending.start(QStringLiteral(REGISTRY_TOOL), {QStringLiteral("--database"), Path(), QStringLiteral("export")});
    ASSERT_TRUE(appending.waitForFinished(60000));
    EXPECT_EQ(appending.exitCode(), 1);
    EXPECT_TRUE(appending.readAllStandardError().contains("the standard output is the store itself"));
    EXPECT_EQ(ReadBytes(Path()), before);
    EXPECT_EQ(OpenApplicationKey(Path())->ReadInteger(QStringLiteral("Pay1")), 7);
}

// A link at the store that leads nowhere or round in a loop: export and
// import each say in one line that the store cannot be opened, exit 1, and
// leave the link as it is.
TEST_F(RegistryToolTest, aLinkThatLeadsNowhereIsAStoreThatCannotBeOpened)
{
    const QString file = WritePayFile(QStringLiteral("pay.reg"));
    const std::pair<const char*, const char*> links[] = {{"nowhere.db", "No such file or directory"},
                                                         {"loop.db", "Too many levels of symbolic links"}};
    for (const auto& [target, reason] : links) {
        SCOPED_TRACE(target);
        const QString link = Path(QString::fromUtf8(target));
        // The target is relative to the link's own folder, so loop.db points to itself, while
        // nowhere.db points to a file that is not there. The string_view makes the comparison one
        // of text, not of pointers.
        ASSERT_EQ(::symlink(target == std::string_view("loop.db") ? "loop.db" : "missing.db",
                            QFile::encodeName(link).constData()),
                  0);
        for (const QString& command : {QStringLiteral("export"), QStringLiteral("import")}) {
            const ToolRun run = RunCommandOnStore(link, command, file);
            EXPECT_EQ(run.exitCode, 1) << command.toStdString() << ": " << run.err.toStdString();
            // Passing both values to one arg() call fills them in a single pass, so a percent sign
            // in the path is not taken for a place marker.
            EXPECT_EQ(run.err, QStringLiteral("pelloway-registry: The score file %1 cannot be opened (a link that "
                                              "leads nowhere: %2); nothing will be saved.\n")
                                   .arg(link, QString::fromUtf8(reason)));
        }
        // isSymLink() looks at the link itself; exists() would follow it and report false even
        // with the link in place.
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        // Opening the store in a way that creates it would follow the link and make this file.
        EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("missing.db"))));
    }
}

// An export onto a disk that fills up: the earlier backup stays as it was,
// no half-written file is left, and the tool says why with status 1; the
// same through the standard output. Needs a small tmpfs, so root.
TEST_F(RegistryToolTest, anExportThatDoesNotFitLeavesTheOldFileAsItWas)
{
    const QString disk = Path(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    hardening::SmallDisk small(disk, 64);
    if (!small.Mounted()) GTEST_SKIP() << "no small disk to fill: " << small.Problem().toStdString();
    // The store lies outside the small disk, so reading it is not affected when that disk is full.
    store::ScoreStore(*NewRegistry()).CreateApplicationKeyWithDefaults(); // an export of a few hundred bytes
    const QString backup = disk + QStringLiteral("/backup.reg");
    // Has to be written before the disk is filled, as there would be no room for it afterwards.
    WriteBytes(backup, "REGEDIT4\n\n; the earlier backup\n");
    ASSERT_TRUE(small.Fill(0));

    const ToolRun run = RunTool({QStringLiteral("--database"), Path(), QStringLiteral("export"), backup});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, QStringLiteral("pelloway-registry: cannot write %1: No space left on device (while writing); "
                                      "it is left as it was\n")
                           .arg(backup));
    EXPECT_EQ(ReadBytes(backup), QByteArray("REGEDIT4\n\n; the earlier backup\n"));
    // Hidden files are listed too, so a temporary file whose name starts with a dot would be
    // noticed.
    EXPECT_EQ(QDir(disk).entryList(QDir::Files | QDir::Hidden), QStringList({"backup.reg", "filler"}));

    // Here QProcess opens the output file itself, so the tool meets the full disk only when it
    // writes to its standard output.
    QProcess toOutput;
    toOutput.setStandardOutputFile(disk + QStringLiteral("/out.reg"));
    toOutput.start(QStringLiteral(REGISTRY_TOOL), {QStringLiteral("--database"), Path(), QStringLiteral("export")});
    ASSERT_TRUE(toOutput.waitForFinished(60000));
    EXPECT_EQ(toOutput.exitCode(), 1);
    EXPECT_TRUE(toOutput.readAllStandardError().contains("cannot write to standard output"));

    // The same export now succeeds, which shows that the lack of space was what stopped it. The
    // default Pay9 is 200, written as c8.
    small.Empty();
    ASSERT_EQ(RunTool({QStringLiteral("--database"), Path(), QStringLiteral("export"), backup}).exitCode, 0);
    EXPECT_TRUE(ReadBytes(backup).contains("\"Pay9\"=dword:000000c8"));
}

// A FIFO at the store is refused at once by export and import, as the game
// refuses it, and left as it is.
TEST_F(RegistryToolTest, aFifoAtTheStoreIsRefusedAtOnce)
{
    // Opening a FIFO for reading normally waits until a writer appears, and this test has none, so
    // a tool that simply opened the store would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path()).constData(), 0600), 0);
    const QString file = WritePayFile(QStringLiteral("pay.reg"));
    for (const QString& command : {QStringLiteral("export"), QStringLiteral("import")}) {
        const ToolRun run = RunCommandOnStore(Path(), command, file);
        EXPECT_EQ(run.exitCode, 1) << command.toStdString();
        EXPECT_EQ(run.err, QStringLiteral("pelloway-registry: The score file %1 cannot be opened (it is a FIFO, not a "
                                          "file); nothing will be saved.\n")
                               .arg(Path()));
    }
    EXPECT_TRUE(QFileInfo::exists(Path()));
    // Together with the line above: something is still there, and it has not been replaced by a
    // regular file.
    EXPECT_FALSE(QFileInfo(Path()).isFile());
}

// After a save that was cut short, export shows the values as the game will
// load them: the save's journal is rolled back, and the store is left as it
// was before that save, byte for byte. An export into that journal would
// lose what puts the store back, and is refused.
TEST_F(RegistryToolTest, exportAfterASaveCutShortShowsTheLastCommittedValues)
{
    store::ScoreStore(*NewRegistry()).CreateApplicationKeyWithDefaults();
    const QByteArray committed = ReadBytes(Path());
    QProcess save;
    save.start(QStringLiteral(STRESS_HELPER), {QStringLiteral("cut-short"), Path()});
    ASSERT_TRUE(save.waitForFinished(60000));
    ASSERT_EQ(save.readAllStandardOutput(), QByteArray("cut\n")) << save.readAllStandardError().toStdString();
    ASSERT_TRUE(QFileInfo::exists(Path(QStringLiteral("registry.db-journal"))));
    ASSERT_NE(ReadBytes(Path()), committed) << "the save wrote nothing to the store before it was cut short";

    // The journal as the output is refused untouched, by its name, or by its
    // header when the store is not the one named.
    const QString journal = Path(QStringLiteral("registry.db-journal"));
    const QByteArray hot = ReadBytes(journal);
    const QString other = Path(QStringLiteral("other.db"));
    store::ScoreStore(*NewRegistry(other)).CreateApplicationKeyWithDefaults();
    for (const auto& [database, is] :
         {std::pair{Path(), "the rollback journal of the store"}, std::pair{other, "an SQLite rollback journal"}}) {
        const ToolRun refused = RunTool({QStringLiteral("--database"), database, QStringLiteral("export"), journal});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.err.startsWith(QStringLiteral("pelloway-registry: %1 is %2; ").arg(journal, is)))
            << refused.err.toStdString();
        EXPECT_EQ(ReadBytes(journal), hot);
    }
    ASSERT_TRUE(QFile::remove(other));

    const ToolRun run = RunTool({QStringLiteral("--database"), Path(), QStringLiteral("export")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("\"Pay1\"=dword:00000001\n"))) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("Filler"))) << run.out.toStdString();
    EXPECT_EQ(ReadBytes(Path()), committed);
    EXPECT_EQ(registry_test::FolderListing(dir_.path()), QStringList{QStringLiteral("registry.db")});
}

// Without --database, the game's store: under an absolute XDG_CONFIG_HOME,
// otherwise under $HOME/.config, as its --help says.
TEST_F(RegistryToolTest, usesTheGamesStoreWithoutDatabaseOption)
{
    const QString file = WritePayFile(QStringLiteral("pay.reg"));
    struct Case {
        const char* label;
        std::optional<QString> config; // XDG_CONFIG_HOME; nullopt: unset
        QString store;
    };
    const QString home = Path(QStringLiteral("home"));
    const Case cases[] = {
        {"absolute", Path(QStringLiteral("config")), Path(QStringLiteral("config/pelloway/registry.db"))},
        {"unset", std::nullopt, home + QStringLiteral("/.config/pelloway/registry.db")},
        {"empty", QString(), home + QStringLiteral("/.config/pelloway/registry.db")},
        {"relative", QStringLiteral("config"), home + QStringLiteral("/.config/pelloway/registry.db")},
    };
    ASSERT_TRUE(QDir().mkpath(home));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(c.store);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
        if (c.config) environment.insert(QStringLiteral("XDG_CONFIG_HOME"), *c.config);
        const ToolRun run = RunTool({QStringLiteral("import"), file}, environment);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(c.store)) << run.out.toStdString();
        EXPECT_EQ(OpenApplicationKey(c.store)->ReadInteger(QStringLiteral("Pay1")), 2);
    }
}

// Options are read as the game and pelloway-odds read theirs: with one dash
// or two, a value after "=" or as the next word, before or after the
// command, and "--" ends them.
TEST_F(RegistryToolTest, readsItsCommandLineAsTheOtherProgramsDo)
{
    OpenApplicationKey(Path())->WriteInteger(QStringLiteral("Pay1"), 7);
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* says; // on standard output for status 0, else on standard error
    };
    const QString database = QStringLiteral("--database=") + Path();
    const Case cases[] = {
        {{database, QStringLiteral("export")}, 0, "\"Pay1\"=dword:00000007"},
        {{QStringLiteral("export"), QStringLiteral("--database"), Path()}, 0, "\"Pay1\"=dword:00000007"},
        {{QStringLiteral("-database"), Path(), QStringLiteral("export"), QStringLiteral("-")}, 0, "REGEDIT4"},
        {{QStringLiteral("-h")}, 0, "pelloway-registry --help"},
        {{database, QStringLiteral("import"), QStringLiteral("--"), QStringLiteral("--force")},
         1,
         "pelloway-registry: cannot read --force: "},
        {{QStringLiteral("--database")}, 2, "pelloway-registry: missing value after '--database' (see --help)\n"},
        {{QStringLiteral("-frob"), QStringLiteral("export")},
         2,
         "pelloway-registry: unknown option -frob (see --help)\n"},
        {{QStringLiteral("--unicode=yes"), QStringLiteral("export")},
         2,
         "pelloway-registry: unexpected value after '--unicode' (see --help)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const ToolRun run = RunTool(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        const QString& text = c.exitCode == 0 ? run.out : run.err;
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
    }
}

} // namespace
