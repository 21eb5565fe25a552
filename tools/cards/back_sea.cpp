// Backs from the sea: the conch shell and the clownfish.
#include "tools/cards/backs.h"

namespace art::backs {

void Clownfish(Canvas& c, int x, int y, bool facingRight, int scale)
{
    // Measures of the 16ths-sized fish, scaled and rounded.
    const auto m = [scale](int v) { return (v * scale + 8) / 16; };
    const int kW = m(27), kH = m(16);
    Canvas f(kW, kH, kClear);
    // Fins behind the body: the dorsal fin, the belly fin and the tail.
    Shape(kW, kH).Ellipse(m(8), 0, m(18), m(6)).Ellipse(m(10), m(11), m(15), m(15)).Paint(f, kRed);
    Shape(kW, kH).Ellipse(0, m(2), m(7), m(8)).Ellipse(0, m(7), m(7), m(13)).Paint(f, kRed);
    for (int j = m(2); j <= m(13); ++j)
        f.Set(0, j, kBlack);
    // The body with three white bands, each bowed towards the head and
    // edged in black.
    const int mid = m(7), band = m(2) + 2;
    auto across = [&](int px, int py, int at) {
        const int dy = py - mid;
        return px - (m(at) - dy * dy * 16 / (14 * scale));
    };
    Shape(kW, kH).Ellipse(m(5), m(2), m(25), m(13)).PaintWith(f, [&](int px, int py) {
        for (const int at : {17, 11, 5}) {
            const int d = across(px, py, at);
            if (d == 0 || d == band - 1) return kBlack;
            if (d > 0 && d < band - 1) return kWhite;
        }
        return kRed;
    });
    // The eye and the mouth.
    f.FillRect(m(21), m(5), m(2), m(2), kBlack);
    f.Set(m(21), m(5), kWhite);
    f.Set(m(25), m(9), kBlack);
    c.Blit(f.Crop(0, 0, kW, kH), x, y, facingRight ? Turn::kNone : Turn::kMirror);
}

namespace {

void Bubble(Canvas& c, Point p)
{
    c.Blit(Ascii({".ff.", "f..f", "f..f", ".ff."}), p.x, p.y);
}

} // namespace

void DrawConch(Canvas& c)
{
    // A sunburst of bright colours behind the shell.
    const std::uint8_t colours[] = {kRed, kYellow, kLime, kAqua, kBlue, kFuchsia};
    constexpr int kCentreX = 35, kCentreY = 40, kRays = 18;
    for (int y = 0; y < kCardHeight; ++y)
        for (int x = 0; x < kCardWidth; ++x) {
            const long long dx = 2 * (x - kCentreX) + 1, dy = 2 * (y - kCentreY) + 1;
            // The ray whose wedge holds the pixel: past its start, not past
            // the next one's.
            for (int k = 0; k < kRays; ++k) {
                const int a0 = k * 360 / kRays, a1 = (k + 1) * 360 / kRays;
                const bool pastStart = Cos4096(a0) * dy - Sin4096(a0) * dx >= 0;
                const bool beforeEnd = Cos4096(a1) * dy - Sin4096(a1) * dx < 0;
                if (pastStart && beforeEnd) {
                    c.Set(x, y, colours[k % 6]);
                    break;
                }
            }
        }
    // The shell, a conch lying on its side: a pointed spire whose whorls
    // wind round to the apex, the broad body whorl, the siphonal canal at
    // the foot and the wide flared lip, pink inside.
    constexpr Point kApex{26, 6};
    constexpr Point kSpireLeft{12, 36}, kSpireRight{44, 30};
    // The lip first, so the body whorl overlaps its root.
    const Shape lip = Shape()
                          .Poly({{38, 28}, {52, 22}, {62, 12}, {66, 22}, {65, 42}, {61, 58}, {52, 72}, {40, 80}})
                          .Ellipse(30, 30, 62, 78);
    const Shape inside = Shape().Ellipse(30, 20, 60, 80);
    lip.PaintWith(c, [&](int x, int y) { return inside.Inside(x, y) ? kFuchsia : kWhite; });
    Shape().Poly({{25, 64}, {41, 64}, {38, 91}, {33, 91}}).Paint(c, kWhite);
    c.Line(35, 70, 35, 89, kSilver);
    Shape().Ellipse(10, 28, 50, 72).PaintWith(c, [](int x, int y) {
        // Growth ridges wind round the whorl in bands.
        return (x + 2 * y) % 10 < 2 ? kSilver : (x + 2 * y) % 10 == 2 ? kGrey : kWhite;
    });
    Shape().Poly({kApex, kSpireRight, {46, 36}, {10, 40}, kSpireLeft}).PaintWith(c, [](int, int) { return kWhite; });
    // The sutures between the spire's whorls, each a little lower on the
    // right, with a row of knobs on every shoulder.
    for (int i = 1; i <= 5; ++i) {
        const Point l{kApex.x + (kSpireLeft.x - kApex.x) * i / 6, kApex.y + (kSpireLeft.y - kApex.y) * i / 6};
        const Point r{kApex.x + (kSpireRight.x - kApex.x) * i / 6, kApex.y + (kSpireRight.y - kApex.y) * i / 6 + 2};
        // Each suture bows down across the front, as a whorl winds round.
        const Point m{(l.x + r.x) / 2, (l.y + r.y) / 2 + 1 + i / 2};
        c.Line(l.x, l.y, m.x, m.y, kGrey);
        c.Line(m.x, m.y, r.x, r.y, kGrey);
        c.Line(l.x, l.y + 1, m.x, m.y + 1, kSilver);
        c.Line(m.x, m.y + 1, r.x, r.y + 1, kSilver);
        for (int k = 1; k <= 3; ++k)
            c.Set(l.x + (r.x - l.x) * k / 4, l.y + (r.y - l.y) * k / 4 - 1, kBlack);
    }
    for (const int x : {14, 22, 30, 38, 46})
        Shape().Poly({{x - 3, 40}, {x, 31 + (x - 14) / 8}, {x + 3, 40}}).Paint(c, kWhite);
    // The opening: a long pink slit under the lip with a red throat.
    Shape().Ellipse(38, 36, 56, 76).Paint(c, kFuchsia, kMaroon);
    Shape().Ellipse(43, 44, 51, 70).Paint(c, kRed, kMaroon);
    c.Line(47, 48, 47, 66, kMaroon);
}

void DrawBlueFish(Canvas& c)
{
    c.Fill(kBlue);
    Checker(c, 0, 70, kCardWidth, 25, kBlue, kNavy);
    // Seaweed swaying up from the bottom: broad strands with leaves.
    for (int i = 0; i < 7; ++i) {
        const int x0 = 3 + i * 11, top = 50 + (i * 7) % 13;
        Shape weed;
        Point last{x0, kBottom + 2};
        for (int y = kBottom; y >= top; y -= 2) {
            const Point p{x0 + 3 * Sin4096((y + i * 9) * 12) / 4096, y};
            weed.Stroke(last.x, last.y, p.x, p.y, y > top + 20 ? 5 : (y > top + 6 ? 4 : 3));
            if ((y + i * 4) % 8 == 0) {
                const bool right = (y / 8 + i) % 2 == 0;
                weed.Ellipse(p.x + (right ? 2 : -7), p.y - 2, p.x + (right ? 7 : -2), p.y + 1);
            }
            last = p;
        }
        weed.PaintWith(c, [i](int x, int y) { return (x + y + i) % 4 == 0 ? kLime : kGreen; });
    }
    Clownfish(c, 5, 8, true);
    Clownfish(c, 38, 24, false);
    Clownfish(c, 12, 40, true);
    for (const Point p : {Point{32, 10}, Point{35, 5}, Point{58, 20}, Point{12, 34}})
        Bubble(c, p);
}

void DrawCyanFish(Canvas& c)
{
    c.Fill(kAqua);
    // Ripples of light in the water: short teal arcs, row on row.
    for (int y = 5; y < kCardHeight; y += 9)
        for (int x = (y / 9 % 2) * 9 + 2; x < kCardWidth; x += 18) {
            c.Line(x, y + 1, x + 1, y, kTeal);
            c.Line(x + 2, y, x + 4, y, kTeal);
            c.Line(x + 5, y, x + 6, y + 1, kTeal);
        }
    // Four large fish swimming to and fro down the card, each crossing the
    // middle, so they fill it from edge to edge.
    constexpr int kScale = 22;
    Clownfish(c, 3, 5, true, kScale);
    Clownfish(c, 31, 27, false, kScale);
    Clownfish(c, 4, 49, true, kScale);
    Clownfish(c, 30, 71, false, kScale);
    for (const Point p : {Point{48, 12}, Point{54, 5}, Point{59, 15}, Point{12, 33}, Point{18, 40}, Point{52, 56},
                          Point{58, 48}, Point{10, 76}, Point{17, 84}})
        Bubble(c, p);
}

} // namespace art::backs
