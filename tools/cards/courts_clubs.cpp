// The clubs: a huntsman with his longbow, a queen in a white veil holding
// a posy, and an auburn king with the orb. Green is the suit's colour.
#include "tools/cards/court_parts.h"

#include <tuple>
#include <utility>

namespace art::court {
namespace {

PipCorner Jack(Canvas& c)
{
    constexpr int hx = 33;
    // Auburn hair cut short round the face.
    Shape().Ellipse(hx - 10, 14, hx + 10, 32).Paint(c, kMaroon);
    // A green tunic with a yellow baldric from his right shoulder, the
    // sleeves slashed in black, and a white collar.
    Bust(
        c, 36, [](int x, int y) { return x - y > -18 && x - y < -13 ? kYellow : kGreen; },
        [](int x, int) { return x % 3 == 0 ? kBlack : kGreen; });
    Shape().Poly({{hx - 6, 33}, {hx + 6, 33}, {hx + 4, 37}, {hx - 4, 37}}).Paint(c, kWhite);
    Face(c, hx, Look::kYoung, kMaroon, Glance::kRight);
    // A green hunting hat with a turned-up brim and a red feather.
    Shape().Ellipse(hx - 8, 10, hx + 8, 21).Cut(0, 18, kCardWidth, 6).Paint(c, kGreen);
    Shape().Poly({{hx - 10, 16}, {hx + 11, 16}, {hx + 9, 19}, {hx - 8, 19}}).Paint(c, kLime);
    Shape().Poly({{hx + 5, 14}, {hx + 13, 10}, {hx + 15, 11}, {hx + 8, 16}}).Paint(c, kRed, kMaroon);
    // The longbow in his left hand: a stave bowed out to the right, its
    // string straight behind his fist.
    for (int y = 11; y <= kWaist + 1; ++y) {
        const int bow = 48 + 6 * Sin4096((y - 11) * 90 / 17) / 4096;
        c.ThickLine(bow, y - 1, bow, y, 2, kMaroon);
    }
    c.Line(48, 11, 48, kWaist + 1, kSilver);
    Fist(c, 50, 26);
    return PipCorner::kLeft;
}

PipCorner Queen(Canvas& c)
{
    constexpr int hx = 35;
    // A white veil over her head and shoulders, its folds in light grey.
    Shape().Ellipse(hx - 11, 12, hx + 11, 40).PaintWith(c, [](int x, int) { return x % 4 == 0 ? kSilver : kWhite; });
    // A green gown with sleeves striped in lime and a yellow bodice.
    Bust(c, 36, [](int, int) { return kGreen; }, [](int x, int) { return x % 3 == 0 ? kLime : kGreen; });
    Shape().Poly({{hx - 6, 37}, {hx + 6, 37}, {hx + 3, kWaist + 1}, {hx - 3, kWaist + 1}}).Paint(c, kYellow);
    Face(c, hx, Look::kLady, kBlack, Glance::kLeft);
    // A thin gold circlet with a red stone, over the veil.
    Shape().Rect(hx - 7, 15, 15, 3).Paint(c, kYellow);
    c.Set(hx, 16, kRed);
    // A posy held to her breast in both hands: two red flowers and a white
    // one, each with a gold heart, over green leaves.
    Shape().Ellipse(hx - 7, 35, hx + 7, 43).Paint(c, kLime, kGreen);
    for (const auto& [x, y, petals] :
         {std::tuple{hx - 6, 34, kRed}, std::tuple{hx + 1, 34, kWhite}, std::tuple{hx - 3, 38, kRed}})
        Shape().Ellipse(x, y, x + 5, y + 5).Paint(c, petals);
    for (const auto& [x, y] : {std::pair{hx - 3, 36}, std::pair{hx + 4, 36}, std::pair{hx, 40}})
        c.FillRect(x, y, 2, 2, kYellow);
    Fist(c, hx - 12, 39);
    Fist(c, hx + 7, 39);
    return PipCorner::kRight;
}

PipCorner King(Canvas& c)
{
    constexpr int hx = 34;
    // Auburn hair to the nape.
    Shape().Ellipse(hx - 10, 16, hx + 10, 33).Paint(c, kMaroon);
    // A green robe with a broad gold band down the front.
    Bust(
        c, 37, [](int x, int) { return x >= kCx - 3 && x <= kCx + 3 ? kYellow : kGreen; },
        [](int x, int) { return x % 4 == 0 ? kOlive : kGreen; });
    Shape().Rect(kCx - 2, 38, 5, 8).Paint(c, kGreen, kYellow);
    Face(c, hx, Look::kOld, kMaroon, Glance::kRight);
    // A full auburn beard round the lips, and a moustache.
    Shape()
        .Poly({{hx - 7, 27},
               {hx - 4, 29},
               {hx + 5, 29},
               {hx + 8, 27},
               {hx + 8, 33},
               {hx + 3, 40},
               {hx - 3, 40},
               {hx - 7, 33}})
        .Paint(c, kMaroon);
    Shape()
        .Poly({{hx - 6, 30}, {hx - 2, 28}, {hx + 3, 28}, {hx + 7, 30}, {hx + 3, 30}, {hx, 29}, {hx - 3, 30}})
        .Paint(c, kMaroon);
    c.FillRect(hx - 2, 31, 5, 1, kRed);
    // The arched crown: a jewelled band, two arches over a red cap and a
    // cross on top.
    Shape().Ellipse(hx - 8, 11, hx + 8, 26).Cut(0, 19, kCardWidth, 8).Paint(c, kRed, kYellow);
    c.EllipseOutline(hx - 8, 11, hx + 8, 26, kYellow);
    c.Line(hx, 11, hx, 18, kYellow);
    Shape().Rect(hx - 9, 17, 19, 4).Paint(c, kYellow);
    for (int x = hx - 6; x <= hx + 6; x += 4)
        c.Set(x, 18, x == hx - 2 || x == hx + 6 ? kBlue : kRed);
    c.Line(hx, 10, hx, 12, kYellow);
    c.Line(hx - 1, 11, hx + 1, 11, kYellow);
    // The orb in his left hand: a gold globe banded round and over, a
    // cross on top.
    Shape().Ellipse(46, 26, 56, 36).PaintWith(c, [](int x, int y) { return x + y > 86 ? kOlive : kYellow; });
    c.Line(47, 31, 55, 31, kRed);
    c.Line(51, 27, 51, 31, kRed);
    c.Line(51, 22, 51, 25, kYellow);
    c.Line(50, 23, 52, 23, kYellow);
    Fist(c, 48, 36);
    return PipCorner::kLeft;
}

} // namespace

PipCorner DrawClubs(Canvas& c, int rank)
{
    return rank == 11 ? Jack(c) : rank == 12 ? Queen(c) : King(c);
}

} // namespace art::court
