#pragma once

#include <QByteArray>
#include <QString>

// Text conversions of the registry file format that keep every byte.
namespace regfile {

// The offset of the first byte that is not part of well-formed UTF-8 (no
// overlong forms, no surrogates, nothing above U+10FFFF); -1 when none.
qsizetype FindInvalidUtf8(const QByteArray& bytes);

// UTF-8 to UTF-16 that never loses a byte: each byte that is not part of a
// well-formed sequence becomes the lone surrogate U+DC00 + byte (U+DC80 ..
// U+DCFF), as Python's "surrogateescape" does.
QString DecodeUtf8Escaped(const QByteArray& bytes);
// The reverse: U+DC80 .. U+DCFF on their own give back their byte; any other
// lone surrogate is written in UTF-8's three-byte form.
// EncodeUtf8Escaped(DecodeUtf8Escaped(b)) == b for every b.
QByteArray EncodeUtf8Escaped(const QString& text);

// UTF-16 code units, low byte first, exactly as they are.
QByteArray ToUtf16Le(const QString& text);
// The size must be even.
QString FromUtf16Le(const QByteArray& bytes);

} // namespace regfile
