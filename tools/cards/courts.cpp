// The jack, queen and king: framed double-headed figures. The upper half
// is drawn and then turned half around onto the lower half, as on real
// court cards.
#include "pictures.h"
#include "shape.h"

#include <cstdlib>

namespace art {
namespace {

constexpr int kCx = kCardWidth / 2; // the figure's axis

constexpr int kInL = kCourtLeft + 1, kInT = kCourtTop + 1;
constexpr int kInW = kCourtWidth - 2, kInH = kCourtHeight - 2;
constexpr int kInR = kInL + kInW - 1;
constexpr int kSplit = kCourtTop + kCourtHeight / 2; // 47, the middle row

// Clothing and hair colours change by suit so that no two courts look
// alike.
struct Scheme {
    std::uint8_t main, shade, second, trim, hair;
};

Scheme SchemeFor(Suit s)
{
    switch (s) {
    case Suit::kClubs:
        return {kBlue, kNavy, kRed, kYellow, kBlack};
    case Suit::kDiamonds:
        return {kGreen, kOlive, kRed, kYellow, kYellow};
    case Suit::kHearts:
        return {kRed, kMaroon, kBlue, kYellow, kBlack};
    default:
        return {kPurple, kNavy, kRed, kYellow, kYellow};
    }
}

// A frontal face, 11 pixels wide, its top row at y0.
enum class Look { kYoung, kLady, kOld };

void Face(Canvas& c, int y0, Look look)
{
    static const std::vector<std::string_view> young = {
        "...00000...", "..0fffff0..", ".0fffffff0.", "0fffffffff0", "0f33fff33f0", "0ff0fff0ff0", "0fffffffff0",
        "0ffff0ffff0", "0ffff00fff0", "0fffffffff0", ".0ff999ff0.", "..0fffff0..", "...00000...",
    };
    static const std::vector<std::string_view> lady = {
        "...00000...", "..0fffff0..", ".0fffffff0.", "0fffffffff0", "0f00fff00f0", "0fcffffcff0", "0fffffffff0",
        "0ffff0ffff0", "0fffff0fff0", "0fffffffff0", ".0ff999ff0.", "..0ff1ff0..", "...00000...",
    };
    static const std::vector<std::string_view> old = {
        "...00000...", "..0fffff0..", ".0f8fff8f0.", "0fffffffff0", "0f888f888f0", "0ff0fff0ff0", "0f8fffff8f0",
        "0ffff0ffff0", "0fff000fff0", "0fffffffff0", ".0fffffff0.", "..0fffff0..", "...00000...",
    };
    c.Blit(Ascii(look == Look::kYoung ? young : look == Look::kLady ? lady : old), kCx - 5, y0);
}

// A hand closed round a pole that runs up and down behind it.
void Fist(Canvas& c, int x, int y)
{
    c.Blit(Ascii({".0000.", "0ffff0", "00fff0", "0ffff0", "00fff0", ".0000."}), x, y);
}

// Shoulders and chest down to the middle row, in the main colour, with
// sleeves in the shade colour striped with the second.
void Body(Canvas& c, const Scheme& k, int shoulder)
{
    Shape()
        .Poly({{kInL, kSplit + 1},
               {kInL, shoulder + 5},
               {18, shoulder + 2},
               {26, shoulder},
               {kCx + 1, shoulder},
               {kCx + 1, kSplit + 1}})
        .Symmetric()
        .Paint(c, k.main);
    Shape()
        .Poly({{kInL, kSplit + 1}, {kInL, shoulder + 5}, {18, shoulder + 2}, {22, shoulder + 3}, {23, kSplit + 1}})
        .Symmetric()
        .PaintWith(c, [&](int x, int y) { return (x + y) % 3 == 0 ? k.second : k.shade; });
}

void Hair(Canvas& c, const Shape& shape, std::uint8_t hair)
{
    shape.Paint(c, hair);
}

void Jack(Canvas& c, const Scheme& k)
{
    // Pageboy hair curling under at the shoulders.
    Hair(c, Shape().Ellipse(25, 11, 45, 32).Ellipse(22, 24, 31, 33).Ellipse(39, 24, 48, 33), k.hair);
    const std::uint8_t strand = k.hair == kBlack ? kGrey : kOlive;
    for (const int x : {27, 30, 40, 43})
        c.Line(x, 18, x + (x < kCx ? -1 : 1), 30, strand);
    Body(c, k, 34);
    // A laced doublet front of the trim colour.
    Shape().Poly({{28, 34}, {43, 34}, {37, kSplit + 1}, {34, kSplit + 1}}).Paint(c, k.trim);
    for (int y = 37; y <= 45; y += 2) {
        const int half = (kSplit + 1 - y) / 4;
        c.Set(kCx - half, y, kBlack);
        c.Set(kCx + half, y, kBlack);
        c.Set(kCx, y + 1, kBlack);
    }
    // A plume curling back from the cap, then the beret with its band.
    const Point plume[] = {{28, 13}, {23, 10}, {18, 10}, {15, 12}, {15, 16}, {17, 18}};
    Shape feather;
    for (std::size_t i = 0; i + 1 < std::size(plume); ++i)
        feather.Stroke(plume[i].x, plume[i].y, plume[i + 1].x, plume[i + 1].y, i < 3 ? 5 : 3);
    feather.PaintWith(c, [&](int x, int y) { return (x + y) % 3 == 0 ? k.shade : k.second; });
    for (std::size_t i = 0; i + 1 < std::size(plume); ++i)
        c.Line(plume[i].x, plume[i].y, plume[i + 1].x, plume[i + 1].y, kWhite);
    Shape().Ellipse(22, 8, 48, 20).Cut(0, 16, kCardWidth, 10).Paint(c, k.main);
    c.Line(31, 10, 39, 10, k.shade);
    Face(c, 15, Look::kYoung);
    Shape().Rect(24, 13, 23, 4).Paint(c, k.trim);
    for (int x = 26; x <= 44; x += 3)
        c.Set(x, 14, k.second);
    Shape().Rect(32, 27, 7, 4).Paint(c, kWhite);
    // A white ruff with grey pleats.
    Shape().Ellipse(25, 29, 45, 36).Paint(c, kWhite);
    for (int x = 27; x <= 43; x += 2)
        c.Line(x, 32, x, 34, kSilver);
    // The spear in his left hand, with a red tassel under its head.
    Shape().Rect(51, 20, 4, 28).Paint(c, kOlive);
    c.Line(52, 21, 52, kSplit, kYellow);
    Shape().Poly({{53, 8}, {57, 14}, {57, 16}, {53, 21}, {49, 16}, {49, 14}}).Paint(c, kSilver);
    c.Line(53, 11, 53, 17, kWhite);
    Shape().Ellipse(50, 20, 56, 24).Paint(c, kRed);
    Fist(c, 49, 36);
}

void Queen(Canvas& c, const Scheme& k)
{
    // Hair behind the face, down to the shoulders.
    Hair(c, Shape().Ellipse(24, 12, 46, 36), k.hair);
    Body(c, k, 34);
    // Puffed sleeve tops of the second colour.
    for (const bool right : {false, true}) {
        const int x0 = right ? 45 : kInL;
        Shape().Ellipse(x0, 34, x0 + 12, 44).PaintWith(c, [&](int x, int) { return x % 3 == 0 ? k.shade : k.second; });
    }
    // The stomacher, laced.
    Shape().Poly({{29, 37}, {42, 37}, {37, kSplit + 1}, {34, kSplit + 1}}).Paint(c, k.trim);
    for (int y = 40; y <= 46; y += 2)
        c.FillRect(kCx - 1, y, 3, 1, k.second);
    // A short lock on her right and a long one falling over her left
    // shoulder to the waist.
    Hair(c, Shape().Poly({{24, 22}, {29, 22}, {29, 32}, {26, 36}, {24, 31}}), k.hair);
    Hair(c,
         Shape().Poly({{41, 22}, {46, 22}, {48, 31}, {49, 40}, {47, kSplit + 1}, {43, kSplit + 1}, {44, 39}, {42, 30}}),
         k.hair);
    const std::uint8_t strand = k.hair == kBlack ? kGrey : kOlive;
    c.Line(44, 26, 46, 38, strand);
    c.Line(46, 39, 45, 46, strand);
    c.Line(26, 25, 26, 32, strand);
    Face(c, 17, Look::kLady);
    Shape().Rect(32, 29, 7, 4).Paint(c, kWhite);
    // A square neckline edged with lace, a necklace and pendant.
    Shape().Poly({{30, 31}, {41, 31}, {40, 38}, {31, 38}}).Paint(c, kWhite);
    for (int x = 31; x <= 39; x += 2)
        c.Set(x, 37, kSilver);
    for (int x = 31; x <= 39; x += 2)
        c.Set(x, 33 + (std::abs(x - kCx) < 3 ? 1 : 0), kYellow);
    c.Set(kCx, 35, kRed);
    // A small crown with three points and jewels.
    Shape().Poly({{27, 19}, {27, 11}, {31, 15}, {35, 8}, {36, 8}, {40, 15}, {44, 11}, {44, 19}}).Paint(c, kYellow);
    c.Set(kCx, 13, kRed);
    c.Set(kCx, 14, kRed);
    c.Set(30, 17, kBlue);
    c.Set(40, 17, kBlue);
    c.Set(kCx, 17, kGreen);
    // The rose held up in her right hand.
    c.Line(21, 29, 21, 45, kGreen);
    c.Line(22, 29, 22, 45, kGreen);
    Shape().Ellipse(14, 32, 20, 37).Paint(c, kLime, kGreen);
    Shape().Ellipse(23, 35, 28, 39).Paint(c, kLime, kGreen);
    Shape().Ellipse(15, 19, 27, 30).Paint(c, kRed, kMaroon);
    c.EllipseOutline(18, 22, 24, 27, kMaroon);
    c.Line(20, 24, 22, 24, kMaroon);
    c.Line(15, 26, 19, 26, kMaroon);
    Fist(c, 18, 40);
}

void King(Canvas& c, const Scheme& k)
{
    Shape().Ellipse(23, 15, 47, 39).Paint(c, kSilver, kGrey);
    Body(c, k, 37);
    // An ermine collar over the shoulders and a gold chain with a medal.
    Shape()
        .Poly({{kInL, 43}, {19, 38}, {27, 36}, {kCx + 1, 36}, {kCx + 1, 39}, {27, 40}, {19, 43}, {kInL, kSplit}})
        .Symmetric()
        .PaintWith(
            c, [](int x, int y) { return (x % 4 == 1 && y % 3 == 0) || (x % 4 == 3 && y % 3 == 2) ? kBlack : kWhite; });
    for (int x = 27; x <= 43; x += 2)
        c.Set(x, 41 + (8 - std::abs(x - kCx)) / 2, kYellow);
    Shape().Ellipse(33, 44, 38, kSplit + 1).Paint(c, k.trim);
    Face(c, 16, Look::kOld);
    // A full beard under a drooping moustache.
    Shape()
        .Poly({{27, 23},
               {30, 23},
               {32, 26},
               {39, 26},
               {41, 23},
               {44, 23},
               {44, 31},
               {40, 37},
               {36, 41},
               {35, 41},
               {31, 37},
               {27, 31}})
        .PaintWith(
            c, [](int x, int y) { return (x + (y / 3) % 2) % 3 == 0 ? kGrey : kSilver; }, kGrey);
    c.FillRect(33, 28, 5, 1, kRed);
    Shape().Poly({{28, 29}, {30, 25}, {kCx + 1, 25}, {kCx + 1, 27}, {31, 27}}).Symmetric().Paint(c, kGrey, kGrey);
    // A tall crown over a cap of the second colour.
    Shape().Ellipse(27, 10, 43, 20).Paint(c, k.second);
    Shape()
        .Poly({{24, 19},
               {23, 10},
               {28, 14},
               {30, 9},
               {33, 14},
               {35, 8},
               {36, 8},
               {37, 14},
               {40, 9},
               {42, 14},
               {47, 10},
               {46, 19}})
        .Paint(c, kYellow);
    Shape().Rect(23, 16, 25, 4).Paint(c, kYellow);
    for (int x = 26; x <= 44; x += 3)
        c.Set(x, 17, (x / 3) % 2 ? kRed : kBlue);
    // The sword, raised in his left hand.
    Shape().Rect(51, 13, 4, 24).Poly({{51, 13}, {53, 8}, {55, 13}}).Paint(c, kSilver);
    c.Line(53, 11, 53, 35, kWhite);
    Shape().Rect(46, 36, 13, 3).Paint(c, kYellow);
    Shape().Ellipse(50, 44, 55, kSplit + 1).Paint(c, kYellow);
    Fist(c, 50, 39);
}

} // namespace

void DrawCourt(Canvas& c, int rank, Suit suit)
{
    // The figure is drawn on its own canvas and only the frame's inside is
    // kept, so nothing it holds can spill onto the card's margin.
    const Scheme k = SchemeFor(suit);
    Canvas figure = BlankCard(kWhite);
    if (rank == 11)
        Jack(figure, k);
    else if (rank == 12)
        Queen(figure, k);
    else
        King(figure, k);
    figure.MirrorHalf(kInL, kInT, kInW, kInH);
    figure.FillRect(kInL, kSplit, kInW, 1, kBlack);
    // The suit's pip in the frame, clear of what the figure holds.
    const Sprite pip = SmallPip(suit, Ink(suit));
    const int px = rank == 12 ? kInR - 1 - pip.w : kInL + 2;
    const int py = rank == 11 ? kInT + 11 : kInT + 2;
    figure.Blit(pip, px, py);
    figure.Blit(pip, kCardWidth - px - pip.w, kCardHeight - py - pip.h, Turn::kHalf);
    c.Blit(figure.Crop(kInL, kInT, kInW, kInH), kInL, kInT);
    c.Frame(kCourtLeft, kCourtTop, kCourtWidth, kCourtHeight, Ink(suit));
}

} // namespace art
