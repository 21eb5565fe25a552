#pragma once

#include "tools/registry/reg_text.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

// The text format of the Windows registry editor (.reg files): reading any
// such file into records, and writing one key with its values.
//
// Two dialects: "REGEDIT4" (written here in UTF-8, LF line ends; the Windows
// registry editor writes it in the ANSI code page) and "Windows Registry
// Editor Version 5.00" (UTF-16LE with a byte-order mark, CRLF). Data of the
// string types REG_SZ, REG_EXPAND_SZ and REG_MULTI_SZ is held as UTF-8
// bytes; the version 5 dialect writes their hex data as UTF-16LE, converted
// with regfile::DecodeUtf8Escaped so that bytes that are not UTF-8 survive
// the round trip.
namespace regfile {

enum class Format { Regedit4, Version5 };

inline constexpr char kRegedit4Header[] = "REGEDIT4";
inline constexpr char kVersion5Header[] = "Windows Registry Editor Version 5.00";

struct Value {
    QString name; // empty for the default value, written "@"
    std::uint32_t type = 0;
    QByteArray data;
};

// One value line: set a value, or delete it ("name"=-).
struct Record {
    int line = 0; // from 1
    bool remove = false;
    Value value; // type and data unused when remove
};

// A "[KEY]" line and the value lines under it.
struct Section {
    int line = 0;
    QString path;           // as written, e.g. "HKEY_USERS\.Default\Software"
    bool removeKey = false; // "[-KEY]"
    QList<Record> records;
};

struct Header {
    Format format = Format::Regedit4;
    Encoding encoding = Encoding::Utf8;
};

struct Document : Header {
    QList<Section> sections;
};

struct ParseError {
    int line = 0;
    QString message; // one line
};

// Receives what Read finds, in the order of the file.
class Handler {
public:
    virtual ~Handler() = default;
    // `section.records` is empty here. An error stops the reading with it.
    virtual std::optional<ParseError> OnSection(const Section& section) = 0;
    // A value line of the last section.
    virtual std::optional<ParseError> OnRecord(const Record& record) = 0;
};

// Reads a whole file: UTF-8 with or without a byte-order mark, or UTF-16LE
// with one, or a REGEDIT4 file that is not UTF-8 as Windows-1252; LF or
// CRLF; comments (";"), blank lines, "\" continuation lines of hex data. The
// dialect comes from the header line. Hands each section and value line to
// `handler` as it is read and keeps none of them, so the memory it needs
// is about that of the longest line. Text that the store could not keep as
// it is (a name with a lone surrogate, text whose lone surrogates would read
// back as other characters) is refused.
std::variant<Header, ParseError> Read(const QByteArray& bytes, Handler& handler);
// Read into one document.
std::variant<Document, ParseError> Parse(const QByteArray& bytes);

// Text from a file as a message quotes it: on one line (control characters
// as \xNN) and cut short after 100 characters.
QString ShownText(const QString& text);

struct WriteResult {
    QByteArray bytes;
    QString error; // empty on success
};

// The file text for one key and its values, in the order given. A value
// name with a line break or a lone surrogate cannot be written. REG_SZ data
// is written as quoted text when that reads back to the same bytes: one
// line, one NUL at the end, and UTF-8 (in version 5 also lone surrogates in
// their three-byte form).
WriteResult Write(Format format, const QString& keyPath, const QList<Value>& values);

// The root key names a path may start with.
bool IsRootKeyName(const QString& name);

} // namespace regfile
