// The jack, queen and king: framed double-headed figures. The upper half
// is drawn and then turned half around onto the lower half, as on real
// court cards, with a black rule and a white band between the two halves.
#include "tools/cards/pictures.h"
#include "tools/cards/shape.h"

namespace art {
namespace {

constexpr int kCx = kCardWidth / 2; // the figure's axis

constexpr int kInL = kCourtLeft + 1, kInT = kCourtTop + 1;
constexpr int kInW = kCourtWidth - 2, kInH = kCourtHeight - 2;
constexpr int kInR = kInL + kInW - 1;
constexpr int kSplit = kCourtTop + kCourtHeight / 2; // 47, the middle row
constexpr int kWaist = kSplit - 2;                   // the figure's last row
constexpr int kFaceTop = 17;

// Each suit dresses its courts in its own colour, so the four suits tell
// apart at a glance: clubs green, diamonds purple, hearts red, spades blue.
struct Scheme {
    std::uint8_t main, shade, trim, hair;
};

Scheme SchemeFor(Suit s)
{
    switch (s) {
    case Suit::kClubs:
        return {kGreen, kOlive, kYellow, kMaroon};
    case Suit::kDiamonds:
        return {kPurple, kFuchsia, kYellow, kBlack};
    case Suit::kHearts:
        return {kRed, kMaroon, kYellow, kOlive};
    default:
        return {kBlue, kNavy, kYellow, kBlack};
    }
}

// A frontal face 15 pixels wide, large enough for brows, eyes with blue
// irises, a nose and lips at 1x. 'h' is the hair colour (the brows).
enum class Look { kYoung, kLady, kOld };

void Face(Canvas& c, Look look, std::uint8_t hair)
{
    static const std::vector<std::string_view> young = {
        "...000000000...", "..0fffffffff0..", ".0fffffffffff0.", "0fffffffffffff0", "0fhhhfffffhhhf0",
        "0fffffffffffff0", "0ff000fff000ff0", "0ffc0fffffc0ff0", "0fffffffffffff0", "0ffffff8ffffff0",
        "0ffffff8ffffff0", "0fffff88ffffff0", "0fffffffffffff0", ".0fff11111fff0.", "..0fff999fff0..",
        "...0fffffff0...", "....0000000....",
    };
    static const std::vector<std::string_view> lady = {
        "...000000000...", "..0fffffffff0..", ".0fffffffffff0.", "0fffffffffffff0", "0ffhhfffffhhff0",
        "0fffffffffffff0", "0f0000fff0000f0", "0ffc0fffffc0ff0", "0fffffffffffff0", "0ffffff8ffffff0",
        "0fdfff88fffdff0", "0fffffffffffff0", "0ffff99999ffff0", ".0ffff999ffff0.", "..0fffffffff0..",
        "...0fffffff0...", "....0000000....",
    };
    static const std::vector<std::string_view> old = {
        "...000000000...", "..0fffffffff0..", ".0f888fff888f0.", "0fffffffffffff0", "0fhhhhfffhhhhf0",
        "0fffffffffffff0", "0ff000fff000ff0", "0ffc0fffffc0ff0", "0f8fffffffff8f0", "0ffffff8ffffff0",
        "0ffffff8ffffff0", "0fffff88ffffff0", "0fffffffffffff0", "0fffffffffffff0", ".0fffffffffff0.",
        "..0fffffffff0..", "...000000000...",
    };
    c.Blit(Ascii(look == Look::kYoung ? young : look == Look::kLady ? lady : old, {{'h', hair}}), kCx - 7, kFaceTop);
}

// A hand closed round a pole that runs up and down behind it.
void Fist(Canvas& c, int x, int y)
{
    c.Blit(Ascii({".0000.", "0ffff0", "00fff0", "0ffff0", "00fff0", ".0000."}), x, y);
}

// Shoulders and chest down to the waist in the suit's colour, the sleeves
// in its shade, and a trim band down the front.
void Body(Canvas& c, const Scheme& k, int shoulder)
{
    Shape()
        .Poly({{kInL, kWaist + 1},
               {kInL, shoulder + 6},
               {19, shoulder + 1},
               {27, shoulder},
               {kCx + 1, shoulder},
               {kCx + 1, kWaist + 1}})
        .Symmetric()
        .Paint(c, k.main);
    Shape()
        .Poly({{kInL, kWaist + 1}, {kInL, shoulder + 6}, {19, shoulder + 1}, {23, shoulder + 2}, {22, kWaist + 1}})
        .Symmetric()
        .Paint(c, k.shade);
}

void Jack(Canvas& c, const Scheme& k)
{
    // Pageboy hair framing the face, curling under at the jaw.
    Shape().Ellipse(25, 13, 45, 34).Paint(c, k.hair);
    Body(c, k, 36);
    // A doublet front laced in the trim colour.
    Shape().Poly({{30, 36}, {41, 36}, {37, kWaist + 1}, {34, kWaist + 1}}).Paint(c, k.trim);
    for (int y = 38; y <= 44; y += 2)
        c.FillRect(kCx - 1, y, 3, 1, k.shade);
    // A white collar, then the face and a flat cap with a jewel.
    Shape().Poly({{27, 33}, {44, 33}, {41, 37}, {30, 37}}).Paint(c, kWhite);
    Face(c, Look::kYoung, k.hair);
    Shape().Ellipse(24, 11, 46, 20).Cut(0, 19, kCardWidth, 4).Paint(c, k.main);
    Shape().Rect(25, 16, 21, 3).Paint(c, k.trim);
    c.FillRect(kCx - 1, 17, 3, 1, kRed);
    // The halberd in his right hand: a long shaft, an axe blade facing out
    // and a spike on top.
    Shape().Rect(19, 14, 3, kWaist + 2 - 14).Paint(c, kOlive);
    c.Line(20, 15, 20, kWaist, kYellow);
    Shape().Poly({{19, 14}, {20, 10}, {21, 10}, {22, 14}}).Rect(19, 14, 3, 4).Paint(c, kSilver);
    Shape().Poly({{19, 14}, {16, 12}, {14, 13}, {15, 17}, {14, 21}, {16, 22}, {19, 19}}).Paint(c, kSilver);
    c.Line(15, 14, 15, 20, kWhite);
    Shape().Poly({{22, 15}, {25, 17}, {22, 18}}).Paint(c, kSilver);
    Fist(c, 17, 37);
}

void Queen(Canvas& c, const Scheme& k)
{
    // Hair drawn behind the face, falling to the shoulders on both sides.
    Shape().Ellipse(25, 14, 45, 38).Paint(c, k.hair);
    Body(c, k, 37);
    // A plain bodice of the trim colour and a white square neckline.
    Shape().Poly({{29, 37}, {42, 37}, {38, kWaist + 1}, {33, kWaist + 1}}).Paint(c, k.trim);
    Shape().Rect(30, 35, 11, 5).Paint(c, kWhite);
    c.FillRect(kCx - 1, 38, 3, 1, kRed);
    Face(c, Look::kLady, k.hair);
    // A small crown of three points.
    Shape().Poly({{28, 19}, {28, 12}, {31, 15}, {35, 10}, {36, 10}, {40, 15}, {43, 12}, {43, 19}}).Paint(c, kYellow);
    c.Set(kCx, 14, kRed);
    c.Set(kCx, 15, kRed);
    c.Set(31, 17, kBlue);
    c.Set(39, 17, kBlue);
    // One rose held up in her right hand, clear of her face.
    Shape().Rect(19, 22, 2, kWaist - 22).Paint(c, kGreen, kGreen);
    Shape().Ellipse(21, 27, 26, 31).Paint(c, kLime, kGreen);
    Shape().Ellipse(15, 13, 25, 23).Paint(c, kRed, kMaroon);
    c.EllipseOutline(18, 16, 22, 20, kMaroon);
    c.Set(20, 18, kMaroon);
    Fist(c, 17, 38);
}

void King(Canvas& c, const Scheme& k)
{
    // Hair to the shoulders behind the face.
    Shape().Ellipse(25, 15, 45, 37).Paint(c, k.hair);
    Body(c, k, 37);
    // An ermine collar over the shoulders and a gold chain.
    Shape()
        .Poly({{kInL, 43}, {19, 38}, {27, 36}, {kCx + 1, 36}, {kCx + 1, 39}, {27, 40}, {19, 43}, {kInL, kWaist}})
        .Symmetric()
        .PaintWith(
            c, [](int x, int y) { return (x % 4 == 1 && y % 3 == 0) || (x % 4 == 3 && y % 3 == 2) ? kBlack : kWhite; });
    for (int x = 28; x <= 42; x += 2)
        c.Set(x, 41 + (7 - (x < kCx ? kCx - x : x - kCx)) / 2, kYellow);
    // Black hair shows as grey on the old king, so his beard reads apart
    // from its outline.
    const std::uint8_t beard = k.hair == kBlack ? std::uint8_t(kGrey) : k.hair;
    Face(c, Look::kOld, beard);
    // A full beard round the lips, and a moustache.
    Shape()
        .Poly({{28, 27}, {31, 29}, {40, 29}, {43, 27}, {43, 33}, {39, 38}, {32, 38}, {28, 33}})
        .Paint(c, beard, kBlack);
    Shape().Poly({{29, 30}, {33, 28}, {kCx + 1, 28}, {kCx + 1, 30}, {33, 30}}).Symmetric().Paint(c, beard, kBlack);
    c.FillRect(33, 31, 5, 1, kRed);
    c.FillRect(34, 32, 3, 1, kMaroon);
    // A tall crown with jewels on its band.
    Shape()
        .Poly({{26, 20},
               {25, 12},
               {29, 15},
               {31, 11},
               {33, 15},
               {35, 10},
               {36, 10},
               {37, 15},
               {39, 11},
               {41, 15},
               {45, 12},
               {44, 20}})
        .Paint(c, kYellow);
    Shape().Rect(25, 17, 21, 4).Paint(c, kYellow);
    for (int x = 28; x <= 42; x += 4)
        c.Set(x, 18, (x / 4) % 2 ? kRed : kBlue);
    // The sword raised in his left hand.
    Shape().Rect(50, 14, 4, 22).Poly({{50, 14}, {52, 10}, {53, 10}, {55, 14}}).Paint(c, kSilver);
    c.Line(52, 12, 52, 34, kWhite);
    Shape().Rect(46, 35, 12, 3).Paint(c, kYellow);
    Fist(c, 49, 38);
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
    // A white band and a black rule part the two heads.
    figure.FillRect(kInL, kWaist + 1, kInW, kSplit - kWaist - 1, kWhite);
    figure.MirrorHalf(kInL, kInT, kInW, kInH);
    figure.FillRect(kInL, kSplit, kInW, 1, Ink(suit));
    // The suit's pip in the frame, on the side away from what the figure
    // holds.
    const Sprite pip = SmallPip(suit, Ink(suit));
    const int px = rank == 13 ? kInL + 2 : kInR - 1 - pip.w;
    const int py = kInT + 2;
    figure.Blit(pip, px, py);
    figure.Blit(pip, kCardWidth - px - pip.w, kCardHeight - py - pip.h, Turn::kHalf);
    c.Blit(figure.Crop(kInL, kInT, kInW, kInH), kInL, kInT);
    c.Frame(kCourtLeft, kCourtTop, kCourtWidth, kCourtHeight, Ink(suit));
}

} // namespace art
