#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <variant>

// The text format of the Windows registry editor (.reg files): reading any
// such file into records, and writing one key with its values.
//
// Two dialects: "REGEDIT4" (written here in UTF-8, LF line ends) and
// "Windows Registry Editor Version 5.00" (UTF-16LE with a byte-order mark,
// CRLF). Data of the string types REG_SZ, REG_EXPAND_SZ and REG_MULTI_SZ is
// held as UTF-8 bytes; the version 5 dialect writes their hex data as
// UTF-16LE, converted with regfile::DecodeUtf8Escaped so that bytes that are
// not UTF-8 survive the round trip.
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

struct Document {
    Format format = Format::Regedit4;
    QList<Section> sections;
};

struct ParseError {
    int line = 0;
    QString message;
};

// Reads a whole file: UTF-8 with or without a byte-order mark, or UTF-16LE
// with one; LF or CRLF; comments (";"), blank lines, "\" continuation lines
// of hex data. The dialect comes from the header line.
std::variant<Document, ParseError> Parse(const QByteArray& bytes);

struct WriteResult {
    QByteArray bytes;
    QString error; // empty on success
};

// The file text for one key and its values, in the order given. A value
// name with a line break or a lone surrogate cannot be written.
WriteResult Write(Format format, const QString& keyPath, const QList<Value>& values);

// The root key names a path may start with.
bool IsRootKeyName(const QString& name);

} // namespace regfile
