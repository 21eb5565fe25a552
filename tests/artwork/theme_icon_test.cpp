// The icon files the desktop's icon theme gets: one per size, each sharp in
// the card palette, and the large ones drawn at their own resolution.
#include "platform/bitmap_loader.h"
#include "tests/artwork/artwork_names.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

QString IconPath(int size)
{
    return QStringLiteral(PELLOWAY_THEME_ICON_DIR "/icon-%1.png").arg(size);
}

QImage Icon(int size)
{
    return QImage(IconPath(size));
}

class ThemeIconTest : public ::testing::TestWithParam<int> {};

TEST_P(ThemeIconTest, isASquareChipOnBaizeInTheCardPalette)
{
    const int size = GetParam();
    const QImage icon = Icon(size);
    ASSERT_FALSE(icon.isNull()) << IconPath(size).toStdString();
    ASSERT_EQ(icon.size(), QSize(size, size));
    // Only the sixteen colours of the cards, all opaque: a smoothed
    // resample would bring in colours between them.
    const QList<QRgb> palette = platform::LoadBitmapByName(artwork_test::kFolder, QStringLiteral("AC"))->colorTable();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QRgb p = icon.pixel(x, y);
            ASSERT_EQ(qAlpha(p), 255) << "pixel " << x << "," << y;
            ASSERT_TRUE(palette.contains(p)) << "pixel " << x << "," << y;
        }
    // Baize green or teal in the corners and above the chip, whose black
    // edge comes first down the middle; the white spade in the centre.
    const auto baize = [&](int x, int y) {
        return icon.pixel(x, y) == qRgb(0, 128, 0) || icon.pixel(x, y) == qRgb(0, 128, 128);
    };
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{size - 1, 0}, std::pair{0, size - 1}})
        EXPECT_TRUE(baize(x, y)) << "pixel " << x << "," << y;
    int top = 0;
    while (top < size && baize(size / 2, top))
        ++top;
    ASSERT_LT(top, size / 8 + 1);
    EXPECT_EQ(icon.pixel(size / 2, top), qRgb(0, 0, 0));
    EXPECT_EQ(icon.pixel(size / 2, size / 2), qRgb(255, 255, 255));
}

INSTANTIATE_TEST_SUITE_P(EverySize, ThemeIconTest, ::testing::Values(16, 24, 32, 48, 64, 128, 256));

// Which part of the chip a pixel belongs to, whatever its shading: the
// baize, the black edge, the red, or the white inserts, ring and spade.
int Part(QRgb p)
{
    if (p == qRgb(0, 128, 0) || p == qRgb(0, 128, 128)) return 0;
    if (p == qRgb(0, 0, 0)) return 1;
    if (p == qRgb(255, 0, 0) || p == qRgb(128, 0, 0)) return 2;
    return 3;
}

TEST(ThemeIconsTest, theLargeSizesAreDrawnAtTheirOwnResolutionToThe64PixelDesign)
{
    const QImage drawing = Icon(64);
    ASSERT_EQ(drawing.size(), QSize(64, 64));
    for (const int factor : {2, 4}) {
        const QImage large = Icon(64 * factor);
        ASSERT_EQ(large.size(), QSize(64 * factor, 64 * factor));
        // An enlargement repeats every pixel in a 2 x 2 block; a drawing of
        // its own has curves that step inside those blocks all round the
        // chip.
        int stepped = 0;
        for (int y = 0; y < large.height(); y += 2)
            for (int x = 0; x < large.width(); x += 2) {
                const QRgb p = large.pixel(x, y);
                stepped += large.pixel(x + 1, y) != p || large.pixel(x, y + 1) != p || large.pixel(x + 1, y + 1) != p;
            }
        EXPECT_GT(stepped, 2 * large.width()) << "x" << factor;
        // Read at the middle of each 64-pixel cell it is the same chip.
        int agree = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                agree +=
                    Part(large.pixel(x * factor + factor / 2, y * factor + factor / 2)) == Part(drawing.pixel(x, y));
        EXPECT_GT(agree, 64 * 64 * 9 / 10) << "x" << factor;
    }
}

TEST(ThemeIconsTest, the32PixelSizeIsTheWindowIconItself)
{
    QFile theme(IconPath(32)), window(QStringLiteral(":/icons/icon.png"));
    ASSERT_TRUE(theme.open(QIODevice::ReadOnly));
    ASSERT_TRUE(window.open(QIODevice::ReadOnly));
    EXPECT_EQ(theme.readAll(), window.readAll());
}

} // namespace
