#include "tools/cards/dib.h"

#include <QList>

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

} // namespace

QByteArray EncodeDib(const Canvas& c)
{
    QByteArray b;
    PutHeader(b, c.Width(), c.Height(), Stride(c.Width()) * c.Height());
    PutRows(b, c);
    return b;
}

QImage ToImage(const Canvas& c)
{
    QImage image(c.Width(), c.Height(), QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (const Rgb& p : kPalette)
        colours.append(qRgb(p.r, p.g, p.b));
    image.setColorTable(colours);
    for (int y = 0; y < c.Height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < c.Width(); ++x)
            row[x] = uchar(c.At(x, y) & 0x0F);
    }
    return image;
}

} // namespace art
