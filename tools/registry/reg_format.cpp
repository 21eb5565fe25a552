#include "tools/registry/reg_format.h"

#include "tools/registry/reg_text.h"

#include <QStringList>

#include <array>
#include <utility>

namespace regfile {
namespace {

// A CR is not blank here, so trimming the first line does not hide one from the test in Read for
// files with CR line ends.
bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The result points into the caller's characters and is valid only as long as they are. Text of
// nothing but blanks gives an empty view, as the first loop stops at the end.
QStringView TrimBlank(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

QString TrimBlank(const QString& text)
{
    return TrimBlank(QStringView(text)).toString();
}

// These are the types whose hex data is UTF-16 in a version 5 file. ParseValue and Write both ask
// here, so that what one converts the other converts back.
bool IsStringType(std::uint32_t type)
{
    return type == 1 || type == 2 || type == 7; // REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ
}

// Hex digits only, 1 to maxDigits of them, into `value`.
bool ParseHexNumber(QStringView digits, int maxDigits, std::uint32_t& value)
{
    // The callers allow at most 8 digits, which fill the 32 bits exactly; more would push the
    // first ones out of the shift below.
    if (digits.isEmpty() || digits.size() > maxDigits) return false;
    value = 0;
    for (const QChar c : digits) {
        const int digit = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
        if (digit < 0) return false;
        value = (value << 4) | std::uint32_t(digit);
    }
    return true;
}

// Serves one Read. The parsing methods return false once error_ is set, and Run then returns that
// error, so each caller only has to pass the false on.
class Parser {
public:
    Parser(LineReader& lines, Format format, Handler& handler) : lines_(lines), format_(format), handler_(handler) {}
    // Reads the lines after the header.
    std::optional<ParseError> Run();

private:
    bool Fail(int line, const QString& message)
    {
        error_ = ParseError{line, message};
        return false;
    }
    // Brings a handler's answer into the same true or false as Fail. The handler's error keeps the
    // line it names, which may be an earlier one than the line being read.
    bool Pass(std::optional<ParseError> error)
    {
        if (error) error_ = *error;
        return !error;
    }
    bool ParseSection(int line, const QString& text);
    bool ParseValue(const QString& text);
    bool ReadQuoted(int line, const QString& text, qsizetype& pos, QString& out, const QString& unclosed);
    bool ExpectEnd(int line, const QString& text, qsizetype pos);
    bool ParseHex(QStringView segment, QByteArray& out);
    bool StoreText(int line, const QString& text, QByteArray& out);

    // Shared with Read, which has already taken the header line, and advanced by ParseHex too, so
    // Run goes on after the last continuation line.
    LineReader& lines_;
    Format format_;
    Handler& handler_;
    // Set by the first good key line and never cleared. It guarantees that a handler has had a
    // section before its first record.
    bool inSection_ = false;
    ParseError error_;
};

std::optional<ParseError> Parser::Run()
{
    QString raw;
    while (lines_.Next(raw)) {
        const int line = lines_.Number();
        // In place, not in a copy: a line may be megabytes long.
        const QStringView trimmed = TrimBlank(raw);
        if (trimmed.size() != raw.size()) {
            const qsizetype begin = trimmed.data() - raw.constData();
            const qsizetype size = trimmed.size();
            raw.truncate(begin + size);
            raw.remove(0, begin);
        }
        const QString& text = raw;
        bool ok = true;
        if (text.isEmpty() || text.startsWith(QLatin1Char(';'))) continue;
        if (text.startsWith(QLatin1Char('[')))
            ok = ParseSection(line, text);
        else if (text.startsWith(QLatin1Char('"')) || text.startsWith(QLatin1Char('@')))
            ok = inSection_ ? ParseValue(text) : Fail(line, QStringLiteral("a value line before any [key] line"));
        else
            ok = Fail(line, QStringLiteral("the line is not a [key] line, a value line or a comment"));
        if (!ok) return error_;
    }
    return std::nullopt;
}

bool Parser::ParseSection(int line, const QString& text)
{
    // The last bracket closes the path, so a key name may itself hold "]". As the text starts with
    // "[", an index below 1 can only mean that there is none.
    const qsizetype close = text.lastIndexOf(QLatin1Char(']'));
    if (close < 1) return Fail(line, QStringLiteral("the key line has no closing \"]\""));
    if (!ExpectEnd(line, text, close + 1)) return false;
    Section section;
    section.line = line;
    section.path = text.mid(1, close - 1);
    if (section.path.startsWith(QLatin1Char('-'))) {
        section.removeKey = true;
        section.path.remove(0, 1);
    }
    // Splitting keeps empty parts, so a doubled or trailing backslash shows up as an empty name
    // and is refused. "[]" gives one empty name and already fails as an unknown root key.
    const QStringList names = section.path.split(QLatin1Char('\\'));
    if (!IsRootKeyName(names.first()))
        return Fail(line, QStringLiteral("unknown root key \"%1\"").arg(ShownText(names.first())));
    for (const QString& name : names)
        if (name.isEmpty())
            return Fail(line, QStringLiteral("the key path \"%1\" has an empty key name").arg(ShownText(section.path)));
    if (!section.path.isValidUtf16())
        return Fail(line, QStringLiteral("the key path holds a lone surrogate, which cannot be stored in a name"));
    inSection_ = true;
    return Pass(handler_.OnSection(section));
}

// On entry `pos` is at the opening quote, on success just past the closing one, where the caller
// reads on. The text "a\"b" in quotes gives a"b.
bool Parser::ReadQuoted(int line, const QString& text, qsizetype& pos, QString& out, const QString& unclosed)
{
    for (++pos; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (c == QLatin1Char('"')) {
            ++pos;
            return true;
        }
        if (c == QLatin1Char('\\')) {
            // A backslash as the last character has nothing to escape, so the text counts as
            // unclosed.
            if (pos + 1 >= text.size()) break;
            const QChar escaped = text[++pos];
            if (escaped != QLatin1Char('\\') && escaped != QLatin1Char('"'))
                return Fail(line,
                            QStringLiteral("unknown escape \"\\%1\" in quoted text (only \\\\ and \\\" are known)")
                                .arg(ShownText(escaped)));
            out += escaped;
            continue;
        }
        out += c;
    }
    return Fail(line, unclosed);
}

bool Parser::ExpectEnd(int line, const QString& text, qsizetype pos)
{
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    if (pos < text.size() && text[pos] != QLatin1Char(';'))
        return Fail(line, QStringLiteral("unexpected text \"%1\"").arg(ShownText(text.mid(pos))));
    return true;
}

bool Parser::ParseValue(const QString& text)
{
    // Taken before any hex data is read, because ParseHex moves the reader on. The record and the
    // errors found here name the line on which the value starts.
    const int line = lines_.Number();
    Record record;
    record.line = line;
    Value& value = record.value;
    qsizetype pos = 0;
    // "@" is the key's default value, whose name is empty.
    if (text.startsWith(QLatin1Char('@')))
        pos = 1;
    else if (!ReadQuoted(line, text, pos, value.name, QStringLiteral("the value name has no closing quote")))
        return false;
    if (!value.name.isValidUtf16())
        return Fail(line, QStringLiteral("the value name holds a lone surrogate, which cannot be stored in a name"));
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    if (pos >= text.size() || text[pos] != QLatin1Char('='))
        return Fail(line, QStringLiteral("expected \"=\" after the value name"));
    ++pos;
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    // Only used to tell the kinds apart; `pos` stays an index into the whole text for the steps
    // that follow.
    const QStringView rest = QStringView(text).sliced(pos);

    if (rest.startsWith(QLatin1Char('"'))) {
        QString content;
        if (!ReadQuoted(line, text, pos, content, QStringLiteral("the text has no closing quote")) ||
            !ExpectEnd(line, text, pos))
            return false;
        // StoreText assigns the data, so the terminating NUL has to be added after it. Quoted text
        // leaves the NUL out, and "" becomes a single NUL byte.
        if (!StoreText(line, content, value.data)) return false;
        value.type = 1;
        value.data += '\0';
    } else if (rest.startsWith(QLatin1Char('-'))) {
        if (!ExpectEnd(line, text, pos + 1)) return false;
        record.remove = true;
    } else if (rest.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        // Takes the whole run of letters and digits, so that "dword:12g" is reported as a bad
        // number and not as 12 followed by unexpected text.
        qsizetype end = pos + 6;
        while (end < text.size() && text[end].isLetterOrNumber())
            ++end;
        std::uint32_t number = 0;
        if (!ParseHexNumber(text.mid(pos + 6, end - pos - 6), 8, number))
            return Fail(line, QStringLiteral("a dword needs 1 to 8 hex digits"));
        if (!ExpectEnd(line, text, end)) return false;
        value.type = 4;
        // Lowest byte first, as Write reads it back: dword:1f becomes the bytes 1f 00 00 00.
        for (int i = 0; i < 4; ++i)
            value.data += char((number >> (8 * i)) & 0xffu);
    } else if (rest.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
        qsizetype at = pos + 3;
        // Plain "hex:" is type 3, REG_BINARY. With a type in brackets, itself in hex,
        // ParseHexNumber overwrites it: hex(b): gives type 11.
        value.type = 3;
        if (at < text.size() && text[at] == QLatin1Char('(')) {
            const qsizetype close = text.indexOf(QLatin1Char(')'), at);
            if (close < 0 || !ParseHexNumber(text.mid(at + 1, close - at - 1), 8, value.type))
                return Fail(line, QStringLiteral("hex(N) needs a type of 1 to 8 hex digits"));
            at = close + 1;
        }
        if (at >= text.size() || text[at] != QLatin1Char(':'))
            return Fail(line, QStringLiteral("expected \":\" after \"%1\"").arg(ShownText(text.mid(pos, at - pos))));
        QByteArray bytes;
        if (!ParseHex(QStringView(text).sliced(at + 1), bytes)) return false;
        // The file's bytes are UTF-16 here and are stored as UTF-8. Their NULs are part of the
        // data, so none is added as for quoted text. In a REGEDIT4 file the bytes are taken as
        // they stand.
        if (format_ == Format::Version5 && IsStringType(value.type)) {
            if (bytes.size() % 2 != 0)
                return Fail(line, QStringLiteral("text data in UTF-16 has an odd number of bytes"));
            if (!StoreText(line, FromUtf16Le(bytes), value.data)) return false;
        } else {
            value.data = bytes;
        }
    } else {
        return Fail(line, QStringLiteral("unknown kind of value (expected \"text\", dword:, hex:, hex(N): or -)"));
    }
    return Pass(handler_.OnRecord(record));
}

bool Parser::StoreText(int line, const QString& text, QByteArray& out)
{
    // Checked before encoding, so that text which would come back changed is refused instead of
    // stored.
    if (!IsStorableText(text))
        return Fail(line, QStringLiteral("the text holds lone surrogates that would read back as other characters"));
    out = EncodeUtf8Escaped(text);
    return true;
}

bool Parser::ParseHex(QStringView segment, QByteArray& out)
{
    QString next; // the continuation line
    for (;;) {
        // Asked anew for each piece, so a bad byte is reported on the continuation line that holds
        // it.
        const int line = lines_.Number();
        QStringView bytes = segment;
        // The comment is cut off before the backslash is looked for, so a backslash inside a
        // comment does not continue the data.
        const qsizetype comment = bytes.indexOf(QLatin1Char(';'));
        if (comment >= 0) bytes.truncate(comment);
        bytes = TrimBlank(bytes);
        const bool continues = bytes.endsWith(QLatin1Char('\\'));
        if (continues) bytes = TrimBlank(bytes.chopped(1));
        // Byte by byte, without a list of them: a line may be megabytes long.
        for (qsizetype start = 0;;) {
            const qsizetype comma = bytes.indexOf(QLatin1Char(','), start);
            const bool lastToken = comma < 0;
            const QStringView token = TrimBlank(bytes.sliced(start, (lastToken ? bytes.size() : comma) - start));
            std::uint32_t byte = 0;
            // "01,02,\" ends in an empty last token, which is skipped, and "hex:" alone gives no
            // bytes. In "01,,02" the empty token is not the last one and is an error.
            if (!token.isEmpty() || !lastToken) { // else a trailing comma, or nothing at all
                if (!ParseHexNumber(token, 2, byte))
                    return Fail(line, token.isEmpty()
                                          ? QStringLiteral("an empty hex byte")
                                          : QStringLiteral("bad hex byte \"%1\"").arg(ShownText(token.toString())));
                out += char(byte);
            }
            if (lastToken) break;
            start = comma + 1;
        }
        // The next line is read here and not by Run, so a blank or comment line after a backslash
        // adds nothing and ends the data.
        if (!continues) return true;
        if (!lines_.Next(next)) return Fail(line, QStringLiteral("the hex data goes on past the end of the file"));
        segment = next;
    }
}

// Collects what Read finds into a document.
class DocumentBuilder : public Handler {
public:
    std::optional<ParseError> OnSection(const Section& section) override
    {
        document.sections.append(section);
        return std::nullopt;
    }
    std::optional<ParseError> OnRecord(const Record& record) override
    {
        // last() needs a section to be there; the parser refuses value lines before the first key
        // line.
        document.sections.last().records.append(record);
        return std::nullopt;
    }
    Document document;
};

// The reverse of ReadQuoted: a"b becomes "a\"b". Line breaks are not escaped, so text holding one
// must be kept away from here.
QString Quote(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"')) out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('"');
}

// REG_SZ data that a quoted text gives back exactly: one NUL at the end and
// none inside, no line break, UTF-8. A UTF-16 file can also hold the lone
// surrogates that a version 5 file gave (in their three-byte form), but no
// escaped byte.
bool IsPlainText(Format format, const QByteArray& data)
{
    // One test for both rules: without a NUL the index is -1, and with one inside it is below size
    // - 1. "ab" and its NUL pass with index 2 of size 3.
    if (data.isEmpty() || data.indexOf('\0') != data.size() - 1) return false;
    const QByteArrayView text = QByteArrayView(data).chopped(1);
    if (text.contains('\r') || text.contains('\n')) return false;
    if (format == Format::Regedit4) return FindInvalidUtf8(text) < 0;
    const QString decoded = DecodeUtf8Escaped(text);
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        const char16_t unit = decoded[i].unicode();
        // Both halves are skipped together. U+1F480 is D83D DC80, and its second half alone would
        // look like an escaped byte.
        if (QChar::isHighSurrogate(unit) && i + 1 < decoded.size() && decoded[i + 1].isLowSurrogate())
            ++i; // a pair, which may end in U+DC80 .. U+DCFF
        else if (unit >= 0xdc80 && unit <= 0xdcff)
            return false;
    }
    return true;
}

// "xx,xx,..." wrapped as the registry editor does: lines of at most 78
// characters ending in ",\", continued after two blanks.
void AppendHex(QString& out, QString line, const QByteArray& bytes, const QString& eol)
{
    constexpr qsizetype kWidth = 78;
    // A full continuation line holds 25 bytes: 2 blanks and 25 times "xx," make 77, 77 + 3 passes
    // 78, and the backslash fills the 78th place. Without bytes the loop does not run and the bare
    // "hex:" start is written, which ParseHex reads as empty data.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const bool last = i + 1 == bytes.size();
        // The cast to an unsigned byte keeps ff from being widened as a negative char into
        // ffffffff.
        line += QStringLiteral("%1").arg(uint(std::uint8_t(bytes[i])), 2, 16, QLatin1Char('0'));
        if (last) break;
        line += QLatin1Char(',');
        if (line.size() + 3 > kWidth) {
            out += line + QLatin1Char('\\') + eol;
            line = QStringLiteral("  ");
        }
    }
    out += line + eol;
}

// A file in UTF-16 or UTF-32 that Read would take for UTF-8 or UTF-16LE:
// its encoding, from its byte-order mark or, without one, from the zero
// bytes of the first characters (the header line is ASCII); empty for
// another file.
QString WideEncodingNotRead(QByteArrayView bytes)
{
    if (bytes.startsWith(QByteArrayView("\xff\xfe\0\0", 4))) return QStringLiteral("UTF-32LE");
    if (bytes.startsWith(QByteArrayView("\0\0\xfe\xff", 4))) return QStringLiteral("UTF-32BE");
    if (bytes.size() < 4) return {};
    const auto zero = [&](qsizetype i) { return bytes[i] == '\0'; };
    if (!zero(0) && zero(1) && zero(2) && zero(3)) return QStringLiteral("UTF-32LE without a byte-order mark");
    if (zero(0) && zero(1) && zero(2) && !zero(3)) return QStringLiteral("UTF-32BE without a byte-order mark");
    if (!zero(0) && zero(1) && !zero(2) && zero(3)) return QStringLiteral("UTF-16LE without a byte-order mark");
    if (zero(0) && !zero(1) && zero(2) && !zero(3)) return QStringLiteral("UTF-16BE without a byte-order mark");
    return {};
}

} // namespace

// Full names in either case; short forms such as HKCU are not known and make a key line fail.
bool IsRootKeyName(const QString& name)
{
    static const std::array kNames = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS",
                                      "HKEY_CURRENT_CONFIG"};
    for (const char* known : kNames)
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// For messages only. Control characters become \x1b and the like, so file content cannot break the
// line or steer a terminal, and the limit of 100 counts characters before that expansion.
QString ShownText(const QString& text)
{
    constexpr qsizetype kMost = 100;
    QString shown;
    for (qsizetype i = 0; i < text.size() && i < kMost; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 || c == 0x7f)
            shown += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
        else
            shown += QChar(c);
    }
    if (text.size() > kMost) shown += QStringLiteral("...");
    return shown;
}

std::variant<Header, ParseError> Read(const QByteArray& bytes, Handler& handler)
{
    Header header;
    QByteArrayView body = bytes;
    if (const QString wide = WideEncodingNotRead(bytes); !wide.isEmpty()) {
        return ParseError{1, QStringLiteral("the text is %1; only UTF-8, Windows-1252 and UTF-16LE with a "
                                            "byte-order mark can be read")
                                 .arg(wide)};
    } else if (bytes.startsWith("\xff\xfe")) {
        header.encoding = Encoding::Utf16Le;
        body = body.sliced(2);
        if (body.size() % 2 != 0)
            return ParseError{LineReader(body, Encoding::Utf16Le).LineCount(),
                              QStringLiteral("a UTF-16 file must have an even number of bytes")};
    } else if (bytes.startsWith("\xfe\xff")) {
        return ParseError{1, QStringLiteral("UTF-16 big-endian files are not supported")};
    } else {
        const bool markedUtf8 = bytes.startsWith("\xef\xbb\xbf");
        if (markedUtf8) body = body.sliced(3);
        const qsizetype bad = FindInvalidUtf8(body);
        if (bad >= 0) {
            // The registry editor writes REGEDIT4 files in the ANSI code page.
            QString first;
            LineReader(body, Encoding::Windows1252).Next(first);
            if (markedUtf8 || TrimBlank(first) != QLatin1String(kRegedit4Header))
                return ParseError{int(body.first(bad).count('\n')) + 1, QStringLiteral("the text is not valid UTF-8")};
            header.encoding = Encoding::Windows1252;
        }
    }

    LineReader lines(body, header.encoding);
    QString first;
    lines.Next(first);
    first = TrimBlank(first);
    if (first == QLatin1String(kVersion5Header)) {
        header.format = Format::Version5;
    } else if (first == QLatin1String(kRegedit4Header)) {
        header.format = Format::Regedit4;
    } else if (first.contains(QLatin1Char('\r'))) {
        return ParseError{1, QStringLiteral("the lines end in a CR alone (as on the classic Mac OS); only LF or CRLF "
                                            "line ends can be read")};
    } else {
        return ParseError{1, QStringLiteral("the first line is not \"%1\" or \"%2\"")
                                 .arg(QLatin1String(kRegedit4Header), QLatin1String(kVersion5Header))};
    }
    if (auto error = Parser(lines, header.format, handler).Run()) return *error;
    return header;
}

std::variant<Document, ParseError> Parse(const QByteArray& bytes)
{
    DocumentBuilder builder;
    const auto read = Read(bytes, builder);
    if (const auto* error = std::get_if<ParseError>(&read)) return *error;
    // Document is also a Header, so this fills in its format and encoding and leaves the gathered
    // sections untouched.
    static_cast<Header&>(builder.document) = std::get<Header>(read);
    return std::move(builder.document);
}

WriteResult Write(Format format, const QString& keyPath, const QList<Value>& values)
{
    const bool unicode = format == Format::Version5;
    if (!keyPath.isValidUtf16()) return {{}, QStringLiteral("the key path holds a lone surrogate")};
    const QString eol = unicode ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text = QLatin1String(unicode ? kVersion5Header : kRegedit4Header) + eol + eol;
    text += QLatin1Char('[') + keyPath + QLatin1Char(']') + eol;
    for (const Value& value : values) {
        // A value line cannot hold such a name, and leaving the value out would make an incomplete
        // export, so the whole text is refused.
        if (value.name.contains(QLatin1Char('\r')) || value.name.contains(QLatin1Char('\n')) ||
            !value.name.isValidUtf16())
            return {{},
                    QStringLiteral("the value name %1 holds a line break or a lone surrogate and cannot be "
                                   "written")
                        .arg(Quote(value.name))};
        const QString start = (value.name.isEmpty() ? QStringLiteral("@") : Quote(value.name)) + QLatin1Char('=');
        // REG_DWORD data of another size does not fit the dword form and is written as hex(4):
        // below. The bytes 10 27 00 00 become dword:00002710.
        if (value.type == 4 && value.data.size() == 4) {
            std::uint32_t number = 0;
            for (int i = 0; i < 4; ++i)
                number |= std::uint32_t(std::uint8_t(value.data[i])) << (8 * i);
            text += start + QStringLiteral("dword:%1").arg(number, 8, 16, QLatin1Char('0')) + eol;
        } else if (value.type == 1 && IsPlainText(format, value.data)) {
            text += start + Quote(DecodeUtf8Escaped(value.data.chopped(1))) + eol;
        } else {
            const QString kind =
                value.type == 3 ? QStringLiteral("hex:") : QStringLiteral("hex(%1):").arg(value.type, 0, 16);
            // Such data is decoded from UTF-8 and written as UTF-16, two bytes for a plain letter,
            // NULs included. Other types, and everything in a REGEDIT4 file, keep their stored
            // bytes.
            const bool wide = unicode && IsStringType(value.type);
            AppendHex(text, start + kind, wide ? ToUtf16Le(DecodeUtf8Escaped(value.data)) : value.data, eol);
        }
    }
    text += eol; // the registry editor ends every key with a blank line
    // Read recognises UTF-16 by this mark alone, so without it the file could not be imported
    // again.
    if (unicode) return {QByteArray("\xff\xfe") + ToUtf16Le(text), {}};
    return {EncodeUtf8Escaped(text), {}};
}

} // namespace regfile
