// Backs from the garden: the vine of leaves and acorns, and the roses.
#include "tools/cards/backs.h"
#include "tools/cards/leaf.h"

namespace art::backs {
namespace {

void Acorn(Canvas& c, int x, int y, std::uint8_t nut)
{
    const Sprite acorn = Ascii(
        {
            "...00...",
            "..0330..",
            ".033330.",
            "03033030",
            "03303330",
            ".000000.",
            ".0NNNN0.",
            ".0NfNN0.",
            ".0NfNN0.",
            ".0NNNN0.",
            "..0NN0..",
            "...00...",
        },
        {{'N', nut}});
    c.Blit(acorn, x, y);
}

// The line of the vine: a long S from the top edge to the bottom.
int VineX(int y)
{
    return 35 + 19 * Sin4096(y * 540 / 95) / 4096;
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
    // The stem, then leaves in pairs along it and acorns hanging between.
    for (int y = -2; y <= kCardHeight; ++y)
        c.ThickLine(VineX(y - 1), y - 1, VineX(y), y, 2, kGreen);
    for (int y = -2; y <= kCardHeight; ++y)
        c.Set(VineX(y) + 1, y, kOlive);
    for (int i = 0; i < 10; ++i) {
        const int y = 2 + i * 10;
        const int x = VineX(y);
        const bool right = i % 2 == 0;
        DrawLeaf(c, {x + (right ? 1 : -1), y}, right ? 10 + (i % 3) * 15 : 170 - (i % 3) * 15, 20, 13, true);
        DrawLeaf(c, {x + (right ? -1 : 1), y + 4}, right ? 200 : -20, 12, 9, true);
    }
    // Acorns in pairs hanging from the stem, over the leaves.
    for (int i = 1; i < 10; i += 3) {
        const int y = 7 + i * 10;
        const int x = VineX(y);
        Acorn(c, x - 9, y - 2, kRed);
        Acorn(c, x + 1, y, kYellow);
    }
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
