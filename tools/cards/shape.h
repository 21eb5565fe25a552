#pragma once

#include "tools/cards/pictures.h"

#include <vector>

// Shapes built up on a mask from ellipses, polygons and strokes, then
// painted filled with a one-pixel edge.
namespace art {

class Shape {
public:
    explicit Shape(int w = kCardWidth, int h = kCardHeight) : m_(w, h, 0) {}
    Shape& Ellipse(int x0, int y0, int x1, int y1)
    {
        m_.FillEllipse(x0, y0, x1, y1, 1);
        return *this;
    }
    Shape& Rect(int x, int y, int w, int h)
    {
        m_.FillRect(x, y, w, h, 1);
        return *this;
    }
    Shape& Poly(const std::vector<Point>& pts)
    {
        m_.FillPolygon(pts, 1);
        return *this;
    }
    Shape& Stroke(int x0, int y0, int x1, int y1, int size)
    {
        m_.ThickLine(x0, y0, x1, y1, size, 1);
        return *this;
    }
    Shape& Cut(int x, int y, int w, int h)
    {
        m_.FillRect(x, y, w, h, 0);
        return *this;
    }
    Shape& CutEllipse(int x0, int y0, int x1, int y1)
    {
        m_.FillEllipse(x0, y0, x1, y1, 0);
        return *this;
    }
    // Mirrors the left of the axis column onto the right.
    Shape& Symmetric(int axis = kCardWidth / 2)
    {
        for (int y = 0; y < m_.Height(); ++y)
            for (int x = 0; x < axis; ++x)
                m_.Set(2 * axis - x, y, m_.At(x, y));
        return *this;
    }
    bool Inside(int x, int y) const { return m_.At(x, y) == 1; }
    bool Rim(int x, int y) const
    {
        return Inside(x, y) && (!Inside(x - 1, y) || !Inside(x + 1, y) || !Inside(x, y - 1) || !Inside(x, y + 1));
    }
    // Fills the inside with fill(x, y) and the rim with the edge colour.
    template <class F> void PaintWith(Canvas& c, F fill, std::uint8_t edge = kBlack) const
    {
        for (int y = 0; y < m_.Height(); ++y)
            for (int x = 0; x < m_.Width(); ++x)
                if (Inside(x, y)) c.Set(x, y, Rim(x, y) ? edge : std::uint8_t(fill(x, y)));
    }
    void Paint(Canvas& c, std::uint8_t fill, std::uint8_t edge = kBlack) const
    {
        PaintWith(c, [fill](int, int) { return fill; }, edge);
    }

private:
    Canvas m_;
};

} // namespace art
