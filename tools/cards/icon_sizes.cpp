// The program icon at the sizes of the desktop's icon theme. Each size is a
// drawing at its own resolution, so every pixel stays sharp and no size is
// a blocky enlargement of a smaller one: the same red chip on green baize
// as the 32-pixel window icon.
#include "tools/cards/shape.h"

#include <cstdlib>

namespace art {
namespace {

// The baize: green with a diagonal weave of teal dots.
Canvas Baize(int n)
{
    Canvas c(n, n, kGreen);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if ((x + 2 * y) % 5 == 0) c.Set(x, y, kTeal);
    return c;
}

// The chip for 48 pixels and up, drawn at each size's own resolution.
// Measures are in doubled pixels from the centre of a 64-pixel chip and
// scale with n; a pixel is tested at its centre, (u, v) = (2x + 1 - n,
// 2y + 1 - n), multiplied by 64 so that no division is needed.
Canvas DrawChip(int n)
{
    Canvas c = Baize(n);
    const auto sq = [](long long a) { return a * a; };
    const long long k = n; // one unit of the 64-pixel measures, times 64
    const auto d2 = [&](int x, int y) { return sq(64LL * (2 * x + 1 - n)) + sq(64LL * (2 * y + 1 - n)); };

    // A red disc with a black edge and eight white inserts round it,
    // chosen by the nearer axis or diagonal. The disc keeps a margin and
    // an edge of one pixel for every 64 of the chip.
    const int pen = std::max(1, n / 64);
    const Shape disc = Shape(n, n).Ellipse(pen, pen, n - 1 - pen, n - 1 - pen);
    const auto nearEdge = [&](int x, int y) {
        for (int j = 1 - pen; j < pen; ++j)
            for (int i = 1 - pen; i < pen; ++i)
                if (i * i + j * j < pen * pen && !disc.Inside(x + i, y + j)) return true;
        return false;
    };
    disc.PaintWith(c, [&](int x, int y) {
        if (nearEdge(x, y)) return kBlack;
        if (d2(x, y) < sq(42 * k)) return kRed;
        const int ax = std::abs(2 * x + 1 - n), ay = std::abs(2 * y + 1 - n);
        const bool onAxis = ax * 10 < ay * 3 || ay * 10 < ax * 3;
        const bool onDiagonal = std::abs(ax - ay) * 10 < (ax + ay) * 2;
        return onAxis || onDiagonal ? kWhite : kRed;
    });

    // The white ring inside the inserts, one pixel thick for every 32 of
    // the chip.
    const long long ringOut = 37 * k, ringIn = 37 * k - 128 * std::max(1LL, k / 32);
    c.FillShape(0, 0, n - 1, n - 1, kWhite, [&](int px, int py) {
        const long long d = sq(64LL * (px - n)) + sq(64LL * (py - n));
        return d <= sq(ringOut) && d > sq(ringIn);
    });

    // The spade: two lobes, a pointed top and a flared stem.
    Canvas spade(n, n, 0);
    spade.FillShape(0, 0, n - 1, n - 1, 1, [&](int px, int py) {
        const long long u = 64LL * (px - n), v = 64LL * (py - n);
        for (const int side : {-1, 1})
            if (sq(u - side * 11 * k) + sq(v - 5 * k) <= sq(12 * k)) return true;
        return false;
    });
    const auto at = [&](int cu, int cv) { return Point{cu * n + 64 * n, cv * n + 64 * n}; };
    spade.FillPolygon({at(0, -25), at(22, 1), at(0, 9), at(-22, 1)}, 1, 128);
    spade.FillPolygon({at(0, 6), at(9, 27), at(-9, 27)}, 1, 128);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (spade.At(x, y) == 1) c.Set(x, y, kWhite);

    // The lower right of the rim in shadow: the red turns maroon and, on the
    // larger chips, the white inserts light grey.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int u = 2 * x + 1 - n, v = 2 * y + 1 - n;
            if (64LL * (u + v) <= 60 * k || d2(x, y) <= sq(52 * k)) continue;
            if (c.At(x, y) == kRed) c.Set(x, y, kMaroon);
            if (c.At(x, y) == kWhite && n >= 48) c.Set(x, y, kSilver);
        }
    return c;
}

// The small chips, drawn by hand: at these sizes a computed circle loses
// its inserts and the spade its shape. Black edge, red (maroon in the
// shadow), white inserts and spade; the 24-pixel chip also has the ring.
Canvas DrawChip16()
{
    Canvas c = Baize(16);
    c.Blit(Ascii({
               ".....000000.....",
               "...009ffff900...",
               "..0ff99ff99ff0..",
               ".0fff999999fff0.",
               ".0ff99999999ff0.",
               "0999999ff9999990",
               "0f9999ffff9999f0",
               "0ff99ffffff99ff0",
               "0ff99ffffff99ff0",
               "0f99999ff99991f0",
               "099999ffff991110",
               ".0ff99999999ff0.",
               ".0fff999991fff0.",
               "..0ff99ff11ff0..",
               "...009ffff100...",
               ".....000000.....",
           }),
           0, 0);
    return c;
}

Canvas DrawChip24()
{
    Canvas c = Baize(24);
    c.Blit(Ascii({
               ".........000000.........", "......0009ffff9000......", ".....09999ffff99990.....",
               "....0f99999ff99999f0....", "...0fff9999999999fff0...", "..0ffff99ffffff99ffff0..",
               ".099ff99ff9999ff99ff990.", ".099999f999ff999f999990.", ".09999f999ffff999f99990.",
               "09999ff99ffffff99ff99910", "0ff99f99ffffffff99f99ff0", "0fff9f9ffffffffff9f9fff0",
               "0fff9f9ffffffffff9f9fff0", "0ff99f9fff9ff9fff9f99ff0", "09999ff9999ff9999ff99110",
               ".09999f999ffff999f99110.", ".099999f99999999f999110.", ".099ff99ff9999ff99ff110.",
               "..0ffff99ffffff99ffff0..", "...0fff9999999999fff0...", "....0f99999ff99111f0....",
               ".....09999ffff11110.....", "......0001ffff1000......", ".........000000.........",
           }),
           0, 0);
    return c;
}

} // namespace

Canvas DrawThemeIcon(int size)
{
    switch (size) {
    case 16:
        return DrawChip16();
    case 24:
        return DrawChip24();
    case 32:
        return DrawIcon();
    default:
        return DrawChip(size);
    }
}

} // namespace art
