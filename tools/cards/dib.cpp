/*
 * Turns a Canvas of palette indices into DIB, PNG or icon bytes, and reads the DIB form back. The
 * DIB and icon writers share one header and row writer, while the PNG writer packs its own rows
 * because they run top first and unpadded. All three draw on the same sixteen colours, and output
 * grows by appending, so the order of the calls is the layout of the file.
 */
#include "tools/cards/dib.h"

#include <array>

namespace art {

// A pixel value is an index into this table, so reordering it recolours existing pictures.
const Rgb kPalette[16] = {{0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
                          {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
                          {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};

namespace {

void Put32(QByteArray& b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}
void Put16(QByteArray& b, quint16 v)
{
    for (int i = 0; i < 2; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}
void Put32Be(QByteArray& b, quint32 v)
{
    for (int i = 3; i >= 0; --i)
        b.append(char((v >> (8 * i)) & 0xFF));
}
// The caller must make sure that four bytes exist from at. The quint8 cast keeps a signed char of
// 0x80 or more from filling the upper bits with ones.
quint32 Get32(const QByteArray& b, int at)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}
quint16 Get16(const QByteArray& b, int at)
{
    return quint16(quint8(b[at]) | (quint8(b[at + 1]) << 8));
}

// Bytes in a 4-bit row, rounded up to a multiple of four. A 71-pixel card has 284 bits, and 315 /
// 32 gives 9 words, or 36 bytes.
int Stride(int width)
{
    return ((width * 4 + 31) / 32) * 4;
}

// The 4-bit rows, bottom first; left pixel in the high half of each byte.
void PutRows(QByteArray& b, const Canvas& c)
{
    const int stride = Stride(c.Width());
    for (int y = c.Height() - 1; y >= 0; --y) {
        for (int i = 0; i < stride; ++i) {
            const int x = 2 * i;
            // Columns past the right edge become index 0, which fills both the odd half byte and
            // the padding. At width 71 the last byte holds column 70 and a zero.
            const int hi = x < c.Width() ? c.At(x, y) & 0x0F : 0;
            const int lo = x + 1 < c.Width() ? c.At(x + 1, y) & 0x0F : 0;
            b.append(char((hi << 4) | lo));
        }
    }
}

// Writes 40 header bytes and 64 of colour table, so pixels start at offset 104, a number DecodeDib
// relies on. The height is a parameter of its own because the icon passes twice the picture's.
void PutHeader(QByteArray& b, int width, int height, int pixelBytes)
{
    Put32(b, 40);
    Put32(b, quint32(width));
    Put32(b, quint32(height));
    Put16(b, 1);
    Put16(b, 4);
    Put32(b, 0);
    Put32(b, quint32(pixelBytes));
    for (int i = 0; i < 4; ++i)
        Put32(b, 0);
    // Table entries are stored blue, green, red, zero, the reverse of the PNG palette's order.
    for (const Rgb& p : kPalette) {
        b.append(char(p.b));
        b.append(char(p.g));
        b.append(char(p.r));
        b.append('\0');
    }
}

quint32 Crc32(const QByteArray& data)
{
    // Built on the first call: each entry is the effect of shifting one byte through the reflected
    // CRC polynomial.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (char ch : data)
        c = table[(c ^ quint8(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The length counts the data alone, but the checksum also covers the four type letters, so these
// are joined first.
void PutChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    Put32Be(png, quint32(data.size()));
    QByteArray typed(type, 4);
    typed += data;
    png += typed;
    Put32Be(png, Crc32(typed));
}

} // namespace

QByteArray EncodeDib(const Canvas& c)
{
    QByteArray b;
    PutHeader(b, c.Width(), c.Height(), Stride(c.Width()) * c.Height());
    PutRows(b, c);
    return b;
}

std::optional<Canvas> DecodeDib(const QByteArray& b)
{
    // The size test comes first so that the header reads after it stay inside the array.
    if (b.size() < 104 || Get32(b, 0) != 40 || Get16(b, 12) != 1 || Get16(b, 14) != 4 || Get32(b, 16) != 0)
        return std::nullopt;
    // A top-down bitmap has a negative height and is turned away below. The 4096 limit also keeps
    // stride * height, at most 2048 * 4096, well within an int.
    const int width = int(Get32(b, 4)), height = int(Get32(b, 8));
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return std::nullopt;
    const int stride = Stride(width);
    if (b.size() < 104 + stride * height) return std::nullopt;
    Canvas c(width, height, 0);
    for (int y = 0; y < height; ++y) {
        // Undoes the bottom-first order: in a card, y = 0 is read from 104 + 36 * 94 = 3488, the
        // last stored row. The file's colour table is skipped, so indices are taken as they stand.
        const int row = 104 + stride * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const quint8 byte = quint8(b[row + x / 2]);
            c.Set(x, y, (x % 2 == 0) ? byte >> 4 : byte & 0x0F);
        }
    }
    return c;
}

QByteArray EncodePng(const Canvas& c)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr;
    Put32Be(ihdr, quint32(c.Width()));
    Put32Be(ihdr, quint32(c.Height()));
    ihdr.append(char(4)); // bit depth
    ihdr.append(char(3)); // palette colour
    ihdr.append(3, '\0'); // deflate, adaptive filters, no interlace
    PutChunk(png, "IHDR", ihdr);
    QByteArray plte;
    for (const Rgb& p : kPalette) {
        plte.append(char(p.r));
        plte.append(char(p.g));
        plte.append(char(p.b));
    }
    PutChunk(png, "PLTE", plte);

    QByteArray raw;
    for (int y = 0; y < c.Height(); ++y) {
        raw.append('\0'); // no filter
        for (int x = 0; x < c.Width(); x += 2) {
            const int lo = x + 1 < c.Width() ? c.At(x + 1, y) & 0x0F : 0;
            raw.append(char(((c.At(x, y) & 0x0F) << 4) | lo));
        }
    }
    QByteArray z("\x78\x01", 2);
    // A stored block's length field has 16 bits, hence the 65535 limit. A card's 95 rows of 37
    // bytes make 3515, which fits one block; the at == 0 test still writes a final block when
    // there are no rows.
    for (qsizetype at = 0; at < raw.size() || at == 0; at += 65535) {
        const qsizetype len = std::min<qsizetype>(65535, raw.size() - at);
        z.append(char(at + len >= raw.size() ? 1 : 0));
        Put16(z, quint16(len));
        // Stored blocks carry the length again with its bits inverted.
        Put16(z, quint16(~len));
        z += raw.mid(at, len);
        if (raw.isEmpty()) break;
    }
    // Adler-32 of the unpacked rows, as zlib requires. The modulus keeps both sums below 65536, so
    // they fit side by side in 32 bits.
    quint32 a = 1, s = 0;
    for (char ch : raw) {
        a = (a + quint8(ch)) % 65521;
        s = (s + a) % 65521;
    }
    Put32Be(z, (s << 16) | a);
    PutChunk(png, "IDAT", z);
    PutChunk(png, "IEND", QByteArray());
    return png;
}

QByteArray EncodeIco(const Canvas& c)
{
    // The icon's bitmap stores the picture and then a 1-bit mask (all zero:
    // every pixel opaque), with the header's height counting both.
    QByteArray image;
    const int maskStride = ((c.Width() + 31) / 32) * 4;
    const int pixelBytes = Stride(c.Width()) * c.Height() + maskStride * c.Height();
    PutHeader(image, c.Width(), 2 * c.Height(), pixelBytes);
    PutRows(image, c);
    image.append(maskStride * c.Height(), '\0');

    QByteArray ico;
    Put16(ico, 0);
    Put16(ico, 1); // icon
    Put16(ico, 1); // one picture
    // One byte cannot hold 256, so the format writes that size as 0.
    ico.append(char(c.Width() >= 256 ? 0 : c.Width()));
    ico.append(char(c.Height() >= 256 ? 0 : c.Height()));
    ico.append(char(16)); // colours
    ico.append('\0');
    Put16(ico, 1);
    Put16(ico, 4);
    Put32(ico, quint32(image.size()));
    // The picture starts after the 6-byte file header and one 16-byte entry.
    Put32(ico, 22);
    return ico + image;
}

} // namespace art
