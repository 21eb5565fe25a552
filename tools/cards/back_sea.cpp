// Backs from the sea: the conch shell and the clownfish.
#include "backs.h"

namespace art::backs {

void Clownfish(Canvas& c, int x, int y, bool facingRight)
{
    constexpr int kW = 27, kH = 16;
    Canvas f(kW, kH, kClear);
    // Fins behind the body: the dorsal fin, the belly fin and the tail.
    Shape(kW, kH).Ellipse(8, 0, 18, 6).Ellipse(10, 11, 15, 15).Paint(f, kRed);
    Shape(kW, kH).Ellipse(0, 2, 7, 8).Ellipse(0, 7, 7, 13).Paint(f, kRed);
    for (int j = 2; j <= 13; ++j)
        f.Set(0, j, kBlack);
    // The body with three white bands, each bowed towards the head and
    // edged in black.
    auto band = [](int px, int py, int at) {
        const int dy = py - 7;
        const int left = at - dy * dy / 14;
        return px - left;
    };
    Shape(kW, kH).Ellipse(5, 2, 25, 13).PaintWith(f, [&](int px, int py) {
        for (const int at : {17, 11, 5}) {
            const int d = band(px, py, at);
            if (d == 0 || d == 3) return kBlack;
            if (d == 1 || d == 2) return kWhite;
        }
        return kRed;
    });
    // The eye and the mouth.
    f.FillRect(21, 5, 2, 2, kBlack);
    f.Set(21, 5, kWhite);
    f.Set(25, 9, kBlack);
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
    // The shell: a body whorl narrowing to the canal, a spire of smaller
    // whorls above, knobs on the shoulder, and the pink opening.
    Shape()
        .Poly({{20, 40}, {52, 38}, {50, 58}, {40, 74}, {36, 86}, {32, 86}, {30, 72}, {22, 58}})
        .Ellipse(18, 32, 54, 64)
        .PaintWith(c, [](int x, int y) { return (x + 2 * y) % 9 < 2 ? kSilver : kWhite; });
    for (int i = 0; i < 4; ++i) {
        const int w = 14 - 3 * i, top = 30 - 7 * i;
        Shape().Ellipse(36 - w, top, 36 + w, top + 9).PaintWith(c, [](int x, int) {
            return x % 5 == 0 ? kSilver : kWhite;
        });
    }
    Shape().Poly({{33, 9}, {36, 2}, {39, 9}}).Paint(c, kWhite);
    for (const int x : {22, 29, 36, 43, 50})
        Shape().Poly({{x - 2, 36}, {x, 29}, {x + 2, 36}}).Paint(c, kWhite);
    Shape().Ellipse(36, 42, 50, 70).Paint(c, kFuchsia, kMaroon);
    Shape().Ellipse(39, 46, 47, 64).Paint(c, kRed, kMaroon);
    Shape().Ellipse(48, 40, 58, 66).CutEllipse(44, 42, 54, 64).Paint(c, kWhite);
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
    Clownfish(c, 6, 8, true);
    Clownfish(c, 42, 28, false);
    Clownfish(c, 8, 50, true);
    Clownfish(c, 40, 72, false);
    for (const Point p : {Point{34, 8}, Point{38, 3}, Point{30, 46}, Point{60, 60}, Point{16, 74}})
        Bubble(c, p);
}

} // namespace art::backs
