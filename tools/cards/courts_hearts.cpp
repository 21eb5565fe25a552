// The hearts: a fair page with a torch, a golden-haired queen holding up a
// rose, and a white-bearded king with his sword behind his head. Red is
// the suit's colour.
#include "tools/cards/court_parts.h"

namespace art::court {
namespace {

PipCorner Jack(Canvas& c)
{
    constexpr int hx = 36;
    Shape().Ellipse(hx - 10, 14, hx + 10, 33).Paint(c, kYellow);
    // A red doublet laced down the front, the sleeves puffed and slashed
    // to show gold, and a white falling collar.
    Bust(
        c, 36, [](int x, int y) { return (x == kCx - 1 || x == kCx + 1) && y % 2 ? kMaroon : kRed; },
        [](int x, int) { return x % 3 == 0 ? kYellow : kMaroon; });
    Shape().Poly({{hx - 7, 33}, {hx + 7, 33}, {hx + 5, 37}, {hx - 5, 37}}).Paint(c, kWhite);
    Face(c, hx, Look::kYoung, kOlive, Glance::kLeft);
    // A black velvet cap worn aslant with a white plume.
    Shape().Ellipse(hx - 10, 10, hx + 9, 22).Cut(0, 18, kCardWidth, 6).PaintWith(c, [](int x, int y) {
        return x == hx - 4 && y < 16 ? kGrey : kBlack;
    });
    Shape().Poly({{hx + 3, 16}, {hx + 8, 10}, {hx + 11, 10}, {hx + 7, 17}}).PaintWith(c, [](int x, int y) {
        return (x + y) % 3 ? kWhite : kSilver;
    });
    // The torch in his right hand: a staff with a flame on top.
    Shape().Rect(18, 21, 3, kWaist + 2 - 21).Paint(c, kMaroon);
    Shape().Rect(16, 19, 7, 3).Paint(c, kGrey);
    c.Blit(
        Ascii({"...0..0..", "..090.090", ".09b0.90.", "09bbb09b0", "09bbbbb90", "09bbfbb90", ".09bbb90.", "..09990.."},
              {{'b', kYellow}}),
        15, 11);
    Fist(c, 16, 31);
    return PipCorner::kRight;
}

PipCorner Queen(Canvas& c)
{
    constexpr int hx = 36;
    // Golden hair with a braid falling over each shoulder.
    Shape().Ellipse(hx - 11, 14, hx + 11, 34).Paint(c, kYellow);
    // A red gown with a white neckline, a gold necklace and a heart.
    Bust(c, 38, [](int, int) { return kRed; }, [](int x, int) { return x % 4 == 0 ? kMaroon : kRed; });
    Shape().Poly({{hx - 7, 37}, {hx + 7, 37}, {hx, kWaist + 1}}).Paint(c, kWhite);
    for (int x = hx - 5; x <= hx + 5; x += 2)
        c.Set(x, 38 + (5 - (x < hx ? hx - x : x - hx)) / 2, kYellow);
    c.Blit(Ascii({"0.0", "000", ".0."}), hx - 1, 41);
    c.Set(hx - 1, 41, kRed);
    c.Set(hx + 1, 41, kRed);
    c.Set(hx, 42, kRed);
    for (const int x : {hx - 11, hx + 9})
        for (int y = 30; y <= 38; y += 4)
            Shape().Ellipse(x, y, x + 3, y + 4).Paint(c, kYellow);
    Face(c, hx, Look::kLady, kOlive, Glance::kLeft);
    // A small crown set with a heart.
    Shape()
        .Poly({{hx - 7, 17},
               {hx - 7, 11},
               {hx - 3, 14},
               {hx, 10},
               {hx + 1, 10},
               {hx + 4, 14},
               {hx + 8, 11},
               {hx + 8, 17}})
        .Paint(c, kYellow);
    c.Blit(Ascii({"9.9", "999", ".9."}), hx - 1, 13);
    // A red rose held up in her right hand, its stem and a leaf below it.
    Shape().Rect(19, 21, 2, kWaist - 21).Paint(c, kGreen, kGreen);
    Shape().Ellipse(21, 25, 26, 29).Paint(c, kLime, kGreen);
    Shape().Ellipse(14, 11, 24, 21).Paint(c, kRed, kMaroon);
    c.Spiral(19, 16, 3, 90, 540, kMaroon);
    Fist(c, 17, 35);
    return PipCorner::kRight;
}

PipCorner King(Canvas& c)
{
    constexpr int hx = 36;
    // The sword held up behind his head, its hilt in his right hand.
    Shape().Stroke(21, 38, 53, 13, 4).Poly({{52, 11}, {57, 10}, {55, 15}}).Paint(c, kSilver);
    c.Line(23, 36, 53, 12, kWhite);
    Shape().Stroke(16, 33, 24, 43, 3).Paint(c, kYellow);
    // White hair curling to the shoulders.
    Shape().Ellipse(hx - 11, 15, hx + 11, 37).PaintWith(c, [](int x, int y) {
        return (x + 2 * y) % 5 == 0 ? kSilver : kWhite;
    });
    // A red robe under an ermine cape, and a gold chain.
    Bust(c, 37, [](int, int) { return kRed; }, [](int x, int) { return x % 4 == 0 ? kMaroon : kRed; });
    Shape()
        .Poly({{kInL, 43}, {19, 38}, {27, 36}, {kCx + 1, 36}, {kCx + 1, 39}, {27, 40}, {19, 43}, {kInL, kWaist}})
        .Symmetric()
        .PaintWith(c, Ermine);
    for (int x = 28; x <= 42; x += 2)
        c.Set(x, 41 + (7 - (x < kCx ? kCx - x : x - kCx)) / 2, kYellow);
    Face(c, hx, Look::kOld, kGrey, Glance::kRight);
    // A full white beard and moustache.
    Shape()
        .Poly({{hx - 7, 27},
               {hx - 4, 29},
               {hx + 5, 29},
               {hx + 8, 27},
               {hx + 8, 34},
               {hx + 3, 40},
               {hx - 2, 40},
               {hx - 7, 34}})
        .PaintWith(c, [](int x, int y) { return (x + y) % 4 == 0 ? kSilver : kWhite; });
    Shape()
        .Poly({{hx - 6, 30}, {hx - 2, 28}, {hx + 3, 28}, {hx + 7, 30}, {hx + 3, 30}, {hx, 29}, {hx - 3, 30}})
        .Paint(c, kWhite);
    c.FillRect(hx - 2, 31, 5, 1, kRed);
    // A crown of fleurs-de-lis over a maroon cap.
    Shape().Ellipse(hx - 8, 11, hx + 8, 26).Cut(0, 18, kCardWidth, 9).Paint(c, kMaroon);
    Shape().Rect(hx - 9, 17, 19, 4).Paint(c, kYellow);
    for (const int x : {hx - 7, hx, hx + 7})
        c.Blit(Ascii({"..0..", ".0b0.", "0b0b0", "0bbb0", ".000."}, {{'b', kYellow}}), x - 2, 13);
    c.Set(hx - 4, 18, kBlue);
    c.Set(hx + 4, 18, kBlue);
    c.Set(hx, 18, kRed);
    Fist(c, 14, 38);
    return PipCorner::kLeft;
}

} // namespace

PipCorner DrawHearts(Canvas& c, int rank)
{
    return rank == 11 ? Jack(c) : rank == 12 ? Queen(c) : King(c);
}

} // namespace art::court
