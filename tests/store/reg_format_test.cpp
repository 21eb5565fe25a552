// The .reg text format: byte-keeping text conversions, the parser's
// acceptance of the registry editor's own files, and line wrapping.
#include "tools/registry/reg_format.h"
#include "tools/registry/reg_text.h"

#include <QRandomGenerator>
#include <QStringList>

#include <array>

#include <gtest/gtest.h>

namespace {

// Feeds hand-made bytes and texts to the regfile conversions, to Parse and to Write, and compares
// what comes out with literal expectations. The RegTextTest cases check the conversions by
// themselves; the later ones build a whole .reg file, parse it and look at the sections and
// records, or at the line number and message of the error. Parse returns either a Document or a
// ParseError, so tests that expect success unwrap it with Parsed, and tests that expect failure
// take the error out themselves. Version 5 input goes through Utf16File, which puts the FF FE byte
// order mark before the UTF-16LE text.
QByteArray Utf16File(const QString& text)
{
    return QByteArray("\xff\xfe") + regfile::ToUtf16Le(text);
}

// Unwraps a successful parse. On an error it records a failure and hands back an empty Document,
// and the test goes on running, so callers must ASSERT the section count before they index into
// it.
regfile::Document Parsed(const std::variant<regfile::Document, regfile::ParseError>& result)
{
    if (const auto* error = std::get_if<regfile::ParseError>(&result)) {
        // ADD_FAILURE rather than FAIL, because googletest's fatal macros return without a value
        // and this function has to return a Document.
        ADD_FAILURE() << "line " << error->line << ": " << error->message.toStdString();
        return {};
    }
    return std::get<regfile::Document>(result);
}

// Bytes that do not fit UTF-8 become escape units, U+DC00 plus the byte, and encoding turns those
// units back into the same bytes.
TEST(RegTextTest, bytesThatAreNotUtf8SurviveTheTripThroughUtf16)
{
    // The explicit length 3 keeps the zero byte of "a\0b"; without it QByteArray would stop at
    // that zero.
    const QList<QByteArray> cases = {
        QByteArray("plain"),
        QByteArray("Zo\xc3\xab \xe2\x82\xac \xf0\x9f\x82\xa1"), // two, three and four byte forms
        QByteArray("\x80\xbf\xff\xfe"),                         // lone continuation and never-used bytes
        QByteArray("\xc0\xaf\xe0\x80\xaf"),                     // overlong forms
        QByteArray("\xed\xa0\x80\xed\xbf\xbf"),                 // encoded surrogates
        QByteArray("\xf4\x90\x80\x80"),                         // above U+10FFFF
        QByteArray("\xe2\x82"),                                 // cut short at the end
        QByteArray("\xf0\x9f\x82\xa1\xed\xb2\x80"),             // a pair next to an escaped surrogate form
        QByteArray("a\0b", 3),
        QByteArray("\xed\xa0\x80\xed\xb0\x80"),     // a pair in two three-byte forms
        QByteArray("\xed\xa0\x80\xed\xa0\x80\xff"), // high ones before an escaped byte
        QByteArray("\xed\xa0\x80\xed\xa0\x80x"),    // high ones before a character
        QByteArray("\xed\xbf\xbf\xed\xa0\x80"),     // a low one, then a high one
    };
    for (const QByteArray& bytes : cases) {
        const QString text = regfile::DecodeUtf8Escaped(bytes);
        EXPECT_EQ(regfile::EncodeUtf8Escaped(text), bytes) << bytes.toHex().toStdString();
        EXPECT_EQ(regfile::FromUtf16Le(regfile::ToUtf16Le(text)), text);
    }
    EXPECT_EQ(regfile::DecodeUtf8Escaped("\xff"), QString(QChar(char16_t(0xdcff))));
    EXPECT_EQ(regfile::DecodeUtf8Escaped("Zo\xc3\xab"), QStringLiteral("Zoë"));
    // ED A0 80 spells the high surrogate D800, and standing alone it decodes to that one unit, not
    // to three escapes.
    EXPECT_EQ(regfile::DecodeUtf8Escaped("\xed\xa0\x80"), QString(QChar(char16_t(0xd800))));
    // Decoding both forms plainly would put D800 next to DC00, a real pair that encodes as the
    // four bytes F0 90 80 80. So the first form is escaped byte by byte as DCED DCA0 DC80, and the
    // second can stay DC00.
    EXPECT_EQ(regfile::DecodeUtf8Escaped("\xed\xa0\x80\xed\xb0\x80"), QString::fromUtf16(u"\xdced\xdca0\xdc80\xdc00"));

    // Uniform bytes, and bytes that often form surrogates' three-byte forms.
    QRandomGenerator generator(7);
    // ED with A0 or AF starts a high surrogate's form, with B0 or BF a low one's. ED B2 80 spells
    // DC80, a unit that also stands for the byte 80. The literal is split before "a" because a hex
    // escape would otherwise take that letter as another digit.
    const QByteArray surrogateBytes("\xed\xa0\xaf\xb0\xb2\xbf\x80\xbf"
                                    "a\xc3\xf0\x9f");
    for (int round = 0; round < 4000; ++round) {
        // bounded(12) excludes 12, so lengths run from 0 to 11 and the empty array is tried too.
        // Odd rounds draw uniform bytes, even rounds draw from surrogateBytes.
        QByteArray bytes(qsizetype(generator.bounded(12)), '\0');
        for (char& byte : bytes)
            byte = round % 2 ? char(generator.bounded(256)) : surrogateBytes[generator.bounded(surrogateBytes.size())];
        EXPECT_EQ(regfile::EncodeUtf8Escaped(regfile::DecodeUtf8Escaped(bytes)), bytes) << bytes.toHex().toStdString();
    }
}

// Texts from a version 5 file: kept when their bytes read back to them.
TEST(RegTextTest, textWithLoneSurrogatesIsStorableWhenItsBytesReadBack)
{
    struct Case {
        const char16_t* text;
        bool storable;
    };
    // A text fails when its escape units spell valid UTF-8 together: DCC3 DCA9 encodes to C3 A9,
    // which decodes to one "é". In the last case D800 DCED is a real pair and encodes to F0 90 83
    // AD, so only DCA0 is left as an escape and the text comes back whole.
    for (const Case& c :
         {Case{u"plain", true}, Case{u"\xd83d\xde00 pair", true}, Case{u"\xd800", true}, Case{u"a\xdbffz", true},
          Case{u"\xdc00", true}, Case{u"\xdfff\xd800", true}, Case{u"\xd800\xd800", true}, Case{u"\xdcff", true},
          Case{u"\xdc80\xdc80", true}, Case{u"\xdcc3\xdca9", false}, // the bytes of "é"
          Case{u"\xdced\xdca0\xdc80", false},                        // the bytes of U+D800's three-byte form
          Case{u"\xd800\xdced\xdca0", true}}) {                      // a pair, then an escape unit
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(regfile::ToUtf16Le(text).toHex().toStdString());
        EXPECT_EQ(regfile::IsStorableText(text), c.storable);
        // Ties IsStorableText to the round trip it predicts, so a change to either conversion that
        // the predicate does not follow shows up here.
        EXPECT_EQ(regfile::DecodeUtf8Escaped(regfile::EncodeUtf8Escaped(text)) == text, c.storable);
    }
}

TEST(RegTextTest, windows1252IsReadAsWindowsReadsIt)
{
    QByteArray everyHighByte;
    // The counter is an int because an 8-bit one could not pass 0xff to end the loop.
    for (int byte = 0x80; byte <= 0xff; ++byte)
        everyHighByte += char(byte);
    const QString text = regfile::FromWindows1252(everyHighByte);
    // Bytes 80 to FF are 128 characters, one for each byte, so index i below stands for byte 0x80
    // + i: 0x13 is byte 93.
    ASSERT_EQ(text.size(), 128);
    EXPECT_EQ(text[0], QChar(0x20ac));    // 80 euro sign
    EXPECT_EQ(text[1], QChar(0x0081));    // 81 unassigned: the C1 control
    EXPECT_EQ(text[0x13], QChar(0x201c)); // 93 left double quotation mark
    EXPECT_EQ(text[0x1f], QChar(0x0178)); // 9F Y with diaeresis
    EXPECT_EQ(text[0x20], QChar(0x00a0)); // A0 .. FF as Latin-1
    EXPECT_EQ(text[0x69], QChar(0x00e9));
    EXPECT_EQ(regfile::FromWindows1252("plain"), QStringLiteral("plain"));
}

TEST(RegFormatTest, readsAFileAsTheWindowsEditorWritesIt)
{
    const QString text =
        QStringLiteral("Windows Registry Editor Version 5.00\r\n"
                       "\r\n"
                       "; saved by hand\r\n"
                       "[HKEY_USERS\\.Default\\Software\\Ombrel\\Pelloway]\r\n"
                       "\"Score1\"=\"Zoë {{250}}\"\r\n"
                       "@=dword:0000000a\r\n"
                       "\"Path\"=hex(2):25,00,55,00,53,00,45,00,52,00,50,00,52,00,4f,00,46,00,49,00,\\\r\n"
                       "  4c,00,45,00,25,00,00,00\r\n"
                       "\r\n");
    const regfile::Document document = Parsed(regfile::Parse(Utf16File(text)));
    EXPECT_EQ(document.format, regfile::Format::Version5);
    ASSERT_EQ(document.sections.size(), 1);
    const auto& records = document.sections[0].records;
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0].value.name, QStringLiteral("Score1"));
    // The text is 12 bytes in UTF-8, with two for "ë"; length 13 takes in the literal's own ending
    // zero, which the parser adds to quoted text.
    EXPECT_EQ(records[0].value.data, QByteArray("Zo\xc3\xab {{250}}", 13));
    EXPECT_EQ(records[1].value.name, QString());
    // A dword is kept as four little-endian bytes, so 0000000a becomes 0a 00 00 00.
    EXPECT_EQ(records[1].value.data, QByteArray("\x0a\0\0\0", 4));
    EXPECT_EQ(records[2].value.type, 2u);
    // The 28 bytes of UTF-16 in the file become 13 characters of UTF-8 and an ending zero, 14
    // bytes.
    EXPECT_EQ(records[2].value.data, QByteArray("%USERPROFILE%", 14));
    EXPECT_EQ(records[2].line, 7);
}

TEST(RegFormatTest, regedit4HexTextIsKeptAsBytesAndLfOrBomAreAccepted)
{
    const QByteArray file = "\xef\xbb\xbfREGEDIT4\n\n[HKEY_USERS\\X]\n\"A\"=hex(2):41,42,00\n\"B\"=-\n";
    const regfile::Document document = Parsed(regfile::Parse(file));
    EXPECT_EQ(document.format, regfile::Format::Regedit4);
    ASSERT_EQ(document.sections.size(), 1);
    ASSERT_EQ(document.sections[0].records.size(), 2);
    // In a REGEDIT4 file hex(2) data is already 8-bit text, so 41,42,00 stays as it is, where
    // version 5 data would be converted from UTF-16.
    EXPECT_EQ(document.sections[0].records[0].value.data, QByteArray("AB", 3));
    EXPECT_TRUE(document.sections[0].records[1].remove);
}

TEST(RegFormatTest, anAnsiRegedit4FileIsReadAsWindows1252AndUtf8StaysUtf8)
{
    struct Case {
        const char* label;
        const char* file;
        regfile::Encoding encoding;
        const char* path; // UTF-8 from here on
        const char* name;
        QByteArray data;
    };
    // One byte that is not UTF-8 makes the whole file Windows-1252, even when it sits in a
    // comment, as in ansiHexKeepsBytes. Names and quoted text are then converted, but the hex byte
    // e9 stays e9.
    const std::array cases = {
        Case{"ansi", "REGEDIT4\r\n\r\n[HKEY_USERS\\Caf\xe9]\r\n\"Na\xefve\"=\"\x80 \x93q\x94 \x81\"\r\n",
             regfile::Encoding::Windows1252, "HKEY_USERS\\Caf\xc3\xa9", "Na\xc3\xafve",
             QByteArray("\xe2\x82\xac \xe2\x80\x9cq\xe2\x80\x9d \xc2\x81", 15)},
        Case{"ansiHexKeepsBytes", "REGEDIT4\n[HKEY_USERS\\X]\n; caf\xe9\n\"A\"=hex(1):e9,00\n",
             regfile::Encoding::Windows1252, "HKEY_USERS\\X", "A", QByteArray("\xe9", 2)},
        Case{"utf8", "REGEDIT4\n[HKEY_USERS\\Caf\xc3\xa9]\n\"Na\xc3\xafve\"=\"\xe2\x82\xac\"\n",
             regfile::Encoding::Utf8, "HKEY_USERS\\Caf\xc3\xa9", "Na\xc3\xafve", QByteArray("\xe2\x82\xac", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const regfile::Document document = Parsed(regfile::Parse(QByteArray(c.file)));
        EXPECT_EQ(document.encoding, c.encoding);
        ASSERT_EQ(document.sections.size(), 1);
        EXPECT_EQ(document.sections[0].path, QString::fromUtf8(c.path));
        ASSERT_EQ(document.sections[0].records.size(), 1);
        EXPECT_EQ(document.sections[0].records[0].value.name, QString::fromUtf8(c.name));
        EXPECT_EQ(document.sections[0].records[0].value.data.toHex(), c.data.toHex());
    }
}

TEST(RegFormatTest, manyLinesAndALongLineKeepTheirNumbers)
{
    for (const auto format : {regfile::Format::Regedit4, regfile::Format::Version5}) {
        const bool wide = format == regfile::Format::Version5;
        const QString text = QLatin1String(wide ? regfile::kVersion5Header : regfile::kRegedit4Header) +
                             QStringLiteral("\r\n").repeated(100000) + QStringLiteral("[HKEY_USERS\\X]\n\"A\"=hex:") +
                             QStringLiteral("5a,").repeated(100000) + QStringLiteral("\\\n  5a\n\"B\"=\"b\" c\n");
        const QByteArray bytes = wide ? Utf16File(text) : text.toUtf8();
        const auto result = regfile::Parse(bytes);
        const auto* error = std::get_if<regfile::ParseError>(&result);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->line, 100004);
        EXPECT_EQ(error->message, QStringLiteral("unexpected text \"c\""));
    }
}

struct BadFile {
    const char* label;
    const char* text; // REGEDIT4 files unless they say otherwise
    // Counted from 1. For a value that continues over several lines it is the line of the bad
    // byte, so badHexByte expects 4 although its value starts on 3.
    int line;
    const char* message;
};

// Googletest finds this by argument lookup, so it must stay in BadFile's namespace; without it a
// failure would print the struct's raw bytes.
void PrintTo(const BadFile& c, std::ostream* out)
{
    *out << c.label;
}

class RegFormatErrorTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(RegFormatErrorTest, namesTheLine)
{
    const BadFile& c = GetParam();
    const auto result = regfile::Parse(QByteArray(c.text));
    const auto* error = std::get_if<regfile::ParseError>(&result);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->line, c.line);
    // Only a part of the message has to match, so a case can leave out the rest of the wording.
    EXPECT_TRUE(error->message.contains(QString::fromUtf8(c.message))) << error->message.toStdString();
}

// The labels become test names, so they must be unique and hold just letters, digits or
// underscores. The two "not valid UTF-8" cases show that a byte order mark or a version 5 header
// rules out the Windows-1252 reading that a plain REGEDIT4 file gets.
INSTANTIATE_TEST_SUITE_P(
    Files, RegFormatErrorTest,
    ::testing::Values(
        BadFile{"noHeader", "[HKEY_USERS\\X]\n", 1, "the first line is not"},
        BadFile{"valueBeforeKey", "REGEDIT4\n\n\"A\"=\"b\"\n", 3, "before any [key]"},
        BadFile{"unclosedKey", "REGEDIT4\n[HKEY_USERS\\X\n", 2, "no closing \"]\""},
        BadFile{"unknownRoot", "REGEDIT4\n[HKEY_NOWHERE\\X]\n", 2, "unknown root key"},
        BadFile{"emptyKeyName", "REGEDIT4\n[HKEY_USERS\\\\X]\n", 2, "empty key name"},
        BadFile{"unclosedName", "REGEDIT4\n[HKEY_USERS\\X]\n\"A=b\n", 3, "the value name has no closing quote"},
        BadFile{"unclosedText", "REGEDIT4\n[HKEY_USERS\\X]\n\"A\"=\"b\n", 3, "the text has no closing quote"},
        BadFile{"noEquals", "REGEDIT4\n[HKEY_USERS\\X]\n\"A\" \"b\"\n", 3, "expected \"=\""},
        BadFile{"unknownEscape", "REGEDIT4\n[HKEY_USERS\\X]\n\"A\"=\"a\\nb\"\n", 3, "unknown escape"},
        BadFile{"textAfterValue", "REGEDIT4\n[HKEY_USERS\\X]\n\"A\"=\"b\" c\n", 3, "unexpected text"},
        BadFile{"longDword", "REGEDIT4\n[HKEY_USERS\\X]\n\"A\"=dword:123456789\n", 3, "1 to 8 hex digits"},
        BadFile{"badHexByte", "REGEDIT4\n[HKEY_USERS\\X]\n\"A\"=hex:00,\\\n  01,0g\n", 4, "bad hex byte \"0g\""},
        BadFile{"hexPastEnd", "REGEDIT4\n[HKEY_USERS\\X]\n\"A\"=hex:00,\\\n", 3, "past the end"},
        BadFile{"badType", "REGEDIT4\n[HKEY_USERS\\X]\n\"A\"=hex(z):00\n", 3, "hex(N) needs"},
        BadFile{"unknownKind", "REGEDIT4\n[HKEY_USERS\\X]\n\"A\"=qword:1\n", 3, "unknown kind of value"},
        BadFile{"strayLine", "REGEDIT4\n[HKEY_USERS\\X]\nPay1=1\n", 3, "not a [key] line"},
        BadFile{"markedUtf8NotUtf8", "\xef\xbb\xbfREGEDIT4\n[HKEY_USERS\\X]\n\"A\"=\"\xff\"\n", 3, "not valid UTF-8"},
        BadFile{"version5NotUtf8", "Windows Registry Editor Version 5.00\n[HKEY_USERS\\X]\n\"A\"=\"\xff\"\n", 3,
                "not valid UTF-8"},
        BadFile{"crOnly", "REGEDIT4\r\r[HKEY_USERS\\X]\r\"A\"=\"b\"\r", 1, "the lines end in a CR alone"},
        BadFile{"longUnexpectedText",
                "REGEDIT4\n[HKEY_USERS\\X]\n\"A\"=\"b\" "
                "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789"
                "xyz\n",
                3,
                "unexpected text "
                "\"0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789"
                "...\""},
        BadFile{"controlInUnknownRoot", "REGEDIT4\n[HKEY_\x01\tX]\n", 2, "unknown root key \"HKEY_\\x01\\x09X\""}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

// Three bytes, 41,00,42, end in half a UTF-16 unit, so the data cannot be converted to text.
TEST(RegFormatTest, oddUtf16TextDataIsRefused)
{
    const QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_USERS\\X]\r\n"
                                        "\"A\"=hex(1):41,00,42\r\n");
    const auto result = regfile::Parse(Utf16File(text));
    const auto* error = std::get_if<regfile::ParseError>(&result);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->line, 4);
}

TEST(RegFormatTest, hexDataWrapsWithinEightyColumnsAndReadsBack)
{
    const QByteArray data(200, '\x5a');
    for (const auto format : {regfile::Format::Regedit4, regfile::Format::Version5}) {
        // Neither value ends in a zero, and both must read back exactly as given, with none added.
        const auto written = regfile::Write(format, QStringLiteral("HKEY_USERS\\X"),
                                            {{QStringLiteral("Blob"), 3, data}, {QStringLiteral("Text"), 7, data}});
        ASSERT_TRUE(written.error.isEmpty());
        // mid(2) drops the byte order mark, which would otherwise count as a character of the
        // first line.
        const QString text = format == regfile::Format::Version5 ? regfile::FromUtf16Le(written.bytes.mid(2))
                                                                 : QString::fromUtf8(written.bytes);
        const QStringList lines = text.split(QLatin1Char('\n'));
        ASSERT_GT(lines.size(), 10);
        // Index 3 follows the header, a blank line and the key. The name and "hex:" take 11
        // columns and 22 bytes take 66, which with the backslash makes 78; a 23rd byte would make
        // 81. Splitting at LF leaves the CR on version 5 lines.
        EXPECT_EQ(lines[3],
                  QStringLiteral("\"Blob\"=hex:5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,"
                                 "5a,\\") +
                      (format == regfile::Format::Version5 ? QStringLiteral("\r") : QString()));
        for (QString line : lines) {
            line.remove(QLatin1Char('\r'));
            EXPECT_LE(line.size(), 80) << line.toStdString();
            // A break has to come after a comma, so that no byte is split between two lines.
            if (line.endsWith(QLatin1Char('\\'))) {
                EXPECT_TRUE(line.endsWith(QLatin1String(",\\")));
            }
        }
        const regfile::Document document = Parsed(regfile::Parse(written.bytes));
        ASSERT_EQ(document.sections.size(), 1);
        ASSERT_EQ(document.sections[0].records.size(), 2);
        EXPECT_EQ(document.sections[0].records[0].value.data, data);
        EXPECT_EQ(document.sections[0].records[1].value.data, data);
    }
}

TEST(RegFormatTest, valueNameWithALineBreakCannotBeWritten)
{
    const auto written = regfile::Write(regfile::Format::Regedit4, QStringLiteral("HKEY_USERS\\X"),
                                        {{QStringLiteral("two\nlines"), 1, QByteArray("x", 2)}});
    // A refused name yields no bytes at all, so a caller cannot save half a file.
    EXPECT_TRUE(written.bytes.isEmpty());
    EXPECT_TRUE(written.error.contains(QStringLiteral("line break")));
}

} // namespace
