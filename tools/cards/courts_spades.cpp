// The spades: a dark-haired lancer with a pennant, a queen with a sceptre,
// and a grey-bearded king with his harp. Blue is the suit's colour.
#include "tools/cards/court_parts.h"

namespace art::court {
namespace {

PipCorner Jack(Canvas& c)
{
    constexpr int hx = 37;
    Shape().Ellipse(hx - 10, 14, hx + 10, 33).Paint(c, kBlack);
    // A parti-coloured tunic, blue and navy, and a white collar.
    Bust(
        c, 36, [](int x, int) { return x <= kCx ? kBlue : kNavy; },
        [](int x, int) { return x <= kCx ? kNavy : kBlue; });
    Shape().Poly({{hx - 6, 33}, {hx + 6, 33}, {hx + 4, 37}, {hx - 4, 37}}).Paint(c, kWhite);
    Face(c, hx, Look::kYoung, kBlack, Glance::kLeft);
    // A blue cap with a white brim and a gold badge.
    Shape().Ellipse(hx - 8, 10, hx + 8, 21).Cut(0, 18, kCardWidth, 6).Paint(c, kBlue);
    Shape().Rect(hx - 10, 16, 21, 3).Paint(c, kWhite);
    c.FillRect(hx + 3, 14, 2, 2, kYellow);
    // The lance in his right hand, a swallow-tailed pennant flying from it.
    Shape().Rect(16, 14, 3, kWaist + 2 - 14).Paint(c, kMaroon);
    Shape().Poly({{15, 15}, {17, 10}, {18, 10}, {20, 15}}).Paint(c, kSilver);
    Shape().Poly({{18, 15}, {29, 16}, {25, 19}, {29, 23}, {18, 23}}).PaintWith(c, [](int, int y) {
        return y < 19 ? kRed : kWhite;
    });
    Fist(c, 14, 32);
    return PipCorner::kRight;
}

PipCorner Queen(Canvas& c)
{
    constexpr int hx = 36;
    Shape().Ellipse(hx - 11, 14, hx + 11, 40).Paint(c, kBlack);
    // A blue gown with white sleeves slashed in blue, and a gold yoke.
    Bust(c, 38, [](int, int) { return kBlue; }, [](int x, int) { return x % 3 == 0 ? kBlue : kWhite; });
    Shape().Poly({{hx - 8, 37}, {hx + 8, 37}, {hx + 5, 42}, {hx - 5, 42}}).PaintWith(c, [](int x, int y) {
        return (x + y) % 3 == 0 ? kNavy : kYellow;
    });
    Face(c, hx, Look::kLady, kBlack, Glance::kRight);
    // A tall crown of five points, each with a pearl.
    Shape().Rect(hx - 8, 16, 17, 3).Paint(c, kYellow);
    for (int k = -2; k <= 2; ++k) {
        const int x = hx + 4 * k, top = 12 + (k < 0 ? -k : k);
        Shape().Poly({{x - 2, 17}, {x, top}, {x + 1, top}, {x + 3, 17}}).Paint(c, kYellow);
        c.Set(x, top - 1, kWhite);
    }
    c.Set(hx, 17, kRed);
    // The sceptre in her right hand, a gold rod topped with a ruby.
    Shape().Rect(19, 17, 3, kWaist + 2 - 17).Paint(c, kYellow);
    c.Blit(Ascii({"...0...", "..0b0..", ".00b00.", "0bb9bb0", "0b999b0", "0bb9bb0", ".0bbb0.", "..000.."},
                 {{'b', kYellow}}),
           17, 10);
    Fist(c, 17, 35);
    return PipCorner::kRight;
}

PipCorner King(Canvas& c)
{
    constexpr int hx = 33;
    Shape().Ellipse(hx - 11, 15, hx + 11, 37).PaintWith(c, [](int x, int) { return x % 3 == 0 ? kSilver : kGrey; });
    // A blue robe with a gold band down the front and a jewel on it.
    Bust(
        c, 37, [](int x, int) { return x >= kCx - 1 && x <= kCx + 1 ? kYellow : kBlue; },
        [](int x, int) { return x % 4 == 0 ? kNavy : kBlue; });
    c.FillRect(kCx - 1, 42, 3, 2, kRed);
    Face(c, hx, Look::kOld, kGrey, Glance::kRight);
    // A grey beard brought to a point, and a moustache.
    Shape()
        .Poly({{hx - 7, 27},
               {hx - 4, 29},
               {hx + 5, 29},
               {hx + 8, 27},
               {hx + 7, 34},
               {hx + 1, 43},
               {hx, 43},
               {hx - 6, 34}})
        .PaintWith(c, [](int x, int) { return x % 3 == 0 ? kSilver : kGrey; });
    Shape()
        .Poly({{hx - 6, 30}, {hx - 2, 28}, {hx + 3, 28}, {hx + 7, 30}, {hx + 3, 30}, {hx, 29}, {hx - 3, 30}})
        .Paint(c, kGrey);
    c.FillRect(hx - 2, 31, 5, 1, kRed);
    // A crown of three tall leaves over a navy cap.
    Shape().Ellipse(hx - 8, 11, hx + 8, 26).Cut(0, 18, kCardWidth, 9).Paint(c, kNavy);
    Shape().Rect(hx - 9, 17, 19, 4).Paint(c, kYellow);
    for (const int x : {hx - 6, hx, hx + 6})
        Shape().Poly({{x - 2, 18}, {x - 2, 14}, {x, 10}, {x + 1, 10}, {x + 3, 14}, {x + 3, 18}}).Paint(c, kYellow);
    c.Set(hx, 18, kBlue);
    // The harp in his left hand: a gold frame of neck, pillar and sounding
    // board, strung in grey.
    for (int x = 48; x <= 54; x += 2)
        c.Line(x, 16 - (x - 45) * 4 / 11, x, 16 + (x - 45) * 26 / 9, kGrey);
    Shape().Stroke(45, 16, 56, 12, 3).Stroke(56, 12, 55, 42, 3).Paint(c, kYellow);
    Shape().Stroke(45, 15, 54, 42, 4).Paint(c, kOlive);
    Fist(c, 44, 32);
    return PipCorner::kLeft;
}

} // namespace

PipCorner DrawSpades(Canvas& c, int rank)
{
    return rank == 11 ? Jack(c) : rank == 12 ? Queen(c) : King(c);
}

} // namespace art::court
