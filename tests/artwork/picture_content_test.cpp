// What the pictures show: the common frame, the colours each face may use,
// and that no two pictures are the same.
#include "platform/bitmap_loader.h"
#include "tests/artwork/artwork_names.h"

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

using artwork_test::AllNames;
using artwork_test::FaceNames;

constexpr int kWidth = 71, kHeight = 95;
constexpr int kBlack = 0, kMaroon = 1, kSilver = 7, kGrey = 8, kWhite = 15;
// The court figures' frame: any colour is allowed on and inside it.
constexpr int kCourtLeft = 12, kCourtTop = 7, kCourtRight = 58, kCourtBottom = 87;

QImage Picture(const QString& name)
{
    return *platform::LoadBitmapByName(artwork_test::kFolder, name);
}

bool IsCorner(int x, int y)
{
    const int cx = x < kWidth / 2 ? x : kWidth - 1 - x;
    const int cy = y < kHeight / 2 ? y : kHeight - 1 - y;
    return cx + cy <= 1;
}

class EveryPictureTest : public ::testing::TestWithParam<QString> {};

TEST_P(EveryPictureTest, hasTheBlackOutlineWithRoundedCorners)
{
    const QImage p = Picture(GetParam());
    ASSERT_EQ(p.size(), QSize(kWidth, kHeight));
    for (int x = 0; x < kWidth; ++x)
        for (const int y : {0, kHeight - 1})
            EXPECT_EQ(p.pixelIndex(x, y), IsCorner(x, y) ? kGrey : kBlack) << "pixel " << x << "," << y;
    for (int y = 1; y < kHeight - 1; ++y)
        for (const int x : {0, kWidth - 1})
            EXPECT_EQ(p.pixelIndex(x, y), IsCorner(x, y) ? kGrey : kBlack) << "pixel " << x << "," << y;
    // The pixel diagonally inside each corner is black.
    for (const auto& [x, y] :
         {std::pair{1, 1}, std::pair{kWidth - 2, 1}, std::pair{1, kHeight - 2}, std::pair{kWidth - 2, kHeight - 2}})
        EXPECT_EQ(p.pixelIndex(x, y), kBlack) << "pixel " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(AllPictures, EveryPictureTest, ::testing::ValuesIn(AllNames()), artwork_test::PictureName);

class EveryFaceTest : public ::testing::TestWithParam<QString> {};

TEST_P(EveryFaceTest, usesOnlyTheColoursOfItsSuit)
{
    const QString name = GetParam();
    const QChar suit = name[1], rank = name[0];
    const bool red = suit == u'D' || suit == u'H';
    const bool court = rank == u'J' || rank == u'Q' || rank == u'K';
    std::set<int> allowed = {kWhite, kBlack, kGrey};
    if (red)
        allowed.insert(kMaroon);
    else
        allowed.insert(kSilver);
    const QImage p = Picture(name);
    int inked = 0;
    for (int y = 1; y < kHeight - 1; ++y)
        for (int x = 1; x < kWidth - 1; ++x) {
            const int index = p.pixelIndex(x, y);
            const bool inFrame = x >= kCourtLeft && x <= kCourtRight && y >= kCourtTop && y <= kCourtBottom;
            if (court && inFrame) continue;
            EXPECT_TRUE(allowed.count(index)) << "colour " << index << " at " << x << "," << y;
            // Grey belongs to the outline's corners only.
            EXPECT_NE(index, kGrey) << "at " << x << "," << y;
            if (index == (red ? kMaroon : kBlack)) ++inked;
        }
    EXPECT_GT(inked, 40) << "the suit's ink should show outside any frame";
    // The face is white inside the outline next to every side.
    for (const auto& [x, y] : {std::pair{1, 47}, std::pair{69, 47}, std::pair{35, 1}, std::pair{35, 93}})
        EXPECT_EQ(p.pixelIndex(x, y), kWhite) << "pixel " << x << "," << y;
}

TEST_P(EveryFaceTest, bottomRightIndexIsTheTopLeftOneTurnedHalfAround)
{
    const QImage p = Picture(GetParam());
    int inked = 0;
    for (int y = 1; y <= 24; ++y)
        for (int x = 1; x <= 11; ++x) {
            EXPECT_EQ(p.pixelIndex(x, y), p.pixelIndex(kWidth - 1 - x, kHeight - 1 - y)) << "pixel " << x << "," << y;
            inked += p.pixelIndex(x, y) != kWhite;
        }
    EXPECT_GT(inked, 30) << "rank and pip";
}

INSTANTIATE_TEST_SUITE_P(AllFaces, EveryFaceTest, ::testing::ValuesIn(FaceNames()), artwork_test::PictureName);

TEST(ArtworkContentTest, courtFiguresArePaintedInSeveralColours)
{
    for (const QString& name : FaceNames()) {
        if (name[0] != u'J' && name[0] != u'Q' && name[0] != u'K') continue;
        const QImage p = Picture(name);
        std::set<int> used;
        for (int y = kCourtTop; y <= kCourtBottom; ++y)
            for (int x = kCourtLeft; x <= kCourtRight; ++x)
                used.insert(p.pixelIndex(x, y));
        EXPECT_GE(used.size(), 6u) << name.toStdString();
    }
}

TEST(ArtworkContentTest, courtFiguresAreDoubleHeadedWithAClearDivisionAndHeadroom)
{
    constexpr int kMiddle = (kCourtTop + kCourtBottom) / 2;
    for (const QString& name : FaceNames()) {
        if (name[0] != u'J' && name[0] != u'Q' && name[0] != u'K') continue;
        const QImage p = Picture(name);
        const int ink = name[1] == u'D' || name[1] == u'H' ? kMaroon : kBlack;
        for (int x = kCourtLeft + 1; x < kCourtRight; ++x) {
            // A rule in the suit's ink across the middle, white just above
            // and below it, so the two heads are cleanly parted.
            EXPECT_EQ(p.pixelIndex(x, kMiddle), ink) << name.toStdString() << " at " << x;
            EXPECT_EQ(p.pixelIndex(x, kMiddle - 1), kWhite) << name.toStdString() << " at " << x;
            EXPECT_EQ(p.pixelIndex(x, kMiddle + 1), kWhite) << name.toStdString() << " at " << x;
            // Two white rows between each head and the frame.
            for (const int y : {kCourtTop + 1, kCourtTop + 2, kCourtBottom - 1, kCourtBottom - 2})
                EXPECT_EQ(p.pixelIndex(x, y), kWhite) << name.toStdString() << " at " << x << "," << y;
        }
        // The lower half is the upper one turned half around.
        for (int y = kCourtTop; y < kMiddle; ++y)
            for (int x = kCourtLeft; x <= kCourtRight; ++x)
                ASSERT_EQ(p.pixelIndex(x, y), p.pixelIndex(kCourtLeft + kCourtRight - x, kCourtTop + kCourtBottom - y))
                    << name.toStdString() << " at " << x << "," << y;
    }
}

// The colour covering most of a court figure, apart from white, black and
// the skin-and-shading greys: its dress.
int Dress(const QImage& p)
{
    std::map<int, int> count;
    for (int y = kCourtTop + 1; y < kCourtBottom; ++y)
        for (int x = kCourtLeft + 1; x < kCourtRight; ++x)
            ++count[p.pixelIndex(x, y)];
    for (const int plain : {kBlack, kWhite, kSilver, kGrey})
        count.erase(plain);
    const auto most =
        std::max_element(count.begin(), count.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == count.end() ? -1 : most->first;
}

TEST(ArtworkContentTest, courtsOfEachRankAreDressedInADifferentColourPerSuit)
{
    // The dress names the suit at a glance: one colour for all three
    // courts of a suit, and another for each suit.
    for (const QChar rank : {u'J', u'Q', u'K'}) {
        std::set<int> dress;
        for (const QChar suit : {u'C', u'D', u'H', u'S'}) {
            const int colour = Dress(Picture(QString(rank) + suit));
            ASSERT_NE(colour, -1);
            dress.insert(colour);
            EXPECT_EQ(colour, Dress(Picture(QString(u'K') + suit)))
                << QString(rank).toStdString() << " of " << QString(suit).toStdString();
        }
        EXPECT_EQ(dress.size(), 4u) << QString(rank).toStdString();
    }
}

// Where a colour meets another between the pips: for every pixel, whether
// it differs from its right and from its lower neighbour. The rule across
// the middle, in the suit's ink, is left out.
std::vector<bool> ColourEdges(const QImage& p)
{
    constexpr int kMiddle = (kCourtTop + kCourtBottom) / 2;
    std::vector<bool> edges;
    for (int y = kCourtTop + 1; y < kCourtBottom; ++y)
        for (int x = kCourtLeft + 11; x < kCourtRight - 10; ++x) {
            const bool nearRule = y >= kMiddle - 1 && y <= kMiddle + 1;
            edges.push_back(!nearRule && p.pixelIndex(x, y) != p.pixelIndex(x + 1, y));
            edges.push_back(!nearRule && p.pixelIndex(x, y) != p.pixelIndex(x, y + 1));
        }
    return edges;
}

TEST(ArtworkContentTest, courtsOfOneRankAreDrawnApartNotOnlyRecoloured)
{
    // A court recoloured from another keeps its every outline, so the two
    // share nearly all the places where colours meet; figures drawn apart
    // share well under two thirds of them.
    const QString suits = artwork_test::kSuits;
    for (const QChar rank : {u'J', u'Q', u'K'})
        for (int i = 0; i < suits.size(); ++i)
            for (int j = i + 1; j < suits.size(); ++j) {
                const QString a = QString(rank) + suits[i], b = QString(rank) + suits[j];
                const std::vector<bool> ea = ColourEdges(Picture(a)), eb = ColourEdges(Picture(b));
                int either = 0, one = 0;
                for (std::size_t k = 0; k < ea.size(); ++k) {
                    either += ea[k] || eb[k];
                    one += ea[k] != eb[k];
                }
                EXPECT_GT(one * 3, either) << a.toStdString() << " and " << b.toStdString();
            }
}

TEST(ArtworkContentTest, backsFillTheCardEdgeToEdgeInSeveralColours)
{
    for (const QString& name : artwork_test::BackNames()) {
        const QImage p = Picture(name);
        std::set<int> used;
        for (int y = 1; y < kHeight - 1; ++y)
            for (int x = 1; x < kWidth - 1; ++x)
                used.insert(p.pixelIndex(x, y));
        EXPECT_GE(used.size(), 4u) << name.toStdString();
        // No white margin: the ring just inside the outline is mostly picture.
        int white = 0, ring = 0;
        for (int y = 1; y < kHeight - 1; ++y)
            for (int x = 1; x < kWidth - 1; ++x) {
                if (x != 1 && x != kWidth - 2 && y != 1 && y != kHeight - 2) continue;
                ++ring;
                white += p.pixelIndex(x, y) == kWhite;
            }
        EXPECT_LT(white * 4, ring) << name.toStdString();
    }
}

// The share of the box's pixels (inclusive corners) whose colour is not
// one of `ground`.
double Covered(const QImage& p, QRect box, const std::set<int>& ground)
{
    int covered = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            covered += !ground.count(p.pixelIndex(x, y));
    return double(covered) / (box.width() * box.height());
}

struct OpenGround {
    const char* name;
    const char* where;
    QRect box;
    std::set<int> ground;
};

TEST(ArtworkContentTest, backsOnOpenGroundLeaveNoPartOfTheCardBare)
{
    constexpr int kAqua = 14, kTeal = 6, kBlue = 12;
    const OpenGround cases[] = {
        {"BACK6", "the middle third, between the fish", QRect(QPoint(23, 1), QPoint(46, 93)), {kAqua, kTeal}},
        {"BACK7", "the left 40%", QRect(QPoint(1, 1), QPoint(27, 93)), {kBlue, kWhite}},
        {"BACK8", "the left 40%", QRect(QPoint(1, 1), QPoint(27, 93)), {kBlack}},
    };
    for (const OpenGround& c : cases)
        EXPECT_GT(Covered(Picture(QString::fromLatin1(c.name)), c.box, c.ground), 0.25) << c.name << ": " << c.where;
}

TEST(ArtworkContentTest, theHandsCuffIsWhiteAndOutlinedApartFromTheHand)
{
    const QImage p = Picture(QStringLiteral("BACK1"));
    // Across the wrist: the white hand, a black outline, the white cuff, a
    // black outline, the sleeve.
    int white = 0;
    for (int y = 75; y <= 79; ++y)
        for (int x = 24; x <= 43; ++x)
            white += p.pixelIndex(x, y) == kWhite;
    EXPECT_GT(white, 5 * 20 * 8 / 10);
    EXPECT_EQ(p.pixelIndex(35, 72), kWhite) << "the hand";
    for (int x = 23; x <= 45; ++x) {
        EXPECT_EQ(p.pixelIndex(x, 73), kBlack) << "between hand and cuff at " << x;
        EXPECT_EQ(p.pixelIndex(x, 81), kBlack) << "between cuff and sleeve at " << x;
    }
}

TEST(ArtworkContentTest, everyPictureDiffersFromEveryOther)
{
    const QStringList names = AllNames();
    std::vector<QImage> pictures;
    for (const QString& n : names)
        pictures.push_back(Picture(n));
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i], pictures[j])
                << names[int(i)].toStdString() << " and " << names[int(j)].toStdString();
}

TEST(ArtworkContentTest, theIconIsA32PixelPictureInThePalette)
{
    QImage icon(QStringLiteral(":/icons/icon.png"));
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(icon.format(), QImage::Format_Indexed8);
    EXPECT_LE(icon.colorCount(), 16);
    const QImage card = Picture(QStringLiteral("AC"));
    const QList<QRgb> palette = card.colorTable();
    std::set<int> used;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            EXPECT_TRUE(palette.contains(icon.pixel(x, y) | 0xFF000000u)) << "pixel " << x << "," << y;
            EXPECT_EQ(qAlpha(icon.pixel(x, y)), 255);
            used.insert(int(icon.pixel(x, y)));
        }
    EXPECT_GE(used.size(), 3u);
}

} // namespace
