// The card control shows the stored pictures: every number's face, every
// design's back, and on screens that scale by 2 or 3 each picture pixel
// becomes a solid block of its palette colour.
#include "cards/ombrel_cards.h"
#include "platform/bitmap_loader.h"
#include "tests/artwork/artwork_names.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

QImage Stored(const QString& name)
{
    // A card holds its picture as colours, ready to draw.
    return platform::LoadBitmapByName(artwork_test::kFolder, name)->convertToFormat(QImage::Format_RGB32);
}

// Numbers run in blocks of thirteen: clubs, hearts, spades, diamonds, each
// from the ace up to the king.
QString FaceForNumber(int number)
{
    const QString blocks = QStringLiteral("CHSD");
    return QString(artwork_test::kRanks[(number - 1) % 13]) + blocks[(number - 1) / 13];
}

TEST(CardControlPicturesTest, everyNumberFaceUpShowsItsFace)
{
    TOmbrelCards card;
    card.SetCardSide(sFront);
    for (int n = 1; n <= 52; ++n) {
        card.SetCardNumber(FCardNumberSet(n));
        const QString name = FaceForNumber(n);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(card.ShownResource(), name);
        EXPECT_EQ(card.Picture(), Stored(name));
    }
}

TEST(CardControlPicturesTest, everyDesignFaceDownShowsItsBack)
{
    TOmbrelCards card;
    card.SetCardNumber(FCardNumberSet(25));
    card.SetCardSide(sBack);
    for (int d = 1; d <= 10; ++d) {
        card.SetCardDesign(FDesignsAvailableSet(d));
        const QString name = QStringLiteral("BACK%1").arg(d);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(card.ShownResource(), name);
        EXPECT_EQ(card.Picture(), Stored(name));
    }
}

struct ScaleCase {
    int scale;
    int number;
    int design;
    FCardSideSet side;
};

void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << "x" << c.scale << (c.side == sFront ? " face " : " back ") << (c.side == sFront ? c.number : c.design);
}

std::string ScaleName(const ::testing::TestParamInfo<ScaleCase>& param)
{
    // Appended piece by piece: GCC 12 at -O2 takes a chain of string
    // concatenations that starts with a literal for an overlapping copy.
    const ScaleCase& c = param.param;
    std::string name = "x";
    name += std::to_string(c.scale);
    name += c.side == sFront ? "_face" : "_back";
    name += std::to_string(c.side == sFront ? c.number : c.design);
    return name;
}

class HighDpiRenderingTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(HighDpiRenderingTest, eachPixelBecomesASolidBlockOfItsColour)
{
    const ScaleCase c = GetParam();
    TOmbrelCards card;
    card.SetCardNumber(FCardNumberSet(c.number));
    card.SetCardDesign(FDesignsAvailableSet(c.design));
    card.SetCardSide(c.side);
    const QImage picture = card.Picture().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), QSize(TOmbrelCards::kWidth, TOmbrelCards::kHeight));

    QImage screen(picture.width() * c.scale, picture.height() * c.scale, QImage::Format_RGB32);
    screen.fill(Qt::magenta);
    screen.setDevicePixelRatio(c.scale);
    card.render(&screen);

    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb want = picture.pixel(x, y);
            for (int j = 0; j < c.scale; ++j)
                for (int i = 0; i < c.scale; ++i)
                    ASSERT_EQ(screen.pixel(x * c.scale + i, y * c.scale + j), want)
                        << "card pixel " << x << "," << y << " block " << i << "," << j;
        }
}

INSTANTIATE_TEST_SUITE_P(Scales, HighDpiRenderingTest,
                         ::testing::Values(ScaleCase{2, 38, 1, sFront}, ScaleCase{3, 38, 1, sFront},
                                           ScaleCase{2, 12, 1, sFront}, ScaleCase{3, 27, 1, sFront},
                                           ScaleCase{2, 1, 4, sBack}, ScaleCase{3, 1, 9, sBack}),
                         ScaleName);

} // namespace
