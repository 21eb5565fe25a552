/*
 * Paints shapes, lines and text-made sprites into a buffer of one byte per pixel, using integers
 * throughout. Drawing ends in Set, which clips to the canvas and drops kClear, so callers may pass
 * coordinates beyond the edges; only Fill writes the buffer directly. Later calls paint over
 * earlier ones, so the order of drawing decides what lies on top. Fractions are carried as scaled
 * integers: doubled coordinates for pixel centres, 4096ths for sines and radii.
 */
#include "tools/cards/canvas.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace art {
namespace {

// sin(d degrees) * 4096 for d = 0..90, rounded.
constexpr std::array<int, 91> kSineTable = {
    0,    71,   143,  214,  286,  357,  428,  499,  570,  641,  711,  782,  852,  921,  991,  1060, 1129, 1198, 1266,
    1334, 1401, 1468, 1534, 1600, 1666, 1731, 1796, 1860, 1923, 1986, 2048, 2110, 2171, 2231, 2290, 2349, 2408, 2465,
    2522, 2578, 2633, 2687, 2741, 2793, 2845, 2896, 2946, 2996, 3044, 3091, 3138, 3183, 3228, 3271, 3314, 3355, 3396,
    3435, 3474, 3511, 3547, 3582, 3617, 3650, 3681, 3712, 3742, 3770, 3798, 3824, 3849, 3873, 3896, 3917, 3937, 3956,
    3974, 3991, 4006, 4021, 4034, 4046, 4056, 4065, 4074, 4080, 4086, 4090, 4094, 4095, 4096};

// The key is searched first, so an entry can redefine even a hex digit, and the first match wins.
// Only lower-case a-f count as digits; any other character without an entry becomes clear.
std::uint8_t KeyColour(char ch, Key key)
{
    for (const auto& [k, c] : key)
        if (k == ch) return c;
    if (ch >= '0' && ch <= '9') return std::uint8_t(ch - '0');
    if (ch >= 'a' && ch <= 'f') return std::uint8_t(ch - 'a' + 10);
    return kClear;
}

template <class Rows> Sprite MakeSprite(const Rows& rows, Key key)
{
    Sprite s;
    s.h = int(rows.size());
    // The widest row sets the width. Shorter rows keep the kClear they are prefilled with at their
    // right end.
    for (const auto& r : rows)
        s.w = std::max(s.w, int(r.size()));
    s.px.assign(std::size_t(s.w * s.h), kClear);
    int y = 0;
    for (const auto& r : rows) {
        for (int x = 0; x < int(r.size()); ++x)
            s.px[std::size_t(y * s.w + x)] = KeyColour(r[std::size_t(x)], key);
        ++y;
    }
    return s;
}

} // namespace

Sprite Ascii(std::initializer_list<std::string_view> rows, Key key)
{
    return MakeSprite(rows, key);
}
Sprite Ascii(const std::vector<std::string_view>& rows, Key key)
{
    return MakeSprite(rows, key);
}

int Sin4096(int degrees)
{
    // The remainder of a negative angle is negative in C++, hence the second wrap: -90 becomes
    // 270, which reads -kSineTable[90] and gives -4096.
    int d = ((degrees % 360) + 360) % 360;
    if (d <= 90) return kSineTable[std::size_t(d)];
    if (d <= 180) return kSineTable[std::size_t(180 - d)];
    if (d <= 270) return -kSineTable[std::size_t(d - 180)];
    return -kSineTable[std::size_t(360 - d)];
}

int Cos4096(int degrees)
{
    // A cosine is the sine a quarter turn on: Cos4096(60) is Sin4096(150), read from entry 30 as
    // 2048.
    return Sin4096(degrees + 90);
}

Canvas::Canvas(int w, int h, std::uint8_t fill) : w_(w), h_(h), px_(std::size_t(w * h), fill) {}

std::uint8_t Canvas::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return kClear;
    return px_[std::size_t(y * w_ + x)];
}

void Canvas::Set(int x, int y, std::uint8_t c)
{
    // Dropping kClear here is what makes sprites transparent in Blit.
    if (c == kClear || x < 0 || y < 0 || x >= w_ || y >= h_) return;
    px_[std::size_t(y * w_ + x)] = c;
}

void Canvas::Fill(std::uint8_t c)
{
    std::fill(px_.begin(), px_.end(), c);
}

void Canvas::FillRect(int x, int y, int w, int h, std::uint8_t c)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            Set(i, j, c);
}

void Canvas::Frame(int x, int y, int w, int h, std::uint8_t c)
{
    FillRect(x, y, w, 1, c);
    FillRect(x, y + h - 1, w, 1, c);
    FillRect(x, y, 1, h, c);
    FillRect(x + w - 1, y, 1, h, c);
}

void Canvas::Line(int x0, int y0, int x1, int y1, std::uint8_t c)
{
    ThickLine(x0, y0, x1, y1, 1, c);
}

void Canvas::ThickLine(int x0, int y0, int x1, int y1, int size, std::uint8_t c)
{
    // Bresenham's algorithm, with dy kept negative so that one error term serves all directions.
    // From (0, 0) to (3, 1) it visits (0, 0), (1, 0), (2, 1) and (3, 1).
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    // An odd pen is centred on the line; an even one reaches one pixel further right and down, so
    // size 2 has lo = 0.
    const int lo = (size - 1) / 2;
    for (;;) {
        FillRect(x0 - lo, y0 - lo, size, size, c);
        if (x0 == x1 && y0 == y1) break;
        // Taken once, because both tests below must see the error from before either step; when
        // both pass, the move is diagonal.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Canvas::FillEllipse(int x0, int y0, int x1, int y1, std::uint8_t c)
{
    // Doubled coordinates: centre (x0 + x1 + 1, y0 + y1 + 1), radii the box
    // sizes; a small allowance rounds off the flat sides of small circles.
    const long long cx = x0 + x1 + 1, cy = y0 + y1 + 1;
    const long long a = x1 - x0 + 1, b = y1 - y0 + 1;
    // The arithmetic is 64-bit because a 300 by 300 box already gives 8.1 billion here. In a 7 by
    // 7 box the limit is 2401 and the allowance raises it to 2572, which admits the pixel at
    // doubled offset (6, 4) with its 2548.
    const long long limit = a * a * b * b;
    FillShape(x0, y0, x1, y1, c, [&](int px, int py) {
        const long long dx = px - cx, dy = py - cy;
        return dx * dx * b * b + dy * dy * a * a <= limit + limit / (2 * std::max(a, b));
    });
}

void Canvas::EllipseOutline(int x0, int y0, int x1, int y1, std::uint8_t c)
{
    // The mask is one pixel larger on each side, so edge pixels have a neighbour that reads 0.
    // Beyond the mask At would give kClear, which the test for 0 would miss.
    Canvas mask(x1 - x0 + 3, y1 - y0 + 3, 0);
    mask.FillEllipse(1, 1, x1 - x0 + 1, y1 - y0 + 1, 1);
    for (int y = 1; y < mask.h_ - 1; ++y)
        for (int x = 1; x < mask.w_ - 1; ++x)
            if (mask.At(x, y) == 1 &&
                (mask.At(x - 1, y) == 0 || mask.At(x + 1, y) == 0 || mask.At(x, y - 1) == 0 || mask.At(x, y + 1) == 0))
                Set(x0 + x - 1, y0 + y - 1, c);
}

void Canvas::FillPolygon(const std::vector<Point>& pts, std::uint8_t c, int scale)
{
    if (pts.size() < 3) return;
    int ymin = pts[0].y, ymax = pts[0].y;
    for (const Point& p : pts) {
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    const int rowFirst = FloorDiv(ymin, scale) - 1, rowLast = FloorDiv(ymax, scale) + 1;
    std::vector<long long> cross;
    for (int y = rowFirst; y <= rowLast; ++y) {
        // The sample line and the crossings in units of 1/(2 * scale) pixel;
        // crossings are kept scaled by a further 1024 for their fraction.
        const long long sy = (2LL * y + 1) * scale;
        cross.clear();
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Point a = pts[i], b = pts[(i + 1) % pts.size()];
            const long long ay = 2LL * a.y, by = 2LL * b.y;
            if (ay == by) continue;
            // Half-open, so a vertex lying exactly on the sample line is counted once where the
            // outline passes through it, and the crossings stay even in number.
            if (!((sy >= ay && sy < by) || (sy >= by && sy < ay))) continue;
            const long long ax = 2LL * a.x, bx = 2LL * b.x;
            // With scale 1, the edge (0, 0)-(2, 4) meets row 1 at sy = 3, giving 1536. Pixel 0 has
            // its centre at 1024, left of the edge, and pixel 1 at 3072, right of it.
            cross.push_back(ax * 1024 + (sy - ay) * (bx - ax) * 1024 / (by - ay));
        }
        std::sort(cross.begin(), cross.end());
        // Sorted crossings pair up as entry and exit, which is the even-odd rule.
        for (std::size_t i = 0; i + 1 < cross.size(); i += 2) {
            for (int x = 0; x < w_; ++x) {
                const long long sx = (2LL * x + 1) * scale * 1024;
                if (sx >= cross[i] && sx < cross[i + 1]) Set(x, y, c);
            }
        }
    }
}

namespace {
// v / 2^24 rounded to the nearest integer, for any sign.
int RoundShift(long long v)
{
    // Adding half and then rounding down sends exact halves upwards: -1.5 gives -1. The negative
    // branch shifts a positive number and negates it, avoiding a right shift of a negative value.
    const long long q = v + (1LL << 23);
    return int(q >= 0 ? q >> 24 : -((-q + (1LL << 24) - 1) >> 24));
}
} // namespace

void Canvas::Spiral(int cx, int cy, int r0, int from, int turn, std::uint8_t c)
{
    int lastX = 0, lastY = 0;
    for (int step = 0; step <= turn; step += 5) {
        // The radius is in 4096ths of a pixel and falls evenly with the angle to 900, about 0.22
        // pixel. Multiplied by a sine it carries 2^24, which RoundShift removes.
        const long long r = r0 * 4096LL - (r0 * 4096LL - 900) * step / turn;
        const int deg = from - step;
        const int x = cx + RoundShift(r * Cos4096(deg));
        // Subtracted because rows count downwards while angles count counter-clockwise.
        const int y = cy - RoundShift(r * Sin4096(deg));
        if (step > 0) Line(lastX, lastY, x, y, c);
        lastX = x;
        lastY = y;
    }
}

void Canvas::Blit(const Sprite& s, int x, int y, Turn turn)
{
    for (int j = 0; j < s.h; ++j)
        for (int i = 0; i < s.w; ++i) {
            // Only the source position is turned; the target box stays put. A half turn is both
            // flips together.
            int si = i, sj = j;
            if (turn == Turn::kHalf || turn == Turn::kMirror) si = s.w - 1 - i;
            if (turn == Turn::kHalf || turn == Turn::kFlip) sj = s.h - 1 - j;
            Set(x + i, y + j, s.At(si, sj));
        }
}

Sprite Canvas::Crop(int x, int y, int w, int h) const
{
    // Parts of the box off the canvas come back as kClear, so blitting the crop leaves those
    // pixels alone.
    Sprite s{w, h, std::vector<std::uint8_t>(std::size_t(w * h), kClear)};
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            s.px[std::size_t(j * w + i)] = At(x + i, y + j);
    return s;
}

void Canvas::MirrorHalf(int x, int y, int w, int h)
{
    // An odd height leaves the middle row as it is: with y = 0 and h = 5, row 3 copies row 1 and
    // row 4 copies row 0. The rows read are never rows written, so no second buffer is needed.
    for (int j = y + (h + 1) / 2; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            Set(i, j, At(2 * x + w - 1 - i, 2 * y + h - 1 - j));
}

} // namespace art
