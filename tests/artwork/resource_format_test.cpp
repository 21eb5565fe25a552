// The 62 stored pictures: which names exist, and the exact bytes of each
// 4-bit device-independent bitmap.
#include "platform/bitmap_loader.h"
#include "tests/artwork/artwork_names.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <array>

namespace {

using artwork_test::AllNames;

// A row of 71 pixels at 4 bits is 284 bits, or 35.5 bytes, and bitmap rows are padded to a
// multiple of four bytes, which gives the stride of 36. The pixel data is then 36 * 95 = 3420
// bytes.
constexpr int kWidth = 71, kHeight = 95, kStride = 36, kPixelBytes = kStride * kHeight;
// Offsets count from the 40-byte info header, with no file header before it. The 16 colour entries
// of 4 bytes end at 104, where the pixels start, and the whole resource is 104 + 3420 = 3524
// bytes.
constexpr int kTableAt = 40, kPixelsAt = kTableAt + 16 * 4, kFileBytes = kPixelsAt + kPixelBytes;

// The standard 16-colour palette as red, green, blue.
constexpr std::array<std::array<int, 3>, 16> kPalette = {{{0, 0, 0},
                                                          {128, 0, 0},
                                                          {0, 128, 0},
                                                          {128, 128, 0},
                                                          {0, 0, 128},
                                                          {128, 0, 128},
                                                          {0, 128, 128},
                                                          {192, 192, 192},
                                                          {128, 128, 128},
                                                          {255, 0, 0},
                                                          {0, 255, 0},
                                                          {255, 255, 0},
                                                          {0, 0, 255},
                                                          {255, 0, 255},
                                                          {0, 255, 255},
                                                          {255, 255, 255}}};

// Reads from any offset, aligned or not, and gives the same value on hosts of either byte order.
// Nothing checks the range, so the caller must know that four bytes exist at `at`.
quint32 U32(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
quint16 U16(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

TEST(ArtworkNamesTest, everyPictureLoadsByItsName)
{
    for (const QString& name : AllNames()) {
        SCOPED_TRACE(name.toStdString());
        const std::optional<QImage> image = platform::LoadBitmapByName(artwork_test::kFolder, name);
        // Stops at the first missing picture, because the next line dereferences the optional.
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->size(), QSize(kWidth, kHeight));
    }
}

TEST(ArtworkNamesTest, noOtherNameLoads)
{
    // Near misses of real names: numbers just outside 1 to 10, a padded number, ten written as 10
    // instead of T, wrong case, stray spaces, an extension and paths. The lookup has to match a
    // name exactly.
    for (const char* name :
         {"",   "BACK0", "BACK11", "BACK", "BACK01", "1C",    "10C",         "ac",        "Ac",   "aC",  "AX",
          "ZC", "XX",    "AC.dib", "AC ",  " AC",    "back1", "../cards/AC", "/cards/AC", "icon", "ACE", "TTC"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(platform::LoadBitmapByName(artwork_test::kFolder, QString::fromLatin1(name)).has_value());
        // The raw bytes must be refused as well as the decoded image, so both entry points keep to
        // the same set of names.
        EXPECT_FALSE(platform::BitmapResourceBytes(artwork_test::kFolder, QString::fromLatin1(name)).has_value());
    }
}

class ResourceBytesTest : public ::testing::TestWithParam<QString> {};

TEST_P(ResourceBytesTest, headerColourTableAndRowsAreExact)
{
    const std::optional<QByteArray> bytes = platform::BitmapResourceBytes(artwork_test::kFolder, GetParam());
    ASSERT_TRUE(bytes.has_value());
    const QByteArray& b = *bytes;
    // Every fixed offset read below lies inside this size, so a mismatch has to end the test here.
    // Equality also rules out trailing bytes after the last row.
    ASSERT_EQ(b.size(), kFileBytes);
    EXPECT_EQ(U32(b, 0), 40u);
    // Width and height are signed fields in the header, hence the casts from the unsigned read.
    EXPECT_EQ(qint32(U32(b, 4)), kWidth);
    EXPECT_EQ(qint32(U32(b, 8)), kHeight); // positive: bottom row first
    // One plane, 4 bits per pixel, then compression 0, which means plain uncompressed rows.
    EXPECT_EQ(U16(b, 12), 1);
    EXPECT_EQ(U16(b, 14), 4);
    EXPECT_EQ(U32(b, 16), 0u);
    EXPECT_EQ(U32(b, 20), quint32(kPixelBytes));
    // The two resolution fields, the colours used and the important colours. Zero colours used
    // means the full 16 entries at this depth, which the pixel offset of 104 relies on.
    for (const int at : {24, 28, 32, 36})
        EXPECT_EQ(U32(b, at), 0u) << "offset " << at;
    for (int i = 0; i < 16; ++i) {
        const int at = kTableAt + 4 * i;
        // The file stores each entry as blue, green, red, reserved, while kPalette is red first,
        // so the indices run 2, 1, 0. Colour 1, {128, 0, 0}, sits at offset 44 as the bytes 0, 0,
        // 128, 0.
        EXPECT_EQ(quint8(b[at]), kPalette[std::size_t(i)][2]) << "blue of colour " << i;
        EXPECT_EQ(quint8(b[at + 1]), kPalette[std::size_t(i)][1]) << "green of colour " << i;
        EXPECT_EQ(quint8(b[at + 2]), kPalette[std::size_t(i)][0]) << "red of colour " << i;
        EXPECT_EQ(quint8(b[at + 3]), 0) << "reserved byte of colour " << i;
    }
    // 71 pixels fill 35 bytes and the high half of the 36th; the low half
    // of the 36th is padding and must be zero in every row.
    for (int row = 0; row < kHeight; ++row)
        EXPECT_EQ(quint8(b[kPixelsAt + row * kStride + kStride - 1]) & 0x0F, 0) << "row " << row;
}

TEST_P(ResourceBytesTest, decodesToTheStoredNibbles)
{
    const QByteArray b = *platform::BitmapResourceBytes(artwork_test::kFolder, GetParam());
    const QImage image = *platform::LoadBitmapByName(artwork_test::kFolder, GetParam());
    // Row 0 of the file is the picture's bottom row; the left pixel is the
    // high nibble.
    for (const int y : {0, 1, 47, 93, 94})
        for (const int x : {0, 1, 2, 35, 69, 70}) {
            // Two pixels share a byte and the rows are flipped. For x = 70, y = 0 the file row is
            // 94, so the offset is 104 + 94 * 36 + 35 = 3523, the last byte of the resource, and
            // the even x takes its high nibble.
            const quint8 byte = quint8(b[kPixelsAt + (kHeight - 1 - y) * kStride + x / 2]);
            const int nibble = x % 2 == 0 ? byte >> 4 : byte & 0x0F;
            EXPECT_EQ(image.pixelIndex(x, y), nibble) << "pixel " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(AllPictures, ResourceBytesTest, ::testing::ValuesIn(AllNames()), artwork_test::PictureName);

} // namespace
