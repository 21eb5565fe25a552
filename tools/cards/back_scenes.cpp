// Backs with scenes: the hand holding aces, the beach, the castle at night
// and the toy robot.
#include "tools/cards/backs.h"

#include <cstdlib>

namespace art::backs {
namespace {

// A point given on a card turned by `angle` degrees about its centre
// (cx, cy); (x, y) is measured from the centre.
Point Turned(int cx, int cy, int x, int y, int angle)
{
    return {cx + (x * Cos4096(angle) - y * Sin4096(angle)) / 4096,
            cy + (x * Sin4096(angle) + y * Cos4096(angle)) / 4096};
}

// A small ace, tilted, for the fan; its index and pip stay upright so
// they keep their crisp pixels.
void TiltedAce(Canvas& c, int cx, int cy, int angle, Suit suit)
{
    constexpr int kHalfW = 14, kHalfH = 20;
    std::vector<Point> corners;
    for (const Point p :
         {Point{-kHalfW, -kHalfH}, Point{kHalfW, -kHalfH}, Point{kHalfW, kHalfH}, Point{-kHalfW, kHalfH}})
        corners.push_back(Turned(cx, cy, p.x, p.y, angle));
    Shape().Poly(corners).Paint(c, kWhite);
    const Sprite glyph = RankGlyph(1, Ink(suit)), small = SmallPip(suit, Ink(suit)), pip = SuitPip(suit, Ink(suit));
    const Point g = Turned(cx, cy, -9, -14, angle), s = Turned(cx, cy, -9, -4, angle), m = Turned(cx, cy, 2, 5, angle);
    c.Blit(glyph, g.x - glyph.w / 2, g.y - glyph.h / 2);
    c.Blit(small, s.x - small.w / 2, s.y - small.h / 2);
    c.Blit(pip, m.x - pip.w / 2, m.y - pip.h / 2);
}

} // namespace

void DrawHand(Canvas& c)
{
    c.Fill(kYellow);
    // A scatter of small olive sparkles over the yellow.
    for (int y = 4; y < kCardHeight - 2; y += 8)
        for (int x = 4 + (y / 8 % 2) * 4; x < kCardWidth - 2; x += 8)
            c.Set(x, y, kOlive);

    // Three aces fanned about a point in the hand.
    constexpr int kPivotX = 35, kPivotY = 61, kReach = 22;
    const Suit suits[3] = {Suit::kSpades, Suit::kHearts, Suit::kClubs};
    const int angles[3] = {-24, 0, 24};
    for (int i = 0; i < 3; ++i) {
        const int a = angles[i];
        TiltedAce(c, kPivotX + kReach * Sin4096(a) / 4096, kPivotY - kReach * Cos4096(a) / 4096, a, suits[i]);
    }

    // The sleeve, striped, widening to the bottom edge.
    Shape().Poly({{24, 80}, {45, 80}, {52, kBottom + 2}, {17, kBottom + 2}}).PaintWith(c, [](int x, int y) {
        return ((x + y / 2) / 3) % 2 ? kRed : kNavy;
    });
    // The fist closed on the cards, thumb up.
    const Sprite fist = Ascii({
        "........0000................", ".......0ffff0...............", ".......0fffff0..............",
        ".......0ffff70..............", ".......0ffff70..............", "......0fffff70..............",
        ".....0ffffff70..............", "....0fffffff70000000000000..", "...0ffffffff70ffffffffff0...",
        "...0fffffff70fffffffffff70..", "..0ffffff700000000000000770.", "..0ffffff70fffffffffffffff70",
        "..0ffffff70ffffffffffffff70.", "..0fffff7000000000000000070.", "..0fffff70ffffffffffffff70..",
        "..0fffff70fffffffffffff70...", "..0ffff700000000000000070...", "..0ffff70ffffffffffff70.....",
        "...0fff70fffffffffff70......", "...0ffff00000000000000......", "....0ffffffffffffff70.......",
        ".....0fffffffffffff0........", ".....0ffffffffffff70........", ".....0ffffffffffff70........",
    });
    c.Blit(fist, 22, 51);
    // The white cuff: its black outline parts it from the white hand, and
    // light grey shading, under the wrist and along the far end and the
    // lower edge, rounds it into a band of cloth.
    Shape().Poly({{22, 73}, {46, 73}, {45, 82}, {23, 82}}).PaintWith(c, [](int x, int y) {
        return (y == 74 && x >= 27 && x <= 41) || y == 80 || x >= 44 ? kSilver : kWhite;
    });
    for (const int x : {28, 40})
        c.FillRect(x, 77, 2, 2, kGrey);
}

void DrawBeach(Canvas& c)
{
    // Light blue sky, paler towards the horizon.
    c.Fill(kAqua);
    Checker(c, 0, 38, kCardWidth, 8, kAqua, kWhite);
    // The sun with short rays.
    c.FillEllipse(43, 7, 59, 23, kYellow);
    for (int a = 0; a < 360; a += 45) {
        const int x0 = 51 + 11 * Cos4096(a) / 4096, y0 = 15 - 11 * Sin4096(a) / 4096;
        const int x1 = 51 + 14 * Cos4096(a) / 4096, y1 = 15 - 14 * Sin4096(a) / 4096;
        c.Line(x0, y0, x1, y1, kYellow);
    }
    // Two small clouds.
    for (const Point p : {Point{6, 12}, Point{18, 26}}) {
        c.FillEllipse(p.x, p.y, p.x + 9, p.y + 5, kWhite);
        c.FillEllipse(p.x + 5, p.y - 3, p.x + 13, p.y + 4, kWhite);
        c.FillEllipse(p.x + 10, p.y, p.x + 18, p.y + 5, kWhite);
    }
    // The sea, with wave crests and a darker band on the horizon.
    c.FillRect(0, 46, kCardWidth, 20, kBlue);
    c.FillRect(0, 46, kCardWidth, 2, kNavy);
    for (int y = 50; y < 64; y += 4)
        for (int x = (y * 7) % 9; x < kCardWidth; x += 9)
            c.FillRect(x, y, 3, 1, kWhite);
    // The sand, rising towards the right, with white foam at its edge.
    Shape()
        .Poly({{0, 66}, {20, 64}, {40, 61}, {kCardWidth, 56}, {kCardWidth, kCardHeight}, {0, kCardHeight}})
        .Paint(c, kYellow, kWhite);
    Scatter dots(7);
    for (int i = 0; i < 60; ++i) {
        const int x = dots.Next(kCardWidth);
        const int y = 62 + dots.Next(32);
        if (c.At(x, y) == kYellow) c.Set(x, y, kOlive);
    }
    // The palm's shadow, then its curved trunk in stacked rings.
    c.FillEllipse(30, 84, 56, 88, kOlive);
    for (int i = 0; i <= 14; ++i) {
        const int t = i * 4096 / 14;
        // A quadratic curve from the foot (44, 86) to the crown (26, 28).
        const int x = (44 * (4096 - t) * (4096 - t) / 4096 + 2 * 46 * (4096 - t) * t / 4096 + 26 * t * t / 4096) / 4096;
        const int y = (86 * (4096 - t) * (4096 - t) / 4096 + 2 * 50 * (4096 - t) * t / 4096 + 28 * t * t / 4096) / 4096;
        const int r = 4 - i / 6;
        Shape().Ellipse(x - r, y - 3, x + r, y + 3).Paint(c, i % 2 ? kOlive : kMaroon, kBlack);
    }
    // Fronds: long curved leaves drooping from the crown.
    struct Frond {
        Point tip, bend;
    };
    const Frond fronds[] = {{{2, 44}, {8, 20}},   {{4, 18}, {14, 12}},  {{24, 6}, {22, 14}},
                            {{46, 12}, {36, 12}}, {{58, 34}, {46, 18}}, {{38, 50}, {40, 30}}};
    for (const Frond& f : fronds) {
        std::vector<Point> edge;
        for (int s = 0; s <= 8; ++s) {
            const int t = s * 512;
            const int x =
                (26 * (4096 - t) * (4096 - t) / 4096 + 2 * f.bend.x * (4096 - t) * t / 4096 + f.tip.x * t * t / 4096) /
                4096;
            const int y =
                (28 * (4096 - t) * (4096 - t) / 4096 + 2 * f.bend.y * (4096 - t) * t / 4096 + f.tip.y * t * t / 4096) /
                4096;
            edge.push_back({x, y});
        }
        Shape leaf;
        for (std::size_t s = 0; s + 1 < edge.size(); ++s) {
            const int width = s < 5 ? 4 : 3 - int(s - 5) / 2;
            leaf.Stroke(edge[s].x, edge[s].y, edge[s + 1].x, edge[s + 1].y, std::max(width, 1));
        }
        leaf.PaintWith(c, [](int x, int y) { return (x + y) % 3 == 0 ? kLime : kGreen; });
        for (std::size_t s = 0; s + 1 < edge.size(); ++s)
            c.Line(edge[s].x, edge[s].y, edge[s + 1].x, edge[s + 1].y, kLime);
    }
    // Coconuts at the crown.
    for (const Point p : {Point{23, 28}, Point{28, 29}, Point{25, 32}})
        Shape().Ellipse(p.x - 2, p.y - 2, p.x + 2, p.y + 2).Paint(c, kMaroon);
}

void DrawCastle(Canvas& c)
{
    c.Fill(kNavy);
    // Stars.
    Scatter stars(11);
    for (int i = 0; i < 40; ++i) {
        // One draw per statement, so the order of the two is fixed.
        const int x = stars.Next(kCardWidth);
        const int y = stars.Next(60);
        c.Set(x, y, i % 4 ? kWhite : kYellow);
    }
    // The full moon with grey seas.
    c.FillEllipse(40, 6, 62, 28, kWhite);
    c.FillEllipse(43, 13, 48, 17, kSilver);
    c.FillEllipse(46, 16, 50, 19, kSilver);
    c.FillEllipse(52, 20, 57, 24, kSilver);
    c.FillEllipse(53, 9, 56, 11, kSilver);
    // Wisps of cloud drifting across.
    for (const Point p : {Point{30, 20}, Point{2, 34}, Point{44, 40}, Point{8, 10}}) {
        c.FillRect(p.x, p.y, 22, 1, kSilver);
        c.FillRect(p.x + 5, p.y + 1, 16, 1, kGrey);
        c.FillRect(p.x + 10, p.y - 1, 8, 1, kGrey);
    }
    // Bats.
    const Sprite bat =
        Ascii({"0.........0", "00..0.0..00", "000.000.000", "00000000000", ".000000000.", "..00...00.."});
    for (const Point p : {Point{45, 14}, Point{3, 15}, Point{19, 6}, Point{29, 13}})
        c.Blit(bat, p.x, p.y);
    // A dark hill.
    c.FillEllipse(-30, 52, 100, 150, kGreen);
    Checker(c, 0, 50, kCardWidth, kCardHeight - 50, kGreen, kBlack);
    // The winding grey path from the bottom to the gate.
    const Point path[] = {{38, 96}, {24, 86}, {42, 76}, {28, 68}, {36, 60}};
    for (std::size_t i = 0; i + 1 < std::size(path); ++i) {
        const int size = 7 - int(i);
        c.ThickLine(path[i].x, path[i].y, path[i + 1].x, path[i + 1].y, size + 2, kSilver);
    }
    for (std::size_t i = 0; i + 1 < std::size(path); ++i) {
        const int size = 7 - int(i);
        c.ThickLine(path[i].x, path[i].y, path[i + 1].x, path[i + 1].y, size, kGrey);
    }
    // The castle: two towers with pointed roofs, a keep and a curtain wall.
    c.FillRect(18, 44, 36, 16, kBlack);
    for (int x = 18; x < 54; x += 4)
        c.FillRect(x, 42, 2, 2, kBlack);
    c.FillRect(28, 30, 16, 16, kBlack);
    for (int x = 28; x < 44; x += 4)
        c.FillRect(x, 28, 2, 2, kBlack);
    for (const int x : {12, 50}) {
        c.FillRect(x, 34, 10, 26, kBlack);
        c.FillPolygon({{x - 1, 35}, {x + 5, 22}, {x + 11, 35}}, kBlack);
        c.Set(x + 5, 21, kBlack);
        c.Set(x + 5, 20, kBlack);
    }
    c.FillPolygon({{32, 29}, {36, 18}, {40, 29}}, kBlack);
    // Lit windows and the gate.
    for (const Point p : {Point{15, 39}, Point{53, 39}, Point{15, 47}, Point{53, 47}, Point{31, 35}, Point{35, 35},
                          Point{39, 35}, Point{24, 48}, Point{46, 48}})
        c.FillRect(p.x, p.y, 2, 3, kYellow);
    c.FillRect(33, 52, 6, 8, kOlive);
    c.FillRect(34, 51, 4, 1, kOlive);
}

void DrawRobot(Canvas& c)
{
    c.Fill(kBlue);
    for (int y = 3; y < kCardHeight; y += 6)
        for (int x = 3; x < kCardWidth; x += 6)
            c.Set(x, y, kNavy);
    // The wind-up key in its back, standing up behind the right shoulder:
    // a steel shaft and a brass bow of two open loops, the blue showing
    // through them, drawn before the robot so the shoulder hides its foot.
    Shape().Rect(56, 15, 4, 21).Paint(c, kSilver);
    c.Line(58, 16, 58, 34, kGrey);
    const Shape bow = Shape()
                          .Ellipse(47, 4, 57, 17)
                          .Ellipse(57, 4, 67, 17)
                          .Rect(54, 8, 6, 6)
                          .CutEllipse(51, 8, 53, 13)
                          .CutEllipse(61, 8, 63, 13);
    // Each loop lit from the upper left, olive where it turns away.
    bow.PaintWith(c, [](int x, int y) {
        const int u = x < 57 ? x - 52 : x - 62;
        return u + (y - 10) > 3 ? kOlive : kYellow;
    });
    // Antenna and head.
    c.Line(35, 6, 35, 12, kBlack);
    Shape().Ellipse(32, 3, 38, 9).Paint(c, kYellow);
    Shape().Rect(23, 12, 25, 18).Paint(c, kRed);
    Shape().Ellipse(26, 16, 32, 22).Paint(c, kYellow);
    Shape().Ellipse(38, 16, 44, 22).Paint(c, kYellow);
    c.FillRect(29, 19, 1, 1, kBlack);
    c.FillRect(41, 19, 1, 1, kBlack);
    Shape().Rect(28, 24, 15, 4).Paint(c, kSilver);
    for (int x = 30; x < 42; x += 2)
        c.Line(x, 25, x, 26, kGrey);
    Shape().Rect(19, 17, 5, 8).Paint(c, kSilver);
    Shape().Rect(47, 17, 5, 8).Paint(c, kSilver);
    // Neck and body with its control panel.
    Shape().Rect(31, 29, 9, 4).Paint(c, kSilver);
    Shape().Rect(17, 32, 37, 32).Paint(c, kRed);
    Shape().Rect(22, 36, 27, 22).Paint(c, kSilver);
    Shape().Ellipse(24, 38, 32, 46).Paint(c, kWhite);
    c.Line(28, 42, 31, 39, kBlack);
    Shape().Rect(35, 38, 12, 5).Paint(c, kTeal);
    c.Line(36, 40, 45, 40, kLime);
    for (int i = 0; i < 4; ++i)
        Shape().Ellipse(24 + 6 * i, 49, 28 + 6 * i, 53).Paint(c, i % 2 ? kYellow : (i ? kLime : kRed));
    for (int x = 25; x < 47; x += 4)
        c.Set(x, 55, kGrey);
    for (const Point p : {Point{19, 34}, Point{51, 34}, Point{19, 61}, Point{51, 61}})
        c.Set(p.x, p.y, kYellow);
    // Arms with claw hands.
    for (const bool right : {false, true}) {
        const int x = right ? 54 : 10;
        Shape().Rect(x, 34, 7, 22).Paint(c, kRed);
        for (int y = 38; y < 54; y += 4)
            c.Line(x + 1, y, x + 5, y, kMaroon);
        Shape().Rect(x - 1, 56, 9, 4).Paint(c, kSilver);
        Shape().Rect(x - 1, 59, 3, 6).Rect(x + 5, 59, 3, 6).Paint(c, kSilver);
    }
    // Legs and feet.
    for (const int x : {22, 38}) {
        Shape().Rect(x, 63, 11, 17).Paint(c, kSilver);
        for (int y = 66; y < 79; y += 3)
            c.Line(x + 1, y, x + 9, y, kGrey);
        Shape().Rect(x - 2, 79, 15, 7).Paint(c, kRed);
    }
}

} // namespace art::backs
