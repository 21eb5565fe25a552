// Backs from the sea: the conch shell and the clownfish.
#include "backs.h"

namespace art::backs {

void Clownfish(Canvas& c, int x, int y, bool facingRight)
{
    Canvas f(23, 15, kClear);
    Shape tail(23, 15), body(23, 15), fin(23, 15);
    tail.Poly({{0, 2}, {6, 7}, {6, 8}, {0, 13}});
    fin.Ellipse(7, 0, 15, 6).Ellipse(8, 9, 14, 14);
    body.Ellipse(3, 2, 22, 12);
    fin.PaintWith(f, [](int, int) { return kRed; });
    tail.PaintWith(f, [](int px, int) { return px < 2 ? kBlack : kRed; });
    body.PaintWith(f, [](int px, int) {
        // White bands behind the head, mid-body and at the tail, edged black.
        if (px == 16 || px == 19 || px == 9 || px == 12 || px == 4 || px == 6) return kBlack;
        if ((px > 16 && px < 19) || (px > 9 && px < 12) || px == 5) return kWhite;
        return kRed;
    });
    f.FillRect(19, 6, 2, 2, kBlack);
    f.Set(19, 6, kWhite);
    Sprite s = f.Crop(0, 0, 23, 15);
    c.Blit(s, x, y, facingRight ? Turn::kNone : Turn::kMirror);
}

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
    // Seaweed swaying up from the bottom: tapering strands with leaves.
    for (int i = 0; i < 6; ++i) {
        const int x0 = 6 + i * 12, top = 56 + (i * 7) % 12;
        Shape weed;
        Point last{x0, kBottom + 2};
        for (int y = kBottom; y >= top; y -= 2) {
            const Point p{x0 + 3 * Sin4096((y + i * 9) * 12) / 4096, y};
            weed.Stroke(last.x, last.y, p.x, p.y, y > top + 16 ? 4 : 3);
            if ((y + i * 4) % 10 == 0) weed.Ellipse(p.x + (y % 20 ? 1 : -6), p.y - 2, p.x + (y % 20 ? 6 : -1), p.y + 1);
            last = p;
        }
        weed.PaintWith(c, [i](int x, int y) { return (x + y + i) % 4 == 0 ? kLime : kGreen; });
    }
    Clownfish(c, 6, 10, true);
    Clownfish(c, 40, 28, false);
    Clownfish(c, 14, 46, true);
    for (const Point p : {Point{32, 10}, Point{35, 5}, Point{58, 20}, Point{12, 34}})
        c.EllipseOutline(p.x, p.y, p.x + 3, p.y + 3, kWhite);
}

void DrawCyanFish(Canvas& c)
{
    c.Fill(kAqua);
    Checker(c, 0, 0, kCardWidth, 4, kAqua, kWhite);
    Clownfish(c, 6, 8, true);
    Clownfish(c, 42, 28, false);
    Clownfish(c, 8, 50, true);
    Clownfish(c, 40, 72, false);
    for (const Point p : {Point{34, 8}, Point{38, 3}, Point{30, 46}, Point{60, 60}, Point{16, 74}})
        c.EllipseOutline(p.x, p.y, p.x + 3, p.y + 3, kWhite);
}

} // namespace art::backs
