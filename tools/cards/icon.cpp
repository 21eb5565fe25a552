// The window icon: a red casino chip on green baize, 32 x 32 in the same
// sixteen colours as the cards.
#include "tools/cards/shape.h"

namespace art {

Canvas DrawIcon()
{
    constexpr int kSize = 32;
    Canvas c(kSize, kSize, kGreen);
    // Baize texture and a rounded dark edge.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if ((x + 2 * y) % 5 == 0) c.Set(x, y, kTeal);
    // The chip: a red disc with white inserts round its edge, a white ring,
    // and a white spade in the middle.
    Shape(kSize, kSize).Ellipse(1, 1, 30, 30).PaintWith(c, [](int x, int y) {
        const int dx = 2 * x - 31, dy = 2 * y - 31;
        const int d2 = dx * dx + dy * dy;
        if (d2 < 21 * 21) return kRed;
        // Eight white wedges, chosen by the nearer axis or diagonal.
        const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
        const bool onAxis = ax * 10 < ay * 3 || ay * 10 < ax * 3;
        const bool onDiagonal = (ax > ay ? ax - ay : ay - ax) * 10 < (ax + ay) * 2;
        return onAxis || onDiagonal ? kWhite : kRed;
    });
    c.EllipseOutline(7, 7, 24, 24, kWhite);
    c.Blit(Ascii(
               {
                   ".....#.....",
                   "....###....",
                   "...#####...",
                   "..#######..",
                   ".#########.",
                   "###########",
                   "###########",
                   ".###.#.###.",
                   "....###....",
                   "...#####...",
               },
               {{'#', kWhite}}),
           11, 11);
    // A maroon shade on the chip's lower right rim.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int dx = 2 * x - 31, dy = 2 * y - 31;
            if (dx + dy > 30 && dx * dx + dy * dy > 26 * 26 && c.At(x, y) == kRed) c.Set(x, y, kMaroon);
        }
    return c;
}

} // namespace art
