/*
 * Builds the leaf outline point by point in the leaf's own length and width axes, turns each point
 * onto the canvas, and paints it through a Shape mask before drawing the vein on top.
 */
#include "tools/cards/leaf.h"

namespace art {

void DrawLeaf(Canvas& c, Point base, int angle, int length, int width, bool lobes)
{
    const long long co = Cos4096(angle), si = Sin4096(angle);
    // Along the leaf t runs 0..16; the half-width follows a sine arch, and
    // an oak leaf adds bumps.
    auto at = [&](int t, int side) {
        const int arch = Sin4096(t * 180 / 16);
        // With sines scaled by 4096, dividing by 8192 also halves the width: at t = 8 a width of
        // 12 gives 12 * 4096 / 8192 = 6 on each side.
        int half = width * arch / 8192;
        if (lobes && t > 1 && t < 15 && t % 4 == 2) half += 2;
        const long long along = 1LL * length * t / 16, across = 1LL * side * half;
        return Point{base.x + int((along * co + across * si) / 4096), base.y - int((along * si - across * co) / 4096)};
    };
    std::vector<Point> outline;
    for (int t = 0; t <= 16; ++t)
        outline.push_back(at(t, 1));
    for (int t = 16; t >= 0; --t)
        outline.push_back(at(t, -1));
    Shape leaf(c.Width(), c.Height());
    leaf.Poly(outline);
    leaf.Stroke(base.x, base.y, at(16, 0).x, at(16, 0).y, 1);
    leaf.Paint(c, kGreen);
    const Point tip = at(14, 0);
    c.Line(base.x, base.y, tip.x, tip.y, kLime);
}

} // namespace art
