// Backs from the garden: the vine of leaves and acorns, and the roses.
#include "tools/cards/backs.h"
#include "tools/cards/leaf.h"

namespace art::backs {
namespace {

// An acorn, (x, y) the top of its stalk: a scaly olive cup wider than the
// nut, and the nut shaded down one side and drawn out to a point, so that
// it reads as an acorn and not as a bead of light.
void Acorn(Canvas& c, int x, int y, std::uint8_t nut, std::uint8_t shade)
{
    const Sprite acorn = Ascii(
        {
            "...00300...",
            ".003333300.",
            "03303030330",
            "03030303030",
            "03333333330",
            ".000000000.",
            ".0NNNNNSS0.",
            ".0NNNNNSS0.",
            ".0NNNNSSS0.",
            "..0NNNSS0..",
            "..0NNSSS0..",
            "...0NSS0...",
            "....0S0....",
            ".....0.....",
        },
        {{'N', nut}, {'S', shade}});
    c.Blit(acorn, x - 5, y);
}

// Two acorns, red and yellow, hanging side by side from stalks that meet
// on the twig at (x, y).
void AcornPair(Canvas& c, int x, int y)
{
    c.Line(x, y, x - 4, y + 3, kOlive);
    c.Line(x, y, x + 4, y + 3, kOlive);
    Acorn(c, x - 5, y + 3, kRed, kMaroon);
    Acorn(c, x + 5, y + 4, kYellow, kOlive);
}

// The lines of the vine: two stems twining down the card from the top
// edge to the bottom, each a long S, one swinging left as the other swings
// right.
int VineX(int y, bool second)
{
    const int turn = y * 540 / 95;
    return second ? 35 - 18 * Sin4096(turn + 25) / 4096 : 35 + 19 * Sin4096(turn) / 4096;
}

// A rose seen from above: a ring of petals round a cup with a spiral.
void Rose(Canvas& c, int cx, int cy, int r)
{
    Shape petals;
    for (int k = 0; k < 5; ++k) {
        const int a = 90 + 72 * k;
        const int px = cx + r * 11 * Cos4096(a) / (20 * 4096), py = cy - r * 11 * Sin4096(a) / (20 * 4096);
        petals.Ellipse(px - r / 2, py - r / 2, px + r / 2, py + r / 2);
    }
    petals.Paint(c, kMaroon);
    for (int k = 0; k < 5; ++k) {
        const int a = 90 + 72 * k;
        const int px = cx + r * 12 * Cos4096(a) / (20 * 4096), py = cy - r * 12 * Sin4096(a) / (20 * 4096);
        // A lighter rim on the outer side of each petal.
        for (int d = -40; d <= 40; d += 10) {
            const int e = a + d;
            c.Set(px + (r / 2 - 2) * Cos4096(e) / 4096, py - (r / 2 - 2) * Sin4096(e) / 4096, kRed);
        }
    }
    const int inner = r * 3 / 5;
    Shape().Ellipse(cx - inner, cy - inner, cx + inner, cy + inner).Paint(c, kMaroon);
    c.Spiral(cx, cy, inner - 2, 90, 720, kRed);
    c.Spiral(cx + 1, cy, inner - 3, 90, 540, kBlack);
}

} // namespace

void DrawVine(Canvas& c, std::uint8_t background, bool dotted)
{
    c.Fill(background);
    if (dotted) {
        for (int y = 2; y < kCardHeight; y += 5)
            for (int x = 2 + (y / 5 % 2) * 2; x < kCardWidth; x += 5)
                c.Set(x, y, kWhite);
    }
    for (const bool second : {false, true}) {
        for (int y = -2; y <= kCardHeight; ++y)
            c.ThickLine(VineX(y - 1, second), y - 1, VineX(y, second), y, 2, kGreen);
        for (int y = -2; y <= kCardHeight; ++y)
            c.Set(VineX(y, second) + 1, y, kOlive);
    }
    // Leaves in pairs along both stems, the larger one turning out to the
    // near edge and in to the middle by turns.
    for (const bool second : {false, true})
        for (int i = 0; i < 10; ++i) {
            const int y = (second ? 7 : 2) + i * 10;
            const int x = VineX(y, second);
            const bool right = (i % 2 == 0) != second;
            const int lift = (i % 3) * 15;
            DrawLeaf(c, {x + (right ? 1 : -1), y}, right ? 10 + lift : 170 - lift, 19, 12, true);
            DrawLeaf(c, {x + (right ? -1 : 1), y + 4}, right ? 200 : -20, 12, 9, true);
        }
    // Pairs of acorns hanging from the first stem where it swings out to
    // one side and the other, over the leaves.
    for (const int y : {12, 44, 76})
        AcornPair(c, VineX(y, false), y);
}

void DrawRoses(Canvas& c)
{
    c.Fill(kBlack);
    for (int y = 3; y < kCardHeight; y += 6)
        for (int x = 3 + (y / 6 % 2) * 3; x < kCardWidth; x += 6)
            c.Set(x, y, kNavy);
    // Leaves first, spreading from under the roses.
    const Point roses[] = {{22, 18}, {52, 36}, {18, 56}, {48, 78}, {66, 4}, {2, 88}};
    const int leafAngles[][3] = {{200, 330, 20}, {150, 280, 40},  {100, 200, 330},
                                 {120, 200, 60}, {220, 260, 300}, {20, 60, 100}};
    for (std::size_t i = 0; i < std::size(roses); ++i)
        for (const int a : leafAngles[i])
            DrawLeaf(c, roses[i], a, 22, 12, false);
    for (std::size_t i = 0; i < std::size(roses); ++i)
        Rose(c, roses[i].x, roses[i].y, i < 4 ? 13 : 10);
}

} // namespace art::backs
