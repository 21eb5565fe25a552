#pragma once

#include "tools/cards/canvas.h"
#include "tools/cards/dib.h"

// The card pictures: faces, backs and the window icon.
namespace art {

// Suit order follows the resource letters C, D, H, S.
enum class Suit { kClubs, kDiamonds, kHearts, kSpades };
constexpr bool IsRed(Suit s)
{
    return s == Suit::kDiamonds || s == Suit::kHearts;
}
// Clubs and spades print in black, hearts and diamonds in maroon.
constexpr std::uint8_t Ink(Suit s)
{
    return IsRed(s) ? kMaroon : kBlack;
}

// A card-sized canvas filled with one colour, and the common outline with
// its rounded corners drawn on top of whatever the picture holds.
Canvas BlankCard(std::uint8_t fill);
void DrawCardFrame(Canvas& c);

// rank 1 = ace, 2..10, 11 jack, 12 queen, 13 king.
Canvas DrawFace(int rank, Suit suit);
// The framed court figures (rank 11..13), drawn onto a white face.
void DrawCourt(Canvas& c, int rank, Suit suit);
// The court frame's box, which the artwork tests check colours against.
constexpr int kCourtLeft = 12, kCourtTop = 7, kCourtWidth = 47, kCourtHeight = 81;

// The large ornamented spade of the ace of spades.
void DrawAceOfSpades(Canvas& c);

// design 1..10.
Canvas DrawBack(int design);
Canvas DrawIcon();
// The icon at each size of the desktop's icon theme (kThemeIconSizes),
// each drawn at its own resolution; 32 is the window icon itself.
constexpr int kThemeIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
Canvas DrawThemeIcon(int size);

// Pips and corner indices shared by the faces and the backs.
Sprite SuitPip(Suit suit, std::uint8_t ink);
Sprite SmallPip(Suit suit, std::uint8_t ink);
Sprite RankGlyph(int rank, std::uint8_t ink);

} // namespace art
