// The diamonds: a blond halberdier in a steel helmet, a queen in a French
// hood with a lace collar and a fan, and a fair king with a forked beard
// and a double axe. Purple is the suit's colour.
#include "tools/cards/court_parts.h"

#include <cstdlib>

namespace art::court {
namespace {

PipCorner Jack(Canvas& c)
{
    constexpr int hx = 36;
    Shape().Ellipse(hx - 10, 14, hx + 10, 33).Paint(c, kYellow);
    // A purple doublet buttoned in gold, the sleeves slashed to show white,
    // and a white ruff.
    Bust(
        c, 36, [](int x, int y) { return x >= kCx - 1 && x <= kCx + 1 && y % 3 == 1 ? kYellow : kPurple; },
        [](int x, int) { return x % 3 == 0 ? kWhite : kPurple; });
    Shape().Ellipse(hx - 8, 32, hx + 8, 38).PaintWith(c, [](int x, int) { return x % 2 ? kSilver : kWhite; });
    Face(c, hx, Look::kYoung, kOlive, Glance::kLeft);
    // A steel morion: a combed dome over a brim that turns up at both ends.
    Shape()
        .Ellipse(hx - 8, 11, hx + 8, 24)
        .Ellipse(hx - 3, 10, hx + 3, 15)
        .Cut(0, 19, kCardWidth, 6)
        .PaintWith(c, [](int x, int y) {
            if (x < hx - 2 && y > 12) return kWhite;
            return x > hx + 3 ? kGrey : kSilver;
        });
    Shape()
        .Poly({{hx - 12, 14},
               {hx - 8, 18},
               {hx + 8, 18},
               {hx + 11, 14},
               {hx + 11, 18},
               {hx + 8, 21},
               {hx - 8, 21},
               {hx - 11, 18}})
        .Paint(c, kSilver);
    // The halberd in his right hand: a wooden shaft, an axe blade facing
    // out, a hook behind and a spike on top.
    Shape().Rect(19, 14, 3, kWaist + 2 - 14).Paint(c, kMaroon);
    Shape().Poly({{19, 14}, {20, 10}, {21, 10}, {22, 14}}).Rect(19, 14, 3, 4).Paint(c, kSilver);
    Shape().Poly({{19, 14}, {16, 12}, {14, 13}, {15, 17}, {14, 21}, {16, 22}, {19, 19}}).Paint(c, kSilver);
    c.Line(15, 14, 15, 20, kWhite);
    Shape().Poly({{22, 15}, {26, 16}, {22, 18}}).Paint(c, kSilver);
    Fist(c, 17, 34);
    return PipCorner::kRight;
}

PipCorner Queen(Canvas& c)
{
    constexpr int hx = 35;
    // A standing collar of white lace spread behind her head, pleated out
    // from her neck.
    Shape().Ellipse(hx - 15, 21, hx + 15, 53).Cut(0, 40, kCardWidth, 20).PaintWith(c, [](int x, int y) {
        return (std::abs(x - hx) * 6 / (46 - y)) % 2 ? kSilver : kWhite;
    });
    // A purple gown with a gold bodice.
    Bust(c, 38, [](int, int) { return kPurple; }, [](int x, int) { return x % 4 == 0 ? kNavy : kPurple; });
    Shape().Poly({{hx - 7, 38}, {hx + 7, 38}, {hx + 1, kWaist + 1}, {hx - 1, kWaist + 1}}).Paint(c, kYellow);
    // A French hood, black with a gold border, over auburn hair.
    Shape().Ellipse(hx - 11, 11, hx + 11, 31).Paint(c, kBlack);
    c.EllipseOutline(hx - 9, 13, hx + 9, 31, kYellow);
    Shape().Ellipse(hx - 7, 15, hx + 7, 29).Paint(c, kMaroon);
    Face(c, hx, Look::kLady, kMaroon, Glance::kRight);
    // An open fan in her left hand, red with white ribs.
    Shape().Ellipse(42, 25, 58, 41).Cut(0, 34, kCardWidth, 10).PaintWith(c, [](int x, int y) {
        return (std::abs(x - 50) * 4 / (35 - y + 1)) % 2 ? kWhite : kRed;
    });
    Fist(c, 47, 34);
    return PipCorner::kLeft;
}

PipCorner King(Canvas& c)
{
    constexpr int hx = 37;
    // A purple mantle whose high collar stands up behind his head.
    Shape().Ellipse(hx - 15, 22, hx + 15, 54).Cut(0, 40, kCardWidth, 20).PaintWith(c, [](int x, int) {
        return x % 4 == 0 ? kNavy : kPurple;
    });
    Shape().Ellipse(hx - 10, 16, hx + 10, 32).Paint(c, kYellow);
    // A purple robe worked with a gold lattice.
    Bust(
        c, 36, [](int x, int y) { return (x + y) % 8 == 0 || (x - y + 64) % 8 == 0 ? kYellow : kPurple; },
        [](int x, int) { return x % 5 == 0 ? kBlack : kPurple; });
    Face(c, hx, Look::kOld, kOlive, Glance::kLeft);
    // A fair beard parted into two points, and a moustache.
    Shape()
        .Poly({{hx - 7, 27},
               {hx - 4, 29},
               {hx + 5, 29},
               {hx + 8, 27},
               {hx + 8, 33},
               {hx + 5, 37},
               {hx + 3, 41},
               {hx + 1, 37},
               {hx, 37},
               {hx - 2, 41},
               {hx - 4, 37},
               {hx - 7, 33}})
        .Paint(c, kYellow);
    Shape()
        .Poly({{hx - 6, 30}, {hx - 2, 28}, {hx + 3, 28}, {hx + 7, 30}, {hx + 3, 30}, {hx, 29}, {hx - 3, 30}})
        .Paint(c, kYellow);
    c.FillRect(hx - 2, 31, 5, 1, kRed);
    // A crown of five spikes, each tipped with a lozenge.
    Shape().Rect(hx - 9, 17, 19, 4).Paint(c, kYellow);
    for (int k = -2; k <= 2; ++k) {
        const int x = hx + 4 * k;
        Shape().Poly({{x - 2, 18}, {x, 13}, {x + 1, 13}, {x + 3, 18}}).Paint(c, kYellow);
        c.Blit(Ascii({".0.", "0j0", ".0."}, {{'j', k % 2 ? kBlue : kRed}}), x - 1, 10 + std::abs(k) / 2);
    }
    c.Set(hx, 19, kRed);
    // A double axe in his right hand, a crescent blade each side of the
    // shaft.
    Shape().Rect(19, 11, 3, kWaist + 2 - 11).Paint(c, kMaroon);
    Shape().Poly({{19, 13}, {15, 10}, {13, 16}, {15, 22}, {19, 19}}).Paint(c, kSilver);
    Shape().Poly({{22, 13}, {26, 10}, {28, 16}, {26, 22}, {22, 19}}).Paint(c, kSilver);
    c.Line(14, 13, 14, 19, kWhite);
    c.Line(27, 13, 27, 19, kWhite);
    Fist(c, 17, 35);
    return PipCorner::kRight;
}

} // namespace

PipCorner DrawDiamonds(Canvas& c, int rank)
{
    return rank == 11 ? Jack(c) : rank == 12 ? Queen(c) : King(c);
}

} // namespace art::court
