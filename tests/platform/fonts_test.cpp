#include "platform/widgets/fonts.h"
#include "tests/support/qt_printers.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct FaceCase {
    const char* named; // as a layout names it
    int pixels;
    bool bold;
    const char* family; // the face that draws it
    int height;         // its line, ascent and descent
    bool latin1;        // draws the Latin-1 letters and signs too
};

constexpr FaceCase kFaceCases[] = {
    {"MS Sans Serif", 11, false, "Pelloway Sans 11", 13, true},
    {"MS Sans Serif", 11, true, "Pelloway Sans 11", 13, false},
    {"MS Sans Serif", 13, false, "Pelloway Sans 13", 16, false},
    {"MS Sans Serif", 13, true, "Pelloway Sans 13", 16, false},
    {"MS Sans Serif", 16, false, "Pelloway Sans 16", 20, false},
    {"MS Sans Serif", 16, true, "Pelloway Sans 16", 20, false},
    {"Times New Roman", 16, true, "Pelloway Serif 16", 19, false},
};

QFont FontOf(const FaceCase& c)
{
    return PixelFont(c.pixels, c.bold, QString::fromLatin1(c.named));
}

QString Printable()
{
    QString text;
    for (char16_t ch = 0x21; ch < 0x7F; ++ch)
        text += QChar(ch);
    return text;
}

// `text` in black on white at `scale`, from the font's top-left corner.
QImage Draw(const QFont& font, const QString& text, int scale)
{
    const QFontMetrics metrics(font);
    QImage image(QSize(metrics.horizontalAdvance(text), metrics.height()) * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(0, metrics.ascent()), text);
    return image;
}

// The pixels of `image` other than black and white.
int OtherColours(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
            if (pixel != 0 && pixel != 0xFFFFFF) ++count;
        }
    return count;
}

// Rows of "#" for black and "." for white.
QStringList Rows(const QImage& image)
{
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x)
            row += (image.pixel(x, y) & 0xFFFFFF) == 0 ? u'#' : u'.';
        rows << row;
    }
    return rows;
}

} // namespace

// Each font the layouts name is drawn in its own face, loaded from the
// resources, in the style asked for: no stand-in, no emboldened regular.
TEST(PixelFontTest, eachNamedFontIsDrawnInItsOwnFace)
{
    for (const FaceCase& c : kFaceCases) {
        SCOPED_TRACE(testing::Message() << c.named << " " << c.pixels << (c.bold ? " bold" : ""));
        const QFont font = FontOf(c);
        EXPECT_EQ(FaceFamily(QString::fromLatin1(c.named), c.pixels).toStdString(), c.family);
        EXPECT_EQ(font.pixelSize(), c.pixels);
        const QFontInfo drawn(font);
        EXPECT_EQ(drawn.family().toStdString(), c.family);
        EXPECT_EQ(drawn.bold(), c.bold);
        EXPECT_EQ(QFontMetrics(font).height(), c.height);
        EXPECT_EQ(QFontMetrics(font).leading(), 0);
        const QRawFont raw = QRawFont::fromFont(font);
        EXPECT_EQ(raw.familyName().toStdString(), c.family);
        QString missing;
        for (char16_t ch = 0x20; ch < 0x100; ++ch)
            if ((ch < 0x7F || (c.latin1 && ch >= 0xA0)) && !raw.supportsCharacter(QChar(ch))) missing += QChar(ch);
        EXPECT_EQ(missing, QString());
    }
}

// A family or size with no face of its own is the system's sans.
TEST(PixelFontTest, aFontWithNoFaceOfItsOwnIsTheSystemsSans)
{
    EXPECT_EQ(FaceFamily(QStringLiteral("MS Sans Serif"), 12), QString());
    EXPECT_EQ(FaceFamily(QStringLiteral("Courier New"), 11), QString());
    const QFontInfo drawn(PixelFont(12));
    EXPECT_FALSE(drawn.family().startsWith(QLatin1String("Pelloway")));
    EXPECT_EQ(drawn.pixelSize(), 12);
}

// The outlines are pixel squares: drawn, a glyph is exactly its pixels, one
// pixel apart from the next.
TEST(PixelFontTest, aFaceDrawsExactlyItsPixels)
{
    const QImage image = Draw(PixelFont(11), QStringLiteral("a1"), 1);
    const QStringList expected = {
        "...........", "...........", "...........", "........#..", ".......##..", ".###....#..", "....#...#..",
        ".####...#..", "#...#...#..", "#...#...#..", ".####...#..", "...........", "...........",
    };
    EXPECT_EQ(Rows(image), expected);
}

// At 1x only the text's colour and its ground; at 2x and 3x each pixel of
// the 1x picture is a 2 x 2 or 3 x 3 block, in every face.
TEST(PixelFontTest, everyScaleDrawsTheSamePixelsInWholeBlocks)
{
    for (const FaceCase& c : kFaceCases) {
        SCOPED_TRACE(testing::Message() << c.named << " " << c.pixels << (c.bold ? " bold" : ""));
        QString text = Printable();
        if (c.latin1)
            for (char16_t ch = 0xA1; ch < 0x100; ++ch)
                text += QChar(ch);
        const QImage single = Draw(FontOf(c), text, 1);
        EXPECT_EQ(OtherColours(single), 0);
        for (const int scale : {2, 3}) {
            QImage scaled = Draw(FontOf(c), text, scale);
            scaled.setDevicePixelRatio(1);
            EXPECT_EQ(scaled, single.scaled(single.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation))
                << "at " << scale << "x";
        }
    }
}

// A character no face draws comes from the system's fonts, unsmoothed too.
TEST(PixelFontTest, aCharacterNoFaceDrawsIsTheFallbacksUnsmoothed)
{
    const QFont font = PixelFont(11);
    EXPECT_FALSE(QRawFont::fromFont(font).supportsCharacter(QChar(0x20AC)));
    const QImage image = Draw(font, QStringLiteral("\u20AC\u03A9"), 1);
    EXPECT_EQ(OtherColours(image), 0);
    EXPECT_TRUE(Rows(image).join(QString()).contains(u'#'));
}
