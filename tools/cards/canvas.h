#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

// Integer pixel drawing on 16-colour canvases. Every routine samples at
// pixel centres with integer arithmetic only, so the pictures come out the
// same on every machine.
namespace art {

// The standard 16-colour palette, in table order.
enum Colour : std::uint8_t {
    kBlack = 0,
    kMaroon = 1,
    kGreen = 2,
    kOlive = 3,
    kNavy = 4,
    kPurple = 5,
    kTeal = 6,
    kSilver = 7,
    kGrey = 8,
    kRed = 9,
    kLime = 10,
    kYellow = 11,
    kBlue = 12,
    kFuchsia = 13,
    kAqua = 14,
    kWhite = 15,
};
// A sprite pixel that leaves the canvas untouched.
constexpr std::uint8_t kClear = 0xFF;

struct Point {
    int x = 0;
    int y = 0;
};

// A small picture with transparent pixels, usually typed in as text.
struct Sprite {
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> px;
    std::uint8_t At(int x, int y) const { return px[std::size_t(y * w + x)]; }
};

// Which characters of a text picture stand for which colours, beyond the
// default: hex digits 0-f are palette indices, '.' and ' ' are clear.
using Key = std::initializer_list<std::pair<char, std::uint8_t>>;

Sprite Ascii(std::initializer_list<std::string_view> rows, Key key = {});
Sprite Ascii(const std::vector<std::string_view>& rows, Key key = {});

enum class Turn { kNone, kHalf, kMirror, kFlip };

// Integer sine and cosine of whole degrees, scaled by 4096.
int Sin4096(int degrees);
int Cos4096(int degrees);

class Canvas {
public:
    Canvas(int w, int h, std::uint8_t fill);

    int Width() const { return w_; }
    int Height() const { return h_; }
    // kClear outside the canvas.
    std::uint8_t At(int x, int y) const;
    // Clipped; kClear is ignored.
    void Set(int x, int y, std::uint8_t c);
    const std::vector<std::uint8_t>& Pixels() const { return px_; }

    void Fill(std::uint8_t c);
    void FillRect(int x, int y, int w, int h, std::uint8_t c);
    void Frame(int x, int y, int w, int h, std::uint8_t c);
    void Line(int x0, int y0, int x1, int y1, std::uint8_t c);
    // A line drawn with a square pen of the given size.
    void ThickLine(int x0, int y0, int x1, int y1, int size, std::uint8_t c);
    // The ellipse inscribed in the inclusive pixel box.
    void FillEllipse(int x0, int y0, int x1, int y1, std::uint8_t c);
    void EllipseOutline(int x0, int y0, int x1, int y1, std::uint8_t c);
    // Vertices in units of 1/scale pixel on the pixel-corner grid; a pixel
    // is filled when its centre is inside (even-odd rule).
    void FillPolygon(const std::vector<Point>& pts, std::uint8_t c, int scale = 1);
    // A spiral about (cx, cy) whose radius shrinks from r0 to about a
    // quarter pixel, starting at angle `from` (degrees, counter-clockwise
    // from the right) and turning clockwise on screen through `turn`.
    void Spiral(int cx, int cy, int r0, int from, int turn, std::uint8_t c);

    void Blit(const Sprite& s, int x, int y, Turn turn = Turn::kNone);
    Sprite Crop(int x, int y, int w, int h) const;
    // Copies the top half (rows above the middle) turned half around onto the
    // bottom half, inside the box; the box must be centred on the canvas.
    void MirrorHalf(int x, int y, int w, int h);

    // Calls inside(x2, y2) with the pixel centre in doubled coordinates
    // (2x+1, 2y+1) for every pixel of the box, and paints those it accepts.
    template <class F> void FillShape(int x0, int y0, int x1, int y1, std::uint8_t c, F inside)
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (inside(2 * x + 1, 2 * y + 1)) Set(x, y, c);
    }

private:
    int w_ = 0;
    int h_ = 0;
    std::vector<std::uint8_t> px_;
};

// Floor division for any signs.
constexpr int FloorDiv(int a, int b)
{
    const int q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

} // namespace art
