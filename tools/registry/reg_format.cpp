#include "reg_format.h"

#include "reg_text.h"

#include <QStringList>

#include <array>
#include <utility>

namespace regfile {
namespace {

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString TrimBlank(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

bool IsStringType(std::uint32_t type)
{
    return type == 1 || type == 2 || type == 7; // REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ
}

// Hex digits only, 1 to maxDigits of them, into `value`.
bool ParseHexNumber(const QString& digits, int maxDigits, std::uint32_t& value)
{
    if (digits.isEmpty() || digits.size() > maxDigits) return false;
    value = 0;
    for (const QChar c : digits) {
        const int digit = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
        if (digit < 0) return false;
        value = (value << 4) | std::uint32_t(digit);
    }
    return true;
}

class Parser {
public:
    explicit Parser(QStringList lines) : lines_(std::move(lines)) {}
    std::variant<Document, ParseError> Run();

private:
    bool Fail(int line, const QString& message)
    {
        error_ = ParseError{line, message};
        return false;
    }
    bool ParseSection(int line, const QString& text);
    bool ParseValue(int& index);
    bool ReadQuoted(int line, const QString& text, qsizetype& pos, QString& out, const QString& unclosed);
    bool ExpectEnd(int line, const QString& text, qsizetype pos);
    bool ParseHex(int& index, QString segment, QByteArray& out);

    QStringList lines_;
    Document document_;
    ParseError error_;
};

std::variant<Document, ParseError> Parser::Run()
{
    const QString header = TrimBlank(lines_.value(0));
    if (header == QLatin1String(kVersion5Header))
        document_.format = Format::Version5;
    else if (header == QLatin1String(kRegedit4Header))
        document_.format = Format::Regedit4;
    else
        return ParseError{1, QStringLiteral("the first line is not \"%1\" or \"%2\"")
                                 .arg(QLatin1String(kRegedit4Header), QLatin1String(kVersion5Header))};

    for (int index = 1; index < lines_.size(); ++index) {
        const int line = index + 1;
        const QString text = TrimBlank(lines_[index]);
        bool ok = true;
        if (text.isEmpty() || text.startsWith(QLatin1Char(';'))) continue;
        if (text.startsWith(QLatin1Char('[')))
            ok = ParseSection(line, text);
        else if (text.startsWith(QLatin1Char('"')) || text.startsWith(QLatin1Char('@')))
            ok = document_.sections.isEmpty() ? Fail(line, QStringLiteral("a value line before any [key] line"))
                                              : ParseValue(index);
        else
            ok = Fail(line, QStringLiteral("the line is not a [key] line, a value line or a comment"));
        if (!ok) return error_;
    }
    return document_;
}

bool Parser::ParseSection(int line, const QString& text)
{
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
    const QStringList names = section.path.split(QLatin1Char('\\'));
    if (!IsRootKeyName(names.first())) return Fail(line, QStringLiteral("unknown root key \"%1\"").arg(names.first()));
    for (const QString& name : names)
        if (name.isEmpty())
            return Fail(line, QStringLiteral("the key path \"%1\" has an empty key name").arg(section.path));
    document_.sections.append(section);
    return true;
}

bool Parser::ReadQuoted(int line, const QString& text, qsizetype& pos, QString& out, const QString& unclosed)
{
    for (++pos; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (c == QLatin1Char('"')) {
            ++pos;
            return true;
        }
        if (c == QLatin1Char('\\')) {
            if (pos + 1 >= text.size()) break;
            const QChar escaped = text[++pos];
            if (escaped != QLatin1Char('\\') && escaped != QLatin1Char('"'))
                return Fail(line,
                            QStringLiteral("unknown escape \"\\%1\" in quoted text (only \\\\ and \\\" are known)")
                                .arg(escaped));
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
        return Fail(line, QStringLiteral("unexpected text \"%1\"").arg(text.mid(pos)));
    return true;
}

bool Parser::ParseValue(int& index)
{
    const int line = index + 1;
    const QString text = TrimBlank(lines_[index]);
    Record record;
    record.line = line;
    Value& value = record.value;
    qsizetype pos = 0;
    if (text.startsWith(QLatin1Char('@')))
        pos = 1;
    else if (!ReadQuoted(line, text, pos, value.name, QStringLiteral("the value name has no closing quote")))
        return false;
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    if (pos >= text.size() || text[pos] != QLatin1Char('='))
        return Fail(line, QStringLiteral("expected \"=\" after the value name"));
    ++pos;
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    const QString rest = text.mid(pos);

    if (rest.startsWith(QLatin1Char('"'))) {
        QString content;
        if (!ReadQuoted(line, text, pos, content, QStringLiteral("the text has no closing quote")) ||
            !ExpectEnd(line, text, pos))
            return false;
        value.type = 1;
        value.data = EncodeUtf8Escaped(content) + '\0';
    } else if (rest.startsWith(QLatin1Char('-'))) {
        if (!ExpectEnd(line, text, pos + 1)) return false;
        record.remove = true;
    } else if (rest.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        qsizetype end = pos + 6;
        while (end < text.size() && text[end].isLetterOrNumber())
            ++end;
        std::uint32_t number = 0;
        if (!ParseHexNumber(text.mid(pos + 6, end - pos - 6), 8, number))
            return Fail(line, QStringLiteral("a dword needs 1 to 8 hex digits"));
        if (!ExpectEnd(line, text, end)) return false;
        value.type = 4;
        for (int i = 0; i < 4; ++i)
            value.data += char((number >> (8 * i)) & 0xffu);
    } else if (rest.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
        qsizetype at = pos + 3;
        value.type = 3;
        if (at < text.size() && text[at] == QLatin1Char('(')) {
            const qsizetype close = text.indexOf(QLatin1Char(')'), at);
            if (close < 0 || !ParseHexNumber(text.mid(at + 1, close - at - 1), 8, value.type))
                return Fail(line, QStringLiteral("hex(N) needs a type of 1 to 8 hex digits"));
            at = close + 1;
        }
        if (at >= text.size() || text[at] != QLatin1Char(':'))
            return Fail(line, QStringLiteral("expected \":\" after \"%1\"").arg(text.mid(pos, at - pos)));
        QByteArray bytes;
        if (!ParseHex(index, text.mid(at + 1), bytes)) return false;
        if (document_.format == Format::Version5 && IsStringType(value.type)) {
            if (bytes.size() % 2 != 0)
                return Fail(line, QStringLiteral("text data in UTF-16 has an odd number of bytes"));
            value.data = EncodeUtf8Escaped(FromUtf16Le(bytes));
        } else {
            value.data = bytes;
        }
    } else {
        return Fail(line, QStringLiteral("unknown kind of value (expected \"text\", dword:, hex:, hex(N): or -)"));
    }
    document_.sections.last().records.append(record);
    return true;
}

bool Parser::ParseHex(int& index, QString segment, QByteArray& out)
{
    for (;;) {
        const int line = index + 1;
        const qsizetype comment = segment.indexOf(QLatin1Char(';'));
        if (comment >= 0) segment.truncate(comment);
        segment = TrimBlank(segment);
        const bool continues = segment.endsWith(QLatin1Char('\\'));
        if (continues) segment = TrimBlank(segment.chopped(1));
        const QStringList tokens = segment.split(QLatin1Char(','));
        for (qsizetype i = 0; i < tokens.size(); ++i) {
            const QString token = TrimBlank(tokens[i]);
            std::uint32_t byte = 0;
            if (token.isEmpty() && i == tokens.size() - 1) continue; // trailing comma, or nothing at all
            if (!ParseHexNumber(token, 2, byte))
                return Fail(line, token.isEmpty() ? QStringLiteral("an empty hex byte")
                                                  : QStringLiteral("bad hex byte \"%1\"").arg(token));
            out += char(byte);
        }
        if (!continues) return true;
        if (++index >= lines_.size())
            return Fail(line, QStringLiteral("the hex data goes on past the end of the file"));
        segment = lines_[index];
    }
}

// Splits decoded text into lines without their LF or CRLF.
QStringList SplitLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast(); // the end of the last line
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    return lines;
}

QString Quote(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"')) out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('"');
}

// REG_SZ data that a quoted text gives back exactly: UTF-8, one NUL at the
// end and none inside, no line break.
bool IsPlainText(const QByteArray& data)
{
    if (data.isEmpty() || data.indexOf('\0') != data.size() - 1) return false;
    const QByteArray text = data.chopped(1);
    return !text.contains('\r') && !text.contains('\n') && FindInvalidUtf8(text) < 0;
}

// "xx,xx,..." wrapped as the registry editor does: lines of at most 78
// characters ending in ",\", continued after two blanks.
void AppendHex(QString& out, QString line, const QByteArray& bytes, const QString& eol)
{
    constexpr qsizetype kWidth = 78;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const bool last = i + 1 == bytes.size();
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

} // namespace

bool IsRootKeyName(const QString& name)
{
    static const std::array kNames = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS",
                                      "HKEY_CURRENT_CONFIG"};
    for (const char* known : kNames)
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0) return true;
    return false;
}

std::variant<Document, ParseError> Parse(const QByteArray& bytes)
{
    QString text;
    if (bytes.startsWith("\xff\xfe")) {
        const QByteArray units = bytes.mid(2);
        text = FromUtf16Le(units);
        if (units.size() % 2 != 0)
            return ParseError{int(text.count(QLatin1Char('\n'))) + 1,
                              QStringLiteral("a UTF-16 file must have an even number of bytes")};
    } else if (bytes.startsWith("\xfe\xff")) {
        return ParseError{1, QStringLiteral("UTF-16 big-endian files are not supported")};
    } else {
        const QByteArray utf8 = bytes.startsWith("\xef\xbb\xbf") ? bytes.mid(3) : bytes;
        const qsizetype bad = FindInvalidUtf8(utf8);
        if (bad >= 0)
            return ParseError{int(utf8.left(bad).count('\n')) + 1, QStringLiteral("the text is not valid UTF-8")};
        text = DecodeUtf8Escaped(utf8); // unlike QString::fromUtf8, keeps a U+FEFF
    }
    return Parser(SplitLines(text)).Run();
}

WriteResult Write(Format format, const QString& keyPath, const QList<Value>& values)
{
    const bool unicode = format == Format::Version5;
    if (!keyPath.isValidUtf16()) return {{}, QStringLiteral("the key path holds a lone surrogate")};
    const QString eol = unicode ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text = QLatin1String(unicode ? kVersion5Header : kRegedit4Header) + eol + eol;
    text += QLatin1Char('[') + keyPath + QLatin1Char(']') + eol;
    for (const Value& value : values) {
        if (value.name.contains(QLatin1Char('\r')) || value.name.contains(QLatin1Char('\n')) ||
            !value.name.isValidUtf16())
            return {{},
                    QStringLiteral("the value name %1 holds a line break or a lone surrogate and cannot be "
                                   "written")
                        .arg(Quote(value.name))};
        const QString start = (value.name.isEmpty() ? QStringLiteral("@") : Quote(value.name)) + QLatin1Char('=');
        if (value.type == 4 && value.data.size() == 4) {
            std::uint32_t number = 0;
            for (int i = 0; i < 4; ++i)
                number |= std::uint32_t(std::uint8_t(value.data[i])) << (8 * i);
            text += start + QStringLiteral("dword:%1").arg(number, 8, 16, QLatin1Char('0')) + eol;
        } else if (value.type == 1 && IsPlainText(value.data)) {
            text += start + Quote(DecodeUtf8Escaped(value.data.chopped(1))) + eol;
        } else {
            const QString kind =
                value.type == 3 ? QStringLiteral("hex:") : QStringLiteral("hex(%1):").arg(value.type, 0, 16);
            const bool wide = unicode && IsStringType(value.type);
            AppendHex(text, start + kind, wide ? ToUtf16Le(DecodeUtf8Escaped(value.data)) : value.data, eol);
        }
    }
    text += eol; // the registry editor ends every key with a blank line
    if (unicode) return {QByteArray("\xff\xfe") + ToUtf16Le(text), {}};
    return {EncodeUtf8Escaped(text), {}};
}

} // namespace regfile
