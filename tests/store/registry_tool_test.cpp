// pelloway-registry, run as a process on real store files.
#include "tests/store/registry_tool_support.h"

#include "store/score_store.h"
#include "tools/registry/reg_text.h"

#include <QFileInfo>

using registry_test::ReadBytes;
using registry_test::RegistryToolTest;
using registry_test::RunTool;
using registry_test::ToolRun;
using registry_test::WriteBytes;

namespace {

// One value of every kind the round trip must keep byte for byte.
QList<TRegistry::Value> EveryKindOfValue()
{
    QByteArray everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte += char(i);
    return {
        {QStringLiteral("Score1"), REG_SZ, QByteArray("Empty {{100}}", 14)},
        {QStringLiteral("NoNul"), REG_SZ, QByteArray("abc")},
        {QStringLiteral("InnerNul"), REG_SZ, QByteArray("ab\0cd", 6)},
        {QStringLiteral("NotUtf8"), REG_SZ, QByteArray("\xff\xfe\x80x\xc3", 6)},
        {QStringLiteral("Quotes"), REG_SZ, QByteArray("say \"hi\" \\ there", 17)},
        {QStringLiteral("NonAscii"), REG_SZ, QByteArray("Zo\xc3\xab \xe2\x82\xac \xf0\x9f\x82\xa1", 14)},
        {QStringLiteral("LeadingBom"), REG_SZ, QByteArray("\xef\xbb\xbfhi", 6)},
        {QStringLiteral("TwoLines"), REG_SZ, QByteArray("a\r\nb", 5)},
        {QStringLiteral("EmptyText"), REG_SZ, {}},
        {QStringLiteral("Expand"), REG_EXPAND_SZ, QByteArray("%HOME%\\x", 9)},
        {QStringLiteral("ExpandNotUtf8"), REG_EXPAND_SZ, QByteArray("\xc3\0", 2)},
        {QStringLiteral("Pay1"), REG_DWORD, QByteArray("\x01\0\0\0", 4)},
        {QStringLiteral("ThreeBytes"), REG_DWORD, QByteArray("\x01\x02\x03")},
        {QStringLiteral("FiveBytes"), REG_DWORD, QByteArray("\x01\x02\x03\x04\x05")},
        {QStringLiteral("Binary"), REG_BINARY, everyByte},
        {QStringLiteral("EmptyBinary"), REG_BINARY, {}},
        {QStringLiteral("Multi"), REG_MULTI_SZ, QByteArray("a\0b\xc3\xa9\0", 7)},
        {QStringLiteral("OddMulti"), REG_MULTI_SZ, QByteArray("abc")},
        {QStringLiteral("None"), REG_NONE, QByteArray("\x01\x02")},
        {QStringLiteral("Large"), 0x12345678u, QByteArray("xyz")},
        {QString(), REG_SZ, QByteArray("def", 4)},
        {QStringLiteral("we\"ird\\näme"), REG_DWORD, QByteArray("\xff\xff\xff\xff", 4)},
    };
}

TEST_F(RegistryToolTest, exportThenImportKeepsEveryValueByteForByte)
{
    const QList<TRegistry::Value> values = EveryKindOfValue();
    Fill(Path(QStringLiteral("a.db")), values);
    for (const bool unicode : {false, true}) {
        SCOPED_TRACE(unicode ? "unicode" : "regedit4");
        const QString file = Path(unicode ? QStringLiteral("u.reg") : QStringLiteral("r.reg"));
        const QString copy = Path(unicode ? QStringLiteral("u.db") : QStringLiteral("r.db"));
        OpenApplicationKey(copy); // an empty key, so that no defaults are written
        QStringList exportArguments = {QStringLiteral("--database"), Path(QStringLiteral("a.db")),
                                       QStringLiteral("export"), file};
        if (unicode) exportArguments.append(QStringLiteral("--unicode"));
        const ToolRun exported = RunTool(exportArguments);
        ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();

        const ToolRun imported = RunTool({QStringLiteral("--database"), copy, QStringLiteral("import"), file});
        ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
        ExpectSameValues(ValuesOf(copy), values);

        exportArguments[1] = copy;
        exportArguments[3] = file + QStringLiteral(".again");
        ASSERT_EQ(RunTool(exportArguments).exitCode, 0);
        EXPECT_EQ(ReadBytes(file + QStringLiteral(".again")), ReadBytes(file));
    }
}

TEST_F(RegistryToolTest, exportWritesTheRegistryEditorsLines)
{
    Fill(Path(), EveryKindOfValue());
    const ToolRun regedit4 = RunTool({QStringLiteral("--database"), Path(), QStringLiteral("export")});
    ASSERT_EQ(regedit4.exitCode, 0) << regedit4.err.toStdString();
    const QStringList lines = regedit4.out.split(QLatin1Char('\n'));
    ASSERT_GT(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("REGEDIT4"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], QStringLiteral("[HKEY_USERS\\.Default\\Software\\Ombrel\\Pelloway]"));
    for (const char* expected :
         {"\"Score1\"=\"Empty {{100}}\"", "\"NoNul\"=hex(1):61,62,63", "\"Quotes\"=\"say \\\"hi\\\" \\\\ there\"",
          "\"NonAscii\"=\"Zoë € 🂡\"", "\"EmptyText\"=hex(1):", "\"Expand\"=hex(2):25,48,4f,4d,45,25,5c,78,00",
          "\"Pay1\"=dword:00000001", "\"ThreeBytes\"=hex(4):01,02,03", "\"EmptyBinary\"=hex:", "\"None\"=hex(0):01,02",
          "\"Large\"=hex(12345678):78,79,7a", "@=\"def\"", "\"we\\\"ird\\\\näme\"=dword:ffffffff",
          "  15,16,17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28,29,2a,2b,2c,2d,\\"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(expected))) << expected << "\n" << regedit4.out.toStdString();

    const QString file = Path(QStringLiteral("u.reg"));
    ASSERT_EQ(
        RunTool({QStringLiteral("--database"), Path(), QStringLiteral("export"), QStringLiteral("--unicode"), file})
            .exitCode,
        0);
    const QByteArray bytes = ReadBytes(file);
    ASSERT_TRUE(bytes.startsWith("\xff\xfe"));
    const QString text = regfile::FromUtf16Le(bytes.mid(2));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_USERS\\")));
    EXPECT_EQ(text.count(QLatin1Char('\n')), text.count(QStringLiteral("\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n\"Expand\"=hex(2):25,00,48,00,4f,00,4d,00,45,00,25,00,5c,00,78,00,00,"
                                             "00\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n\"ExpandNotUtf8\"=hex(2):c3,dc,00,00\r\n"))); // U+DCC3
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n\"NonAscii\"=\"Zoë € 🂡\"\r\n")));
}

TEST_F(RegistryToolTest, importsAFileWrittenByTheWindowsEditor)
{
    {
        const auto registry = NewRegistry();
        store::ScoreStore(*registry).CreateApplicationKeyWithDefaults();
        registry->WriteString(QStringLiteral("Old"), QStringLiteral("gone soon"));
    }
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
    WriteBytes(file, QByteArray("\xff\xfe") + regfile::ToUtf16Le(text));
    const ToolRun run = RunTool({QStringLiteral("--database"), Path(), QStringLiteral("import"), file});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const auto registry = OpenApplicationKey(Path());
    store::ScoreStore scores(*registry);
    EXPECT_EQ(scores.ReadScore(1), QStringLiteral("Zoë {{250}}"));
    EXPECT_FALSE(registry->ValueExists(QStringLiteral("Old")));
    EXPECT_EQ(scores.ReadPay(9), 300);
    const auto folder = registry->ReadValue(QStringLiteral("folder"));
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(folder->type, std::uint32_t(REG_EXPAND_SZ));
    EXPECT_EQ(folder->data, QByteArray("%USERPROFILE%\\\xc3\x89", 17));
}

struct RefusedFile {
    const char* label;
    const char* text; // the file's bytes, or nullptr for `wide`
    int line;
    const char* message;
    const char16_t* wide = nullptr; // a version 5 file's text, written as UTF-16LE
};

void PrintTo(const RefusedFile& c, std::ostream* out)
{
    *out << c.label;
}

class RefusedImportTest : public RegistryToolTest, public ::testing::WithParamInterface<RefusedFile> {};

TEST_P(RefusedImportTest, namesTheLineAndChangesNothing)
{
    const RefusedFile& c = GetParam();
    {
        const auto registry = NewRegistry();
        store::ScoreStore(*registry).CreateApplicationKeyWithDefaults();
    }
    const QList<TRegistry::Value> before = ValuesOf(Path());
    const QByteArray storeBefore = ReadBytes(Path());
    const QString file = Path(QStringLiteral("bad.reg"));
    WriteBytes(file,
               c.wide ? QByteArray("\xff\xfe") + regfile::ToUtf16Le(QString::fromUtf16(c.wide)) : QByteArray(c.text));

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
        RefusedFile{"loneSurrogateNames", nullptr, 5, "the value name holds a lone surrogate",
                    u"Windows Registry Editor Version 5.00\r\n\r\n"
                    u"[HKEY_USERS\\.Default\\Software\\Ombrel\\Pelloway]\r\n"
                    u"\"Score1\"=\"Changed {{1}}\"\r\n\"\xd800\"=dword:00000001\r\n\"\xd801\"=dword:00000002\r\n"},
        RefusedFile{"escapesThatReadBackAsUtf8", nullptr, 4, "would read back as other characters",
                    u"Windows Registry Editor Version 5.00\r\n\r\n"
                    u"[HKEY_USERS\\.Default\\Software\\Ombrel\\Pelloway]\r\n"
                    u"\"Note\"=\"\xdcc3\xdca9\"\r\n"}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });
#undef PELLOWAY_KEY

TEST_F(RegistryToolTest, failuresExitNonZeroWithAMessage)
{
    const ToolRun noFile =
        RunTool({QStringLiteral("--database"), Path(), QStringLiteral("import"), Path(QStringLiteral("missing.reg"))});
    EXPECT_EQ(noFile.exitCode, 1);
    EXPECT_TRUE(noFile.err.contains(QStringLiteral("cannot read"))) << noFile.err.toStdString();

    const ToolRun noStore = RunTool({QStringLiteral("--database"), Path(), QStringLiteral("export")});
    EXPECT_EQ(noStore.exitCode, 1);
    EXPECT_TRUE(noStore.err.contains(QStringLiteral("there is no store"))) << noStore.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path()));

    WriteBytes(Path(), "plain text, not a store\n");
    const QString file = Path(QStringLiteral("good.reg"));
    WriteBytes(file, "REGEDIT4\n\n[HKEY_USERS\\.Default\\Software\\Ombrel\\Pelloway]\n\"Pay1\"=dword:00000002\n");
    for (const QString& command : {QStringLiteral("export"), QStringLiteral("import")}) {
        QStringList arguments = {QStringLiteral("--database"), Path(), command};
        if (command == QLatin1String("import")) arguments.append(file);
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.exitCode, 1) << command.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("cannot be read (file is not a database)")))
            << run.err.toStdString();
    }
    EXPECT_EQ(ReadBytes(Path()), QByteArray("plain text, not a store\n"));

    EXPECT_EQ(RunTool({QStringLiteral("frobnicate")}).exitCode, 2);
    const ToolRun help = RunTool({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* word : {"export", "import", "--unicode", "--database", "XDG_CONFIG_HOME", "FILE:LINE"})
        EXPECT_TRUE(help.out.contains(QString::fromUtf8(word))) << word;
}

TEST_F(RegistryToolTest, usesTheGamesStoreWithoutDatabaseOption)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Path(QStringLiteral("config")));
    const QString file = Path(QStringLiteral("pay.reg"));
    WriteBytes(file, "REGEDIT4\n\n[HKEY_USERS\\.Default\\Software\\Ombrel\\Pelloway]\n\"Pay1\"=dword:00000002\n");
    const ToolRun run = RunTool({QStringLiteral("import"), file}, environment);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const auto registry = OpenApplicationKey(Path(QStringLiteral("config/pelloway/registry.db")));
    EXPECT_EQ(registry->ReadInteger(QStringLiteral("Pay1")), 2);
}

} // namespace
