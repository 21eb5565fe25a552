// Backs from the sea: the conch shell and the clownfish.
#include "tools/cards/backs.h"

#include <cstdlib>

namespace art::backs {

void Clownfish(Canvas& c, int x, int y, bool facingRight, int scale)
{
    // The measures below are those at scale 16, scaled and rounded.
    const auto m = [scale](int v) { return (v * scale + 8) / 16; };
    const int w = m(27), h = m(16);
    Canvas f(w, h, kClear);
    // Fins behind the body: the dorsal fin, the belly fin and the tail.
    Shape(w, h).Ellipse(m(8), 0, m(18), m(6)).Ellipse(m(10), m(11), m(15), m(15)).Paint(f, kRed);
    Shape(w, h).Ellipse(0, m(2), m(7), m(8)).Ellipse(0, m(7), m(7), m(13)).Paint(f, kRed);
    for (int j = m(2); j <= m(13); ++j)
        f.Set(0, j, kBlack);
    // The body with three white bands, each bowed towards the head and
    // edged in black.
    const int mid = m(7), band = m(2) + 2;
    auto across = [&](int px, int py, int at) {
        const int dy = py - mid;
        return px - (m(at) - dy * dy * 16 / (14 * scale));
    };
    Shape(w, h).Ellipse(m(5), m(2), m(25), m(13)).PaintWith(f, [&](int px, int py) {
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
    c.Blit(f.Crop(0, 0, w, h), x, y, facingRight ? Turn::kNone : Turn::kMirror);
}

namespace {

void Bubble(Canvas& c, Point p)
{
    c.Blit(Ascii({".ff.", "f..f", "f..f", ".ff."}), p.x, p.y);
}

} // namespace

void DrawConch(Canvas& c)
{
    // A sunburst of bright colours behind the shell, each ray woven with
    // its darker twin so that the rays frame the shell and do not drown it.
    const std::uint8_t bright[] = {kRed, kYellow, kLime, kAqua, kBlue, kFuchsia};
    const std::uint8_t dark[] = {kMaroon, kOlive, kGreen, kTeal, kNavy, kPurple};
    constexpr int kCentreX = 37, kCentreY = 46, kRays = 18;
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
                    c.Set(x, y, (x + y) % 2 ? bright[k % 6] : dark[k % 6]);
                    break;
                }
            }
        }
    // The shell, seen from its opening, with its point up. The spire first:
    // three whorls, each wider than the one above and set a little to the
    // right, with a knob at each shoulder.
    for (int k = 0; k < 3; ++k) {
        const int top = 4 + 7 * k, cx = 27 + k, half = 3 + 4 * k;
        Shape whorl;
        whorl.Poly({{cx - half + 2, top}, {cx + half - 1, top}, {cx + half + 3, top + 8}, {cx - half - 2, top + 8}});
        whorl.Poly({{cx - half - 3, top + 6}, {cx - half + 1, top + 2}, {cx - half + 1, top + 7}});
        whorl.Poly({{cx + half + 5, top + 6}, {cx + half, top + 2}, {cx + half, top + 7}});
        whorl.PaintWith(c, [&](int x, int y) {
            if (y >= top + 6) return kSilver; // shaded under the next whorl
            return x < cx - half / 2 ? kSilver : kWhite;
        });
    }
    // The body whorl, broad at its shoulder and narrowing to the canal, with
    // blunt knobs standing up along the shoulder: ridged in bands that wind
    // round it and shaded down its left side.
    Shape body;
    body.Ellipse(7, 28, 53, 80).Poly({{7, 40}, {12, 31}, {50, 31}, {40, 78}, {38, 92}, {33, 92}, {30, 78}});
    body.Poly({{10, 34}, {14, 25}, {46, 25}, {50, 34}});
    for (const int x : {12, 20, 28, 36, 44}) {
        const int top = 21 + std::abs(x - 28) / 3;
        body.Poly({{x - 4, 30}, {x - 1, top}, {x + 2, top}, {x + 5, 30}});
    }
    body.PaintWith(c, [](int x, int y) {
        if (y < 30) return (x - 12) % 8 < 3 ? kSilver : kWhite; // the knobs, lit from the right
        const int band = (y * 12 - (x - 30) * (x - 30) / 4 + 1200) % 84;
        if (band < 12) return x < 20 ? kGrey : kSilver;
        if (x < 14 + std::abs(y - 50) / 3) return kSilver;
        return kWhite;
    });
    // The flared lip in front of the body: it rises in a broad wing past
    // the shoulder and curves down to the canal. Its inner face, towards
    // the viewer, is glossy pink, pale at the rim and deep red where it
    // turns into the opening, a dark slit down its inner side.
    const Shape lip = Shape().Poly({{40, 36},
                                    {47, 28},
                                    {52, 17},
                                    {57, 9},
                                    {62, 7},
                                    {66, 13},
                                    {67, 28},
                                    {66, 44},
                                    {62, 58},
                                    {55, 70},
                                    {46, 80},
                                    {40, 88},
                                    {37, 90},
                                    {36, 78},
                                    {37, 56}});
    const auto inner = [](int y) { return 40 - (y - 36) * 4 / 54 - (y - 36) * (90 - y) / 300; };
    // How far a pixel lies from the lip's outer edge, above, below or to
    // the right of it.
    const auto rimDistance = [&](int x, int y) {
        for (int d = 1; d <= 8; ++d)
            for (const Point o : {Point{d, 0}, Point{d, -d}, Point{0, -d}, Point{d, d}, Point{0, d}})
                if (!lip.Inside(x + o.x, y + o.y)) return d - 1;
        return 8;
    };
    lip.PaintWith(c, [&](int x, int y) -> std::uint8_t {
        const int in = x - inner(y), rim = rimDistance(x, y);
        if (rim < 2) return kWhite;
        if (y > 34 && in < 2) return kMaroon;
        if (y > 34 && in < 4) return kRed;
        if (rim < 3) return (x + y) % 2 ? kWhite : kFuchsia;
        // A gloss running down the middle of the lip.
        if (rim == 6 && in > 6 && (x + y) % 2 == 0) return kWhite;
        return kFuchsia;
    });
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
