#include "platform/bitmap_loader.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <vector>

using platform::DecodeDib;

namespace {

// A bitmap without file header: `bits` per pixel, `height` rows (negative:
// top row first) of the given row bytes, with a colour table of `colours`
// entries (red 10, 20, ... so each is told apart); 0 colours stands for all
// that the depth can index.
QByteArray Dib(int width, int height, int bits, int colours, const std::vector<std::vector<uchar>>& rows)
{
    QByteArray b(40, '\0');
    qToLittleEndian<quint32>(40, b.data());
    qToLittleEndian<qint32>(width, b.data() + 4);
    qToLittleEndian<qint32>(height, b.data() + 8);
    qToLittleEndian<quint16>(1, b.data() + 12);
    qToLittleEndian<quint16>(quint16(bits), b.data() + 14);
    qToLittleEndian<quint32>(quint32(colours), b.data() + 32);
    for (int i = 0; i < (colours ? colours : 1 << bits); ++i)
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
    std::vector<int> indexes; // the colours the three pixels stand for
};

} // namespace

// The pixels start after however many colours the table holds, at every
// depth: a wrong start in the file header put in front would shift them.
TEST(DecodeDibTest, pixelsAreReadAfterTheColourTableAtEveryDepth)
{
    const DecodeCase cases[] = {
        {"8 bits, three colours", 8, 3, {2, 0, 1}, {2, 0, 1}},
        {"8 bits, all 256 colours", 8, 0, {200, 0, 1}, {200, 0, 1}},
        {"4 bits, all 16 colours", 4, 0, {0xF3, 0x90}, {15, 3, 9}},
        {"4 bits, five colours", 4, 5, {0x43, 0x10}, {4, 3, 1}},
        {"1 bit", 1, 2, {0b1010'0000}, {1, 0, 1}},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QImage> image = DecodeDib(Dib(3, -1, c.bits, c.colours, {c.row}));
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->size(), QSize(3, 1));
        EXPECT_EQ(image->colorCount(), c.colours ? c.colours : 1 << c.bits);
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(image->pixel(x, 0), qRgb(10 * (c.indexes[std::size_t(x)] + 1), 0, 0)) << "pixel " << x;
    }
}

TEST(DecodeDibTest, rowsStoredBottomFirstAreTurnedTheRightWayUp)
{
    const QImage image = *DecodeDib(Dib(3, 2, 8, 3, {{0, 0, 0}, {2, 2, 2}}));
    EXPECT_EQ(image.pixel(0, 0), qRgb(30, 0, 0));
    EXPECT_EQ(image.pixel(0, 1), qRgb(10, 0, 0));
}

TEST(DecodeDibTest, whatIsNoBitmapDecodesToNothing)
{
    const QByteArray whole = Dib(3, 1, 8, 3, {{2, 0, 1}});
    QByteArray noPixels = whole.left(40 + 3 * 4);
    QByteArray tableCut = whole.left(40 + 4);
    QByteArray tooManyColours = whole;
    qToLittleEndian<quint32>(100'000, tooManyColours.data() + 32);
    for (const QByteArray& bytes :
         {QByteArray(), QByteArray(39, '\0'), QByteArray(3524, 'x'), noPixels, tableCut, tooManyColours})
        EXPECT_FALSE(DecodeDib(bytes).has_value()) << bytes.size() << " bytes";
}
