// The ace of spades: one large spade with white and grey inlines, a
// filigree star, and curling scrolls beside its stem.
#include "tools/cards/pictures.h"

namespace art {
namespace {

constexpr int kCx = 35; // the axis: pixels kCx - n and kCx + n mirror
constexpr int kA = 10;  // lobe radius
constexpr int kBase = 58, kTip = 18;

// The left half of the spade, in doubled coordinates with the axis at
// 2 * kCx + 1; the right half is mirrored from it.
bool InSpade(long long px, long long py)
{
    const long long axis = 2 * kCx + 1;
    const long long a = 2 * kA;                  // doubled lobe radius
    const long long wide = 2 * (kBase - kA) + 1; // row of the lobes' centres
    const long long lobeX = axis - a;
    const long long dx = px - lobeX, dy = py - wide;
    if (dx * dx + dy * dy <= a * a + a) return true;
    if (py > wide) return false;
    // The upper body: each side a gentle arc from the lobe's outer edge P
    // to the tip T, centred 5/2 chord lengths away on the far side.
    const long long Px = axis - 2 * a, Py = wide, Tx = axis, Ty = 2 * kTip;
    // Centre and points in units of a quarter pixel.
    const long long cx2 = (Px + Tx) + 5 * (Py - Ty);
    const long long cy2 = (Py + Ty) + 5 * (Tx - Px);
    const long long rx = 2 * Px - cx2, ry = 2 * Py - cy2;
    const long long ex = 2 * px - cx2, ey = 2 * py - cy2;
    return px <= axis && ex * ex + ey * ey <= rx * rx + ry * ry;
}

bool InStem(long long px, long long py)
{
    const long long axis = 2 * kCx + 1;
    const long long top = 2 * (kBase - 8), foot = 2 * (kBase + 14);
    if (py < top || py > foot) return false;
    // Half-width grows with the square of the depth, a flared foot.
    const long long t = py - top, len = foot - top;
    const long long half = 2 + (t * t * 14) / (len * len);
    return px >= axis - half && px <= axis + half;
}

Canvas Erode(const Canvas& m)
{
    Canvas e(m.Width(), m.Height(), 0);
    for (int y = 0; y < m.Height(); ++y)
        for (int x = 0; x < m.Width(); ++x)
            if (m.At(x, y) == 1 && m.At(x - 1, y) == 1 && m.At(x + 1, y) == 1 && m.At(x, y - 1) == 1 &&
                m.At(x, y + 1) == 1)
                e.Set(x, y, 1);
    return e;
}

// Copies the left half onto the right, mirrored about kCx.
void Symmetric(Canvas& c, int y0, int y1)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = 0; x < kCx; ++x)
            c.Set(2 * kCx - x, y, c.At(x, y));
}

} // namespace

void DrawAceOfSpades(Canvas& c)
{
    Canvas mask(kCardWidth, kCardHeight, 0);
    mask.FillShape(0, 0, kCx, kCardHeight - 1, 1, [](int px, int py) { return InSpade(px, py) || InStem(px, py); });
    Symmetric(mask, 0, kCardHeight - 1);

    Canvas depth = mask;
    std::vector<Canvas> rings;
    for (int i = 0; i < 6; ++i) {
        depth = Erode(depth);
        rings.push_back(depth);
    }
    for (int y = 0; y < kCardHeight; ++y)
        for (int x = 0; x < kCardWidth; ++x) {
            if (mask.At(x, y) != 1) continue;
            std::uint8_t ink = kBlack;
            if (y < kBase + 1) {
                if (rings[1].At(x, y) == 1 && rings[2].At(x, y) != 1) ink = kWhite;
                if (rings[4].At(x, y) == 1 && rings[5].At(x, y) != 1) ink = kSilver;
            }
            c.Set(x, y, ink);
        }

    // A white star with a black heart in the middle of the spade.
    const Sprite star = Ascii({
        ".....f.....",
        ".....f.....",
        "....fff....",
        "....f0f....",
        "..ff000ff..",
        "ff0007000ff",
        "..ff000ff..",
        "....f0f....",
        "....fff....",
        ".....f.....",
        ".....f.....",
    });
    c.Blit(star, kCx - 5, 40);

    c.Spiral(kCx - 17, kBase + 6, 7, 0, 600, kBlack);
    c.Line(kCx - 10, kBase + 6, kCx - 4, kBase + 12, kBlack);
    Symmetric(c, kBase - 2, kBase + 16);
}

} // namespace art
