/*
 * Converts file bytes to UTF-16 text and back without losing a byte, and cuts a file into lines.
 * SequenceLength decides what counts as well-formed UTF-8, and both the search for bad bytes and
 * the escaping decoder rest on its verdict. The decoder and EncodeUtf8Escaped must agree on which
 * surrogates stand for single bytes, so change them together. LineReader finds each LF in the raw
 * bytes first and then decodes that slice; it holds a view, so the bytes must outlive it.
 */
#include "tools/registry/reg_text.h"

#include <cstdint>

namespace regfile {
namespace {

// The length of the well-formed sequence at `at`, 0 when there is none.
qsizetype SequenceLength(QByteArrayView bytes, qsizetype at, char32_t& codePoint)
{
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
    // tests below.
    const auto byte = [&](qsizetype i) { return std::uint8_t(bytes[i]); };
    const std::uint8_t lead = byte(at);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    qsizetype length = 0;
    std::uint8_t low = 0x80; // bounds of the second byte
    std::uint8_t high = 0xbf;
    // C0 and C1 could only spell values below 0x80, and 80..BF only continue a sequence, so these
    // leads end at the final return 0.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        codePoint = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        codePoint = lead & 0x0fu;
        if (lead == 0xe0) low = 0xa0;  // no overlong forms
        if (lead == 0xed) high = 0x9f; // no surrogates
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        codePoint = lead & 0x07u;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f; // nothing above U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut off by the end of the input counts as malformed; testing this first keeps the
    // loop inside the view.
    if (at + length > bytes.size()) return 0;
    for (qsizetype i = 1; i < length; ++i) {
        const std::uint8_t next = byte(at + i);
        const std::uint8_t min = i == 1 ? low : 0x80;
        const std::uint8_t max = i == 1 ? high : 0xbf;
        if (next < min || next > max) return 0;
        codePoint = (codePoint << 6) | (next & 0x3fu);
    }
    return length;
}

// Also accepts a lone surrogate, which takes the three-byte branch: U+D83D becomes ED A0 BD, the
// form EncodedSurrogate reads back.
void AppendUtf8(QByteArray& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xc0 | (c >> 6));
        out += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += char(0xe0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    } else {
        out += char(0xf0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3f));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    }
}

bool IsEscapeUnit(char16_t unit)
{
    return unit >= 0xdc80 && unit <= 0xdcff;
}

// The surrogate written in UTF-8's three-byte form at `at` (ED A0..BF
// 80..BF), which well-formed UTF-8 does not allow; 0 when there is none.
char16_t EncodedSurrogate(QByteArrayView bytes, qsizetype at)
{
    if (at + 3 > bytes.size() || std::uint8_t(bytes[at]) != 0xed) return 0;
    const std::uint8_t second = std::uint8_t(bytes[at + 1]);
    const std::uint8_t third = std::uint8_t(bytes[at + 2]);
    if (second < 0xa0 || second > 0xbf || third < 0x80 || third > 0xbf) return 0;
    // ED A0 BD gives D000 | 0800 | 003D = D83D. The result lies in D800..DFFF, so 0 is free to
    // mean no match.
    return char16_t(0xd000 | ((second & 0x3fu) << 6) | (third & 0x3fu));
}

bool IsEncodedHighSurrogate(QByteArrayView bytes, qsizetype at)
{
    return QChar::isHighSurrogate(EncodedSurrogate(bytes, at));
}

// Whether the unit decoded at `at`, which is not a high surrogate's
// three-byte form, is a low surrogate: an escaped byte or a low surrogate.
bool DecodesToLowSurrogate(QByteArrayView bytes, qsizetype at)
{
    char32_t codePoint = 0;
    // A well-formed sequence decodes to a non-surrogate or to a pair that starts with its high
    // half, so only a malformed one can put a low unit here. At the end of the input nothing
    // follows to pair with.
    return at < bytes.size() && SequenceLength(bytes, at, codePoint) == 0;
}

} // namespace

qsizetype FindInvalidUtf8(QByteArrayView bytes)
{
    char32_t codePoint = 0;
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = SequenceLength(bytes, at, codePoint);
        if (length == 0) return at;
        at += length;
    }
    return -1;
}

QString DecodeUtf8Escaped(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    char32_t codePoint = 0;
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = SequenceLength(bytes, at, codePoint);
        if (length == 0) {
            // A lone surrogate comes back as itself only where the encoder
            // would write it the same way again: not an escape unit (those
            // are single bytes), and no high one before a low unit (the two
            // would be encoded as one pair). A run of high ones shares the
            // fate of its last.
            if (IsEncodedHighSurrogate(bytes, at)) {
                qsizetype end = at;
                while (IsEncodedHighSurrogate(bytes, end))
                    end += 3;
                // ED A0 BD before "A" becomes U+D83D. Before a stray FF, which decodes to U+DCFF,
                // the two would be encoded as one pair, so the three bytes become DCED DCA0 DCBD
                // instead. Escaping the last high one puts the low unit DCED after the one before
                // it, which must then be escaped too.
                if (!DecodesToLowSurrogate(bytes, end)) {
                    for (; at < end; at += 3)
                        text += QChar(EncodedSurrogate(bytes, at));
                } else {
                    for (; at < end; ++at)
                        text += QChar(char16_t(0xdc00 + std::uint8_t(bytes[at])));
                }
                continue;
            }
            // Only low surrogates get this far. ED B2 80 spells U+DC80, which the encoder would
            // write as the single byte 80, so its bytes are escaped one by one.
            const char16_t surrogate = EncodedSurrogate(bytes, at);
            if (surrogate != 0 && !IsEscapeUnit(surrogate)) {
                text += QChar(surrogate);
                at += 3;
                continue;
            }
            text += QChar(char16_t(0xdc00 + std::uint8_t(bytes[at])));
            ++at;
            continue;
        }
        if (codePoint >= 0x10000) {
            text += QChar(QChar::highSurrogate(codePoint));
            text += QChar(QChar::lowSurrogate(codePoint));
        } else {
            text += QChar(char16_t(codePoint));
        }
        at += length;
    }
    return text;
}

QByteArray EncodeUtf8Escaped(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            AppendUtf8(out, QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            // Skips the low half, already written as part of the pair; one such as U+DCA9 would
            // otherwise come out again as the byte A9.
            ++i;
        } else if (IsEscapeUnit(unit)) {
            out += char(unit - 0xdc00);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

QByteArray ToUtf16Le(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        out += char(c.unicode() & 0xff);
        out += char(c.unicode() >> 8);
    }
    return out;
}

bool IsStorableText(const QString& text)
{
    return DecodeUtf8Escaped(EncodeUtf8Escaped(text)) == text;
}

QString FromWindows1252(QByteArrayView bytes)
{
    // 0x80 .. 0x9F; the rest is Latin-1.
    static constexpr char16_t kHigh[32] = {
        0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008d, 0x017d, 0x008f, 0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
        0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178,
    };
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const std::uint8_t byte = std::uint8_t(bytes[i]);
        text[i] = QChar(byte >= 0x80 && byte <= 0x9f ? kHigh[byte - 0x80] : char16_t(byte));
    }
    return text;
}

QString FromUtf16Le(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size() / 2);
    // An odd last byte is dropped.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text += QChar(char16_t(std::uint8_t(bytes[i]) | (std::uint8_t(bytes[i + 1]) << 8)));
    return text;
}

bool LineReader::Next(QString& line)
{
    // pos_ equals the size after a final LF and is one past it after a line without an LF; both
    // end the reading. An empty file gets through once because number_ is still 0.
    if (pos_ > bytes_.size() || (pos_ == bytes_.size() && number_ > 0)) return false;
    const qsizetype lf = FindLf(pos_);
    const QByteArrayView text = bytes_.sliced(pos_, (lf < 0 ? bytes_.size() : lf) - pos_);
    switch (encoding_) {
    case Encoding::Utf16Le:
        line = FromUtf16Le(text);
        break;
    case Encoding::Windows1252:
        line = FromWindows1252(text);
        break;
    case Encoding::Utf8:
        line = DecodeUtf8Escaped(text);
        break; // unlike QString::fromUtf8, keeps a U+FEFF
    }
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    pos_ = lf < 0 ? bytes_.size() + 1 : lf + Width();
    ++number_;
    return true;
}

int LineReader::LineCount() const
{
    // Starts at offset 0 and leaves pos_ alone, so it can be called between calls of Next. "a\n"
    // counts 2 here, though Next gives one line.
    int count = 1;
    for (qsizetype at = FindLf(0); at >= 0; at = FindLf(at + Width()))
        ++count;
    return count;
}

qsizetype LineReader::FindLf(qsizetype from) const
{
    if (encoding_ != Encoding::Utf16Le) return bytes_.indexOf('\n', from);
    // Steps by whole units, so `from` must be even: the bytes 41 0A 00 0B are U+0A41 and U+0B00,
    // and the 0A 00 across them is no line end.
    for (qsizetype at = from; at + 1 < bytes_.size(); at += 2)
        if (bytes_[at] == '\n' && bytes_[at + 1] == '\0') return at;
    return -1;
}

} // namespace regfile
