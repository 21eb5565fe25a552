#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Text conversions of the registry file format that keep every byte.
namespace regfile {

// The offset of the first byte that is not part of well-formed UTF-8 (no
// overlong forms, no surrogates, nothing above U+10FFFF); -1 when none.
qsizetype FindInvalidUtf8(QByteArrayView bytes);

// UTF-8 to UTF-16 that never loses a byte: each byte that is not part of a
// well-formed sequence becomes the lone surrogate U+DC00 + byte (U+DC80 ..
// U+DCFF), as Python's "surrogateescape" does. A lone surrogate outside that
// range in UTF-8's three-byte form (as EncodeUtf8Escaped writes one) gives
// that surrogate back, unless it is a high one that would then pair with
// the unit after it; its bytes are escaped then.
QString DecodeUtf8Escaped(QByteArrayView bytes);
// The reverse: U+DC80 .. U+DCFF on their own give back their byte; any other
// lone surrogate is written in UTF-8's three-byte form.
// EncodeUtf8Escaped(DecodeUtf8Escaped(b)) == b for every b. The other way
// round, DecodeUtf8Escaped(EncodeUtf8Escaped(t)) == t for every text without
// lone surrogates, and for most with them; IsStorableText tells.
QByteArray EncodeUtf8Escaped(const QString& text);
// True when EncodeUtf8Escaped keeps `text` apart from every other text,
// that is when decoding its bytes gives `text` back. Not so for escape
// units whose bytes form UTF-8 ("\uDCC3\uDCA9" would come back as "é") or a
// surrogate's three-byte form.
bool IsStorableText(const QString& text);

// The text of Windows-1252 bytes (the ANSI code page of Western Windows).
// The five bytes that code page leaves unassigned (81, 8D, 8F, 90, 9D) give
// the C1 controls of the same number, as Windows itself maps them.
QString FromWindows1252(QByteArrayView bytes);

// UTF-16 code units, low byte first, exactly as they are.
QByteArray ToUtf16Le(const QString& text);
// The size must be even.
QString FromUtf16Le(QByteArrayView bytes);

// How a file's bytes are text.
enum class Encoding { Utf8, Windows1252, Utf16Le };

// The lines of a file, decoded one at a time (UTF-8 as DecodeUtf8Escaped
// does it). Only LF ends a line; a CR before it is dropped.
class LineReader {
public:
    LineReader(QByteArrayView bytes, Encoding encoding) : bytes_(bytes), encoding_(encoding) {}

    // The next line; false after the last. An empty file has one empty
    // line; the LF that ends the last line starts none.
    bool Next(QString& line);
    // The line that Next gave last, from 1.
    int Number() const { return number_; }
    // The number of the line where the bytes end (one more than the LFs),
    // read to the end without decoding.
    int LineCount() const;

private:
    qsizetype Width() const { return encoding_ == Encoding::Utf16Le ? 2 : 1; }
    qsizetype FindLf(qsizetype from) const;

    QByteArrayView bytes_;
    Encoding encoding_;
    qsizetype pos_ = 0;
    int number_ = 0;
};

} // namespace regfile
