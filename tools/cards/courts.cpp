// The jack, queen and king: framed double-headed figures. The upper half
// is drawn and then turned half around onto the lower half, as on real
// court cards, with a black rule and a white band between the two halves.
#include "tools/cards/court_parts.h"

#include <string>

namespace art {
namespace court {

void Face(Canvas& c, int cx, Look look, std::uint8_t brows, Glance glance)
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
    std::vector<std::string> rows(look == Look::kYoung  ? young.begin()
                                  : look == Look::kLady ? lady.begin()
                                                        : old.begin(),
                                  look == Look::kYoung  ? young.end()
                                  : look == Look::kLady ? lady.end()
                                                        : old.end());
    // The irises sit on the side the figure looks to.
    if (glance == Glance::kLeft) rows[7] = "0ff0cfffff0cff0";
    const std::vector<std::string_view> view(rows.begin(), rows.end());
    c.Blit(Ascii(view, {{'h', brows}}), cx - 7, kFaceTop);
}

void Fist(Canvas& c, int x, int y)
{
    c.Blit(Ascii({".0000.", "0ffff0", "00fff0", "0ffff0", "00fff0", ".0000."}), x, y);
}

} // namespace court

void DrawCourt(Canvas& c, int rank, Suit suit)
{
    using namespace court;
    // The figure is drawn on its own canvas and only the frame's inside is
    // kept, so nothing it holds can spill onto the card's margin.
    Canvas figure = BlankCard(kWhite);
    PipCorner corner = PipCorner::kRight;
    switch (suit) {
    case Suit::kClubs:
        corner = DrawClubs(figure, rank);
        break;
    case Suit::kDiamonds:
        corner = DrawDiamonds(figure, rank);
        break;
    case Suit::kHearts:
        corner = DrawHearts(figure, rank);
        break;
    case Suit::kSpades:
        corner = DrawSpades(figure, rank);
        break;
    }
    // Two white rows above the head, a white band and a black rule between
    // the two heads.
    figure.FillRect(kInL, kInT, kInW, kTop - kInT, kWhite);
    figure.FillRect(kInL, kWaist + 1, kInW, kSplit - kWaist - 1, kWhite);
    figure.MirrorHalf(kInL, kInT, kInW, kInH);
    figure.FillRect(kInL, kSplit, kInW, 1, Ink(suit));
    const Sprite pip = SmallPip(suit, Ink(suit));
    const int px = corner == PipCorner::kLeft ? kInL + 2 : kInR - 1 - pip.w;
    const int py = kInT + 2;
    const int qx = kCardWidth - px - pip.w, qy = kCardHeight - py - pip.h;
    figure.FillRect(px - 1, py - 1, pip.w + 2, pip.h + 2, kWhite);
    figure.FillRect(qx - 1, qy - 1, pip.w + 2, pip.h + 2, kWhite);
    figure.Blit(pip, px, py);
    figure.Blit(pip, qx, qy, Turn::kHalf);
    c.Blit(figure.Crop(kInL, kInT, kInW, kInH), kInL, kInT);
    c.Frame(kCourtLeft, kCourtTop, kCourtWidth, kCourtHeight, Ink(suit));
}

} // namespace art
