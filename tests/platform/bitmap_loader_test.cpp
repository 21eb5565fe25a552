#include "platform/bitmap_loader.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <vector>

using platform::DecodeDib;
using platform::DibPixels;

namespace {

// A bitmap without file header: `bits` per pixel, `height` rows (negative:
// top row first) of the given row bytes, with a colour table of `colours`
// entries (red 10, 20, ... so each is told apart).
QByteArray Dib(int width, int height, int bits, int colours, const std::vector<std::vector<uchar>>& rows)
{
    QByteArray b(40, '\0');
    qToLittleEndian<quint32>(40, b.data());
    qToLittleEndian<qint32>(width, b.data() + 4);
    qToLittleEndian<qint32>(height, b.data() + 8);
    qToLittleEndian<quint16>(1, b.data() + 12);
    qToLittleEndian<quint16>(quint16(bits), b.data() + 14);
    qToLittleEndian<quint32>(quint32(colours), b.data() + 32);
    for (int i = 0; i < colours; ++i)
        b.append(char(0)).append(char(0)).append(char(10 * (i + 1))).append(char(0));
    for (const std::vector<uchar>& row : rows) {
        QByteArray bytes(reinterpret_cast<const char*>(row.data()), qsizetype(row.size()));
        bytes.resize(4, '\0'); // each row padded to four bytes
        b.append(bytes);
    }
    return b;
}

struct DecodeCase {
    const char* what;
    int bits;
    int colours;
    std::vector<uchar> row;   // one row of three pixels
    std::vector<int> indexes; // what the three pixels decode to
};

} // namespace

// Either way of holding the pixels gives the same picture, and an index
// beyond the colour table reads as the first colour.
TEST(DecodeDibTest, indexesAndColoursAgreeAtEveryDepth)
{
    const DecodeCase cases[] = {
        {"8 bits", 8, 3, {2, 0, 1}, {2, 0, 1}},
        {"8 bits, index past the table", 8, 2, {1, 7, 0}, {1, 0, 0}},
        {"4 bits", 4, 16, {0xF3, 0x90}, {15, 3, 9}},
        {"1 bit", 1, 2, {0b1010'0000}, {1, 0, 1}},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray dib = Dib(3, -1, c.bits, c.colours, {c.row});
        const std::optional<QImage> indexes = DecodeDib(dib);
        const std::optional<QImage> colours = DecodeDib(dib, DibPixels::Colours);
        ASSERT_TRUE(indexes && colours);
        EXPECT_EQ(indexes->format(), QImage::Format_Indexed8);
        EXPECT_EQ(colours->format(), QImage::Format_RGB32);
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(indexes->pixelIndex(x, 0), c.indexes[std::size_t(x)]) << "pixel " << x;
            EXPECT_EQ(colours->pixel(x, 0), qRgb(10 * (c.indexes[std::size_t(x)] + 1), 0, 0)) << "pixel " << x;
        }
    }
}

TEST(DecodeDibTest, rowsStoredBottomFirstAreTurnedTheRightWayUp)
{
    const QByteArray dib = Dib(3, 2, 8, 3, {{0, 0, 0}, {2, 2, 2}});
    for (const DibPixels pixels : {DibPixels::Indexes, DibPixels::Colours}) {
        const QImage image = *DecodeDib(dib, pixels);
        EXPECT_EQ(image.pixel(0, 0), qRgb(30, 0, 0));
        EXPECT_EQ(image.pixel(0, 1), qRgb(10, 0, 0));
    }
}
