// The card faces: the white card with its corner indices, the pips of the
// number cards in their usual places, and the aces.
#include "tools/cards/pictures.h"

#include <array>

namespace art {
namespace {

constexpr int kMidX = kCardWidth / 2;  // 35, the middle column
constexpr int kMidY = kCardHeight / 2; // 47, the middle row

// Pip centres: three columns and the rows of the usual layouts.
constexpr int kLeft = 21, kRight = 49;
constexpr int kTop = 17, kBottom = 77;
constexpr int kThirdUp = 37, kThirdDown = 57;     // four rows: 9 and 10
constexpr int kQuarterUp = 32, kQuarterDown = 62; // between rows of three: 7 and 8
constexpr int kSixthUp = 27, kSixthDown = 67;     // the middle pips of the 10

struct Layout {
    int count;
    std::array<Point, 10> at;
};

// Centre of every pip, card by card.
constexpr std::array<Layout, 9> kLayouts = {{
    {2, {{{kMidX, kTop}, {kMidX, kBottom}}}},
    {3, {{{kMidX, kTop}, {kMidX, kMidY}, {kMidX, kBottom}}}},
    {4, {{{kLeft, kTop}, {kRight, kTop}, {kLeft, kBottom}, {kRight, kBottom}}}},
    {5, {{{kLeft, kTop}, {kRight, kTop}, {kMidX, kMidY}, {kLeft, kBottom}, {kRight, kBottom}}}},
    {6, {{{kLeft, kTop}, {kRight, kTop}, {kLeft, kMidY}, {kRight, kMidY}, {kLeft, kBottom}, {kRight, kBottom}}}},
    {7,
     {{{kLeft, kTop},
       {kRight, kTop},
       {kMidX, kQuarterUp},
       {kLeft, kMidY},
       {kRight, kMidY},
       {kLeft, kBottom},
       {kRight, kBottom}}}},
    {8,
     {{{kLeft, kTop},
       {kRight, kTop},
       {kMidX, kQuarterUp},
       {kLeft, kMidY},
       {kRight, kMidY},
       {kMidX, kQuarterDown},
       {kLeft, kBottom},
       {kRight, kBottom}}}},
    {9,
     {{{kLeft, kTop},
       {kRight, kTop},
       {kLeft, kThirdUp},
       {kRight, kThirdUp},
       {kMidX, kMidY},
       {kLeft, kThirdDown},
       {kRight, kThirdDown},
       {kLeft, kBottom},
       {kRight, kBottom}}}},
    {10,
     {{{kLeft, kTop},
       {kRight, kTop},
       {kMidX, kSixthUp},
       {kLeft, kThirdUp},
       {kRight, kThirdUp},
       {kLeft, kThirdDown},
       {kRight, kThirdDown},
       {kMidX, kSixthDown},
       {kLeft, kBottom},
       {kRight, kBottom}}}},
}};

// A sprite centred on (cx, cy); below the middle row it is drawn turned
// half around, exactly where the turned copy of its upper twin would fall.
void PlaceCentred(Canvas& c, const Sprite& s, int cx, int cy)
{
    if (cy <= kMidY) {
        c.Blit(s, cx - s.w / 2, cy - s.h / 2);
        return;
    }
    const int ux = kCardWidth - 1 - cx, uy = kCardHeight - 1 - cy;
    c.Blit(s, kCardWidth - (ux - s.w / 2) - s.w, kCardHeight - (uy - s.h / 2) - s.h, Turn::kHalf);
}

void DrawCorners(Canvas& c, int rank, Suit suit)
{
    const Sprite glyph = RankGlyph(rank, Ink(suit));
    const Sprite pip = SmallPip(suit, Ink(suit));
    const int gx = 6 - glyph.w / 2, gy = 4;
    const int px = 6 - pip.w / 2, py = 14;
    for (const bool turned : {false, true}) {
        const Turn t = turned ? Turn::kHalf : Turn::kNone;
        auto at = [&](int x, int y, const Sprite& s) {
            if (turned)
                c.Blit(s, kCardWidth - x - s.w, kCardHeight - y - s.h, t);
            else
                c.Blit(s, x, y, t);
        };
        at(gx, gy, glyph);
        at(px, py, pip);
    }
}

// Large pips for the aces, built from discs and polygons. Coordinates of
// the polygons are in half pixels.
void BigHeart(Canvas& c, int cx, int cy, std::uint8_t ink)
{
    c.FillEllipse(cx - 14, cy - 14, cx, cy, ink);
    c.FillEllipse(cx, cy - 14, cx + 14, cy, ink);
    c.FillPolygon({{2 * cx - 27, 2 * cy - 8}, {2 * cx + 29, 2 * cy - 8}, {2 * cx + 1, 2 * cy + 32}}, ink, 2);
}

void BigDiamond(Canvas& c, int cx, int cy, std::uint8_t ink)
{
    c.FillPolygon(
        {{2 * cx + 1, 2 * cy - 37}, {2 * cx + 26, 2 * cy + 1}, {2 * cx + 1, 2 * cy + 39}, {2 * cx - 24, 2 * cy + 1}},
        ink, 2);
}

void BigClub(Canvas& c, int cx, int cy, std::uint8_t ink)
{
    c.FillEllipse(cx - 7, cy - 18, cx + 7, cy - 4, ink);
    c.FillEllipse(cx - 15, cy - 6, cx - 1, cy + 8, ink);
    c.FillEllipse(cx + 1, cy - 6, cx + 15, cy + 8, ink);
    c.FillRect(cx - 4, cy - 6, 9, 9, ink);
    // The stem flares into a foot.
    c.FillPolygon({{2 * cx - 1, 2 * cy + 2},
                   {2 * cx + 3, 2 * cy + 2},
                   {2 * cx + 5, 2 * cy + 22},
                   {2 * cx + 13, 2 * cy + 32},
                   {2 * cx - 11, 2 * cy + 32},
                   {2 * cx - 3, 2 * cy + 22}},
                  ink, 2);
}

void DrawAce(Canvas& c, Suit suit)
{
    const std::uint8_t ink = Ink(suit);
    switch (suit) {
    case Suit::kHearts:
        BigHeart(c, kMidX, kMidY, ink);
        break;
    case Suit::kDiamonds:
        BigDiamond(c, kMidX, kMidY, ink);
        break;
    case Suit::kClubs:
        BigClub(c, kMidX, kMidY, ink);
        break;
    case Suit::kSpades:
        DrawAceOfSpades(c);
        break;
    }
}

} // namespace

Canvas BlankCard(std::uint8_t fill)
{
    return Canvas(kCardWidth, kCardHeight, fill);
}

void DrawCardFrame(Canvas& c)
{
    const int w = c.Width(), h = c.Height();
    c.Frame(0, 0, w, h, kBlack);
    for (const int cx : {0, w - 1})
        for (const int cy : {0, h - 1}) {
            const int dx = cx == 0 ? 1 : -1, dy = cy == 0 ? 1 : -1;
            c.Set(cx, cy, kGrey);
            c.Set(cx + dx, cy, kGrey);
            c.Set(cx, cy + dy, kGrey);
            c.Set(cx + dx, cy + dy, kBlack);
        }
}

Canvas DrawFace(int rank, Suit suit)
{
    Canvas c = BlankCard(kWhite);
    if (rank == 1) {
        DrawAce(c, suit);
    } else if (rank <= 10) {
        const Sprite pip = SuitPip(suit, Ink(suit));
        const Layout& layout = kLayouts[std::size_t(rank - 2)];
        for (int i = 0; i < layout.count; ++i)
            PlaceCentred(c, pip, layout.at[std::size_t(i)].x, layout.at[std::size_t(i)].y);
    } else {
        DrawCourt(c, rank, suit);
    }
    DrawCorners(c, rank, suit);
    DrawCardFrame(c);
    return c;
}

} // namespace art
