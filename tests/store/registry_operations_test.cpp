// The registry's operations, each against a real database file.
#include "tests/store/registry_test_support.h"

#include <QDir>
#include <QFileInfo>

#include <climits>

using registry_test::ScopedEnvironment;
using registry_test::TempStoreTest;
using registry_test::ThrownMessage;

namespace {

// Keeps the low byte of each value, so 0xfe gives the byte fe. Zeros in the list are kept, where a
// QByteArray made from a plain literal would end at the first one.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int value : values)
        bytes += char(value);
    return bytes;
}

// A registry with the key "Software\Test" open under HKEY_USERS.
class RegistryTest : public TempStoreTest {
protected:
    // The base class's setup has to come first, before a registry is made. A failed ASSERT in
    // SetUp makes GoogleTest skip the test body, so the tests can rely on the open key.
    void SetUp() override
    {
        TempStoreTest::SetUp();
        registry_ = NewRegistry();
        ASSERT_TRUE(registry_->OpenKey(QStringLiteral("Software\\Test"), true));
    }

    // Held by pointer so that a test can drop it with reset(), which closes the store, and open
    // the file again with a new registry.
    std::unique_ptr<store::TRegistry> registry_;
};

// For both variables std::nullopt means not set at all, while "" means set but empty. They are
// different inputs, though both must lead to the same path.
struct PathCase {
    const char* label;
    std::optional<const char*> home;   // "@" stands for an existing folder
    std::optional<const char*> config; // XDG_CONFIG_HOME, "@" likewise
    const char* expected;              // below "@"; "" for no store at all
};

class RegistryPathTest : public TempStoreTest, public ::testing::WithParamInterface<PathCase> {};

// XDG base-directory rules: only an absolute XDG_CONFIG_HOME counts, then a
// home that is an existing folder; without either there is no store.
TEST_P(RegistryPathTest, defaultPathFollowsTheXdgRules)
{
    const PathCase& c = GetParam();
    const QString existing = dir_.path();
    // Leaves nullopt as it is and otherwise puts the real folder in place of "@", as that folder
    // is not known when the cases are listed: "@/cfg/" becomes the test folder plus "/cfg/".
    auto value = [&](std::optional<const char*> v) -> std::optional<QByteArray> {
        if (!v) return std::nullopt;
        return QString::fromUtf8(*v).replace(QLatin1Char('@'), existing).toUtf8();
    };
    const ScopedEnvironment home("HOME", value(c.home));
    const ScopedEnvironment xdg("XDG_CONFIG_HOME", value(c.config));
    const QString expected = QString::fromUtf8(c.expected);
    EXPECT_EQ(store::TRegistry::DefaultDatabasePath(), expected.isEmpty() ? QString() : existing + expected);
}

// The configuration folder counts although "@/elsewhere/config" does not exist, while a home that
// does not exist gives no store. The trailing slash of "@/cfg/" is not doubled in the result. A
// relative XDG_CONFIG_HOME falls back to the home folder, and with no usable home the path stays
// empty.
INSTANTIATE_TEST_SUITE_P(
    Environments, RegistryPathTest,
    ::testing::Values(PathCase{"absoluteConfig", "@", "@/elsewhere/config", "/elsewhere/config/pelloway/registry.db"},
                      PathCase{"absoluteConfigWithoutHome", std::nullopt, "@/cfg/", "/cfg/pelloway/registry.db"},
                      PathCase{"emptyConfig", "@", "", "/.config/pelloway/registry.db"},
                      PathCase{"unsetConfig", "@", std::nullopt, "/.config/pelloway/registry.db"},
                      PathCase{"relativeConfigIsIgnored", "@", "rel/config", "/.config/pelloway/registry.db"},
                      PathCase{"nothingSet", std::nullopt, std::nullopt, ""},
                      PathCase{"emptyHome", "", std::nullopt, ""}, PathCase{"relativeHome", "home/player", "", ""},
                      PathCase{"homeThatIsNotThere", "@/gone", std::nullopt, ""},
                      PathCase{"relativeConfigWithoutHome", std::nullopt, "config", ""}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST_F(TempStoreTest, folderAndFileAreMadeAtFirstUseNotByTheConstructor)
{
    const ScopedEnvironment xdg("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")).toUtf8());
    store::TRegistry registry;
    const QString path = dir_.filePath(QStringLiteral("config/pelloway/registry.db"));
    EXPECT_EQ(registry.DatabasePath(), path);
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("config"))));

    registry.SetRootKey(store::HKEY_USERS);
    // Asking what is wrong opens nothing.
    EXPECT_EQ(registry.StoreProblem(), QString());
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("config"))));
    EXPECT_FALSE(registry.OpenKey(QStringLiteral("Software"), false));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(registry.StoreProblem(), QString());
    // Both folders made are the owner's alone.
    for (const char* folder : {"config", "config/pelloway"})
        EXPECT_EQ(QFileInfo(dir_.filePath(QString::fromLatin1(folder))).permissions() &
                      (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                       QFile::ExeOther),
                  QFile::Permissions())
            << folder;
}

struct OpenCase {
    const char* path;
    bool canCreate;
    bool opened;
    const char* currentPath; // afterwards; when not opened, the key open before stays
};

void PrintTo(const OpenCase& c, std::ostream* out)
{
    *out << '"' << c.path << '"' << (c.canCreate ? " with create" : " without create");
}

class OpenKeyTest : public RegistryTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenKeyTest, opensOrLeavesTheCurrentKey)
{
    const OpenCase& c = GetParam();
    // Builds a deeper tree first and then goes back to Software\Test, so that each case starts
    // from a key other than the one it opens and a failed open has something to leave in place.
    ASSERT_TRUE(registry_->OpenKey(QStringLiteral("Software\\Ombrel\\Pelloway"), true));
    ASSERT_TRUE(registry_->OpenKey(QStringLiteral("Software\\Test"), false));

    EXPECT_EQ(registry_->OpenKey(QString::fromUtf8(c.path), c.canCreate), c.opened);
    EXPECT_TRUE(registry_->HasCurrentKey());
    // The path is the stored one: "SOFTWARE\ombrel\PELLOWAY" opens the key but reports
    // "Software\Ombrel\Pelloway". When nothing was opened, the path must still be Software\Test.
    EXPECT_EQ(registry_->CurrentPath(), QString::fromUtf8(c.opened ? c.currentPath : "Software\\Test"));
}

// One leading backslash before a name is accepted, but an empty part in the middle is refused with
// or without create, and so is an empty path. Creating "software\OMBREL\Extra" reuses the two
// existing keys with their spelling and adds just "Extra".
INSTANTIATE_TEST_SUITE_P(
    Paths, OpenKeyTest,
    ::testing::Values(OpenCase{"Software\\Ombrel\\Pelloway", false, true, "Software\\Ombrel\\Pelloway"},
                      OpenCase{"\\Software\\Ombrel", false, true, "Software\\Ombrel"},
                      OpenCase{"SOFTWARE\\ombrel\\PELLOWAY", false, true, "Software\\Ombrel\\Pelloway"},
                      OpenCase{"Software\\Missing", false, false, ""},
                      OpenCase{"Software\\Missing\\Deeper", false, false, ""}, OpenCase{"", false, false, ""},
                      OpenCase{"\\", false, false, ""}, OpenCase{"Software\\\\Ombrel", false, false, ""},
                      OpenCase{"Software\\", false, false, ""},
                      OpenCase{"Software\\New\\Deeper", true, true, "Software\\New\\Deeper"},
                      OpenCase{"software\\OMBREL\\Extra", true, true, "Software\\Ombrel\\Extra"},
                      OpenCase{"", true, false, ""}, OpenCase{"Software\\\\Empty", true, false, ""}),
    // "open_Software_Ombrel" or "create_...": each backslash becomes "_".
    [](const ::testing::TestParamInfo<OpenCase>& testInfo) {
        // GoogleTest needs unique names of letters, digits and underscores. The prefix keeps the
        // same path with and without create apart, such as the empty path, which gives
        // "open_Empty" and "create_Empty".
        std::string name = testInfo.param.canCreate ? "create_" : "open_";
        const std::string path = testInfo.param.path;
        for (const char ch : path)
            name += ch == '\\' ? '_' : ch;
        return path.empty() ? name + "Empty" : name;
    });

TEST_F(RegistryTest, createdKeysCanBeOpenedLaterWithoutCreate)
{
    ASSERT_TRUE(registry_->OpenKey(QStringLiteral("A\\B\\C"), true));
    registry_->CloseKey();
    EXPECT_TRUE(registry_->OpenKey(QStringLiteral("A"), false));
    // Paths start at the root key, not at the current key: with A open, "A\B" still finds the key
    // below the root.
    EXPECT_TRUE(registry_->OpenKey(QStringLiteral("A\\B"), false));
    EXPECT_TRUE(registry_->OpenKey(QStringLiteral("a\\b\\c"), false));
}

TEST_F(RegistryTest, withoutACurrentKeyEveryAccessFails)
{
    registry_->WriteString(QStringLiteral("Score1"), QStringLiteral("kept"));
    registry_->CloseKey();
    EXPECT_FALSE(registry_->HasCurrentKey());
    EXPECT_EQ(registry_->CurrentPath(), QString());
    const QString name = QStringLiteral("Score1");
    // Without an open key nothing falls back to a default. ReadString throws here, though for a
    // missing value in an open key it returns an empty text, and even ValueExists throws instead
    // of answering false.
    EXPECT_EQ(ThrownMessage([&] { registry_->WriteString(name, QStringLiteral("x")); }),
              QStringLiteral("Failed to set data for 'Score1'"));
    EXPECT_EQ(ThrownMessage([&] { registry_->WriteInteger(name, 1); }),
              QStringLiteral("Failed to set data for 'Score1'"));
    EXPECT_EQ(ThrownMessage([&] { registry_->WriteValue(name, store::REG_BINARY, "x"); }),
              QStringLiteral("Failed to set data for 'Score1'"));
    EXPECT_EQ(ThrownMessage([&] { registry_->ReadString(name); }), QStringLiteral("Failed to get data for 'Score1'"));
    EXPECT_EQ(ThrownMessage([&] { registry_->ReadInteger(name); }), QStringLiteral("Failed to get data for 'Score1'"));
    EXPECT_EQ(ThrownMessage([&] { registry_->ReadValue(name); }), QStringLiteral("Failed to get data for 'Score1'"));
    EXPECT_EQ(ThrownMessage([&] { registry_->ValueExists(name); }), QStringLiteral("Failed to get data for 'Score1'"));
    EXPECT_EQ(ThrownMessage([&] { registry_->DeleteValue(name); }), QStringLiteral("Failed to delete 'Score1'"));
    // The quotes are empty because the message names the key and none is open.
    EXPECT_EQ(ThrownMessage([&] { registry_->Values(); }), QStringLiteral("Failed to get the values of ''"));

    ASSERT_TRUE(registry_->OpenKey(QStringLiteral("Software\\Test"), false));
    EXPECT_EQ(registry_->ReadString(name), QStringLiteral("kept"));
}

TEST_F(RegistryTest, writesStoreTheDocumentedBytes)
{
    registry_->WriteString(QStringLiteral("Score1"), QStringLiteral("Empty {{100}}"));
    registry_->WriteString(QStringLiteral("Name"), QStringLiteral("Zoë €"));
    registry_->WriteString(QStringLiteral("Blank"), QString());
    registry_->WriteInteger(QStringLiteral("Pay1"), 1);
    registry_->WriteInteger(QStringLiteral("Minus"), -2);

    const auto expect = [&](const char* name, std::uint32_t type, const QByteArray& data) {
        const auto value = registry_->ReadValue(QString::fromUtf8(name));
        ASSERT_TRUE(value.has_value()) << name;
        EXPECT_EQ(value->type, type) << name;
        EXPECT_EQ(value->data, data) << name;
    };
    // Text is stored as UTF-8 with a closing NUL: 13 characters and one NUL make 14 bytes.
    expect("Score1", store::REG_SZ, QByteArray("Empty {{100}}", 14));
    // Z, o, two bytes for ë, a space, three for € and the NUL make 9.
    expect("Name", store::REG_SZ, QByteArray("Zo\xc3\xab \xe2\x82\xac", 9));
    expect("Blank", store::REG_SZ, QByteArray(1, '\0'));
    expect("Pay1", store::REG_DWORD, Bytes({1, 0, 0, 0}));
    // Little-endian two's complement: -2 is fffffffe, and its lowest byte comes first.
    expect("Minus", store::REG_DWORD, Bytes({0xfe, 0xff, 0xff, 0xff}));
}

struct ReadCase {
    const char* label;
    bool present;
    std::uint32_t type;
    QByteArray data;
    const char* text;    // ReadString's result, when it does not throw
    const char* failure; // ReadString's message, or nullptr
};

void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.label;
}

class ReadStringTest : public RegistryTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadStringTest, readsTextOrFails)
{
    const ReadCase& c = GetParam();
    const QString name = QStringLiteral("Value");
    if (c.present) registry_->WriteValue(name, c.type, c.data);
    if (c.failure) {
        EXPECT_EQ(ThrownMessage([&] { registry_->ReadString(name); }), QString::fromUtf8(c.failure));
    } else {
        EXPECT_EQ(registry_->ReadString(name).toUtf8(), QByteArray(c.text)); // fromUtf8 would drop a U+FEFF
    }
}

// A missing value reads as empty text. The type matters just when there is data: an empty
// REG_BINARY or REG_DWORD reads as "", while the same types with bytes are refused. Text ends at
// the first NUL, so "ab", NUL, "cd" gives "ab", and the closing NUL may be absent. REG_EXPAND_SZ
// text comes back with %HOME% as written.
INSTANTIATE_TEST_SUITE_P(
    Values, ReadStringTest,
    ::testing::Values(
        ReadCase{"missing", false, store::REG_SZ, {}, "", nullptr},
        ReadCase{"text", true, store::REG_SZ, QByteArray("abc", 4), "abc", nullptr},
        ReadCase{"noNul", true, store::REG_SZ, QByteArray("abc"), "abc", nullptr},
        ReadCase{"innerNul", true, store::REG_SZ, QByteArray("ab\0cd", 6), "ab", nullptr},
        ReadCase{"leadingByteOrderMark", true, store::REG_SZ, QByteArray("\xef\xbb\xbfx", 5), "\xef\xbb\xbfx", nullptr},
        ReadCase{"emptyText", true, store::REG_SZ, {}, "", nullptr},
        ReadCase{"utf8", true, store::REG_SZ, QByteArray("Zo\xc3\xab", 5), "Zoë", nullptr},
        ReadCase{"expandNotExpanded", true, store::REG_EXPAND_SZ, QByteArray("%HOME%\\x", 9), "%HOME%\\x", nullptr},
        ReadCase{"emptyBinary", true, store::REG_BINARY, {}, "", nullptr},
        ReadCase{"emptyDword", true, store::REG_DWORD, {}, "", nullptr},
        ReadCase{"dword", true, store::REG_DWORD, QByteArray(4, '\1'), nullptr, "Invalid data type for 'Value'"},
        ReadCase{"binary", true, store::REG_BINARY, QByteArray("a"), nullptr, "Invalid data type for 'Value'"},
        ReadCase{"multi", true, store::REG_MULTI_SZ, QByteArray("a\0b\0", 5), nullptr,
                 "Invalid data type for 'Value'"}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

struct IntegerCase {
    const char* label;
    bool present;
    std::uint32_t type;
    QByteArray data;
    std::int32_t number;
    const char* failure;
};

void PrintTo(const IntegerCase& c, std::ostream* out)
{
    *out << c.label;
}

class ReadIntegerTest : public RegistryTest, public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(ReadIntegerTest, readsANumberOrFails)
{
    const IntegerCase& c = GetParam();
    const QString name = QStringLiteral("Value");
    if (c.present) registry_->WriteValue(name, c.type, c.data);
    if (c.failure) {
        EXPECT_EQ(ThrownMessage([&] { registry_->ReadInteger(name); }), QString::fromUtf8(c.failure));
    } else {
        EXPECT_EQ(registry_->ReadInteger(name), c.number);
    }
}

// The size is checked before the type: six bytes of text fail with "Failed to get data", while two
// bytes of text fit into four and so fail on the type. Fewer than four bytes are filled up with
// zeros, so 01 02 83 is 0x00830201 and stays positive, and no bytes at all give 0. A missing value
// throws, unlike in ReadString.
INSTANTIATE_TEST_SUITE_P(
    Values, ReadIntegerTest,
    ::testing::Values(
        IntegerCase{"one", true, store::REG_DWORD, Bytes({1, 0, 0, 0}), 1, nullptr},
        IntegerCase{"minusOne", true, store::REG_DWORD, Bytes({0xff, 0xff, 0xff, 0xff}), -1, nullptr},
        IntegerCase{"lowest", true, store::REG_DWORD, Bytes({0, 0, 0, 0x80}), INT_MIN, nullptr},
        IntegerCase{"threeBytesZeroExtended", true, store::REG_DWORD, Bytes({1, 2, 0x83}), 0x830201, nullptr},
        IntegerCase{"noBytes", true, store::REG_DWORD, {}, 0, nullptr},
        IntegerCase{"missing", false, store::REG_DWORD, {}, 0, "Failed to get data for 'Value'"},
        IntegerCase{"fiveBytes", true, store::REG_DWORD, Bytes({1, 0, 0, 0, 0}), 0, "Failed to get data for 'Value'"},
        IntegerCase{"shortText", true, store::REG_SZ, QByteArray("1", 2), 0, "Invalid data type for 'Value'"},
        IntegerCase{"longText", true, store::REG_SZ, QByteArray("12345", 6), 0, "Failed to get data for 'Value'"},
        IntegerCase{"binary", true, store::REG_BINARY, Bytes({1, 0, 0, 0}), 0, "Invalid data type for 'Value'"}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST_F(RegistryTest, valueNamesIgnoreCaseAndKeepTheirFirstSpelling)
{
    registry_->WriteString(QStringLiteral("Score1"), QStringLiteral("first"));
    // Replaces the value of Score1 but keeps the first spelling of its name, so that two values
    // remain at the end and not three.
    registry_->WriteString(QStringLiteral("SCORE1"), QStringLiteral("second"));
    registry_->WriteString(QStringLiteral("Ärger"), QStringLiteral("umlaut"));
    EXPECT_EQ(registry_->ReadString(QStringLiteral("score1")), QStringLiteral("second"));
    // Ignoring case has to cover letters outside ASCII too: Ä and ä are the same name.
    EXPECT_EQ(registry_->ReadString(QStringLiteral("äRGER")), QStringLiteral("umlaut"));
    EXPECT_TRUE(registry_->ValueExists(QStringLiteral("sCoRe1")));
    const QList<store::TRegistry::Value> values = registry_->Values();
    ASSERT_EQ(values.size(), 2);
    EXPECT_EQ(values[0].name, QStringLiteral("Score1"));
}

TEST_F(RegistryTest, valuesComeInFirstWrittenOrder)
{
    for (const char* name : {"b", "a", "c"})
        registry_->WriteInteger(QString::fromUtf8(name), 1);
    registry_->WriteInteger(QStringLiteral("a"), 2); // replacing keeps the place
    // The order goes from b, a, c to a, c with this call. DeleteValue tells whether a value was
    // there, so the second call, which finds none, returns false.
    EXPECT_TRUE(registry_->DeleteValue(QStringLiteral("B")));
    EXPECT_FALSE(registry_->DeleteValue(QStringLiteral("b")));
    registry_->WriteInteger(QStringLiteral("b"), 3); // written anew: last
    QStringList names;
    for (const store::TRegistry::Value& value : registry_->Values())
        names.append(value.name);
    EXPECT_EQ(names, (QStringList{"a", "c", "b"}));
    EXPECT_EQ(registry_->ReadInteger(QStringLiteral("a")), 2);
}

TEST_F(RegistryTest, everyTypeCodeAndItsRawDataSurviveReopening)
{
    // The first entry has an empty name, which is the key's default value. The last type code has
    // its highest bit set and would read as -1 in a signed 32-bit number, so the code has to stay
    // unsigned on its way into the store and back.
    const QList<store::TRegistry::Value> written = {
        {QString(), store::REG_SZ, QByteArray("default", 8)},
        {QStringLiteral("none"), store::REG_NONE, {}},
        {QStringLiteral("binary"), store::REG_BINARY, QByteArray("\0\1\2\xff", 4)},
        {QStringLiteral("big"), store::REG_DWORD_BIG_ENDIAN, Bytes({0, 0, 0, 1})},
        {QStringLiteral("multi"), store::REG_MULTI_SZ, QByteArray("a\0b\0\0", 5)},
        {QStringLiteral("qword"), store::REG_QWORD, QByteArray(8, '\x7f')},
        {QStringLiteral("odd"), 0x12345678u, QByteArray("\x80\x81", 2)},
        {QStringLiteral("highest"), 0xffffffffu, QByteArray("x")},
    };
    for (const store::TRegistry::Value& value : written)
        registry_->WriteValue(value.name, value.type, value.data);
    // Closes the store, so the values below come from the file and not from anything this registry
    // held in memory.
    registry_.reset();

    const auto reopened = NewRegistry();
    ASSERT_TRUE(reopened->OpenKey(QStringLiteral("Software\\Test"), false));
    const QList<store::TRegistry::Value> read = reopened->Values();
    ASSERT_EQ(read.size(), written.size());
    for (qsizetype i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].name, written[i].name);
        EXPECT_EQ(read[i].type, written[i].type) << read[i].name.toStdString();
        EXPECT_EQ(read[i].data, written[i].data) << read[i].name.toStdString();
    }
}

TEST_F(RegistryTest, rootKeysHoldSeparateTrees)
{
    registry_->WriteInteger(QStringLiteral("Pay1"), 7);
    // Changing the root closes the current key, since a key belongs to one root; the caller has to
    // open it again after switching back.
    registry_->SetRootKey(store::HKEY_CURRENT_USER);
    EXPECT_FALSE(registry_->HasCurrentKey());
    EXPECT_FALSE(registry_->OpenKey(QStringLiteral("Software\\Test"), false));
    registry_->SetRootKey(store::HKEY_USERS);
    ASSERT_TRUE(registry_->OpenKey(QStringLiteral("Software\\Test"), false));
    EXPECT_EQ(registry_->ReadInteger(QStringLiteral("Pay1")), 7);
}

TEST_F(RegistryTest, transactionStoresAllOrNothing)
{
    {
        store::TRegistry::Transaction transaction(*registry_);
        registry_->WriteInteger(QStringLiteral("Pay1"), 1);
        registry_->WriteInteger(QStringLiteral("Pay2"), 2);
        transaction.Commit();
    }
    {
        store::TRegistry::Transaction transaction(*registry_);
        registry_->WriteInteger(QStringLiteral("Pay1"), 100);
        registry_->WriteInteger(QStringLiteral("Pay3"), 3);
        EXPECT_EQ(registry_->ReadInteger(QStringLiteral("Pay1")), 100); // seen inside
    } // not committed
    const auto other = NewRegistry();
    ASSERT_TRUE(other->OpenKey(QStringLiteral("Software\\Test"), false));
    EXPECT_EQ(other->ReadInteger(QStringLiteral("Pay1")), 1);
    EXPECT_EQ(other->ReadInteger(QStringLiteral("Pay2")), 2);
    EXPECT_FALSE(other->ValueExists(QStringLiteral("Pay3")));
}

TEST_F(RegistryTest, keyMadeInARolledBackTransactionIsClosed)
{
    {
        store::TRegistry::Transaction transaction(*registry_);
        ASSERT_TRUE(registry_->OpenKey(QStringLiteral("Software\\Fleeting"), true));
        registry_->WriteInteger(QStringLiteral("Pay1"), 1);
    }
    // Keeping it open would leave the registry pointing at a key that no longer exists.
    // Software\Test was stored before the change and can be opened as before.
    EXPECT_FALSE(registry_->HasCurrentKey());
    EXPECT_FALSE(registry_->OpenKey(QStringLiteral("Software\\Fleeting"), false));
    EXPECT_TRUE(registry_->OpenKey(QStringLiteral("Software\\Test"), false));
}

TEST_F(RegistryTest, aNestedChangeIsPartOfTheOuterOne)
{
    // This change starts before the inner ones and stays open until its own Commit, which decides
    // for everything written in between.
    store::TRegistry::Transaction outer(*registry_);
    {
        // Committing the inner change stores nothing yet.
        store::TRegistry::Transaction inner(*registry_, store::TRegistry::Transaction::Start::AtFirstWrite);
        registry_->WriteInteger(QStringLiteral("Pay1"), 7);
        inner.Commit();
    }
    registry_->WriteInteger(QStringLiteral("Pay2"), 8);
    {
        store::TRegistry::Transaction rolledBack(*registry_);
        registry_->WriteInteger(QStringLiteral("Pay3"), 9);
    }
    outer.Commit();
    EXPECT_EQ(registry_->ReadInteger(QStringLiteral("Pay1")), 7);
    EXPECT_EQ(registry_->ReadInteger(QStringLiteral("Pay2")), 8);
    // An inner change left without a commit does not undo the outer one's
    // writes on its own: the outer change decides.
    EXPECT_EQ(registry_->ReadInteger(QStringLiteral("Pay3")), 9);
    // The change is over after the first Commit, so a second one throws instead of passing
    // silently.
    EXPECT_EQ(ThrownMessage([&] { outer.Commit(); }),
              QStringLiteral("Failed to commit the transaction on '%1'").arg(Path()));
}

} // namespace
