// Hand-set pixel glyphs: corner ranks, corner pips and the pips of the
// number cards. '#' is the suit's ink, '+' its light shading.
#include "tools/cards/pictures.h"

namespace art {
namespace {

// Maps the two drawing characters to colours. Callers that want a flat glyph pass the same colour
// for both.
Sprite Inked(std::initializer_list<std::string_view> rows, std::uint8_t ink, std::uint8_t shade)
{
    return Ascii(rows, {{'#', ink}, {'+', shade}});
}

// Black suits may shade in light grey; red ones stay flat maroon.
std::uint8_t Shade(std::uint8_t ink)
{
    // The cast gives both arms the same type, so the result is not promoted to int.
    return ink == kBlack ? std::uint8_t(kSilver) : ink;
}

} // namespace

// Glyphs are eight rows high. DrawCorners puts them at y = 4, so they fill rows 4 to 11 and stay
// clear of the small pip at y = 14; a taller glyph has two spare rows before it touches.
Sprite RankGlyph(int rank, std::uint8_t ink)
{
    switch (rank) {
    case 1:
        return Inked({"..##..", ".####.", "##..##", "##..##", "######", "##..##", "##..##", "##..##"}, ink, ink);
    case 2:
        return Inked({".####.", "##..##", "....##", "...##.", "..##..", ".##...", "##....", "######"}, ink, ink);
    case 3:
        return Inked({"######", "...##.", "..##..", ".####.", "....##", "....##", "##..##", ".####."}, ink, ink);
    case 4:
        return Inked({"...##.", "..###.", ".####.", "##.##.", "##.##.", "######", "...##.", "...##."}, ink, ink);
    case 5:
        return Inked({"######", "##....", "#####.", "....##", "....##", "....##", "##..##", ".####."}, ink, ink);
    case 6:
        return Inked({"..###.", ".##...", "##....", "#####.", "##..##", "##..##", "##..##", ".####."}, ink, ink);
    case 7:
        return Inked({"######", "....##", "...##.", "...##.", "..##..", "..##..", ".##...", ".##..."}, ink, ink);
    case 8:
        return Inked({".####.", "##..##", "##..##", ".####.", "##..##", "##..##", "##..##", ".####."}, ink, ink);
    // The nine is the six turned half around, row for row, so a change to one should be made to
    // the other.
    case 9:
        return Inked({".####.", "##..##", "##..##", "##..##", ".#####", "....##", "...##.", ".###.."}, ink, ink);
    // Both digits share one sprite, nine columns wide against six for the other ranks. DrawCorners
    // centres by width, so it starts at column 6 - 9 / 2 = 2 instead of 3.
    case 10:
        return Inked(
            {".##..###.", "###.##.##", ".##.##.##", ".##.##.##", ".##.##.##", ".##.##.##", ".##.##.##", "####.###."},
            ink, ink);
    case 11:
        return Inked({"..####", "....##", "....##", "....##", "....##", "##..##", "##..##", ".####."}, ink, ink);
    case 12:
        return Inked({".####.", "##..##", "##..##", "##..##", "##..##", "##.###", ".####.", "....##"}, ink, ink);
    // The king, and also the result for a rank outside 1 to 12, since nothing is rejected here.
    default:
        return Inked({"##..##", "##.##.", "####..", "###...", "####..", "##.##.", "##..##", "##..##"}, ink, ink);
    }
}

// Corner pips are seven columns wide, so each starts at column 6 - 7 / 2 = 3. Heights run from six
// rows for the heart to eight for the club, and as the top is fixed, the difference shows at the
// bottom.
Sprite SmallPip(Suit suit, std::uint8_t ink)
{
    switch (suit) {
    case Suit::kClubs:
        return Inked({"..###..", ".#####.", "..###..", "##.#.##", "#######", "##.#.##", "...#...", "..###.."}, ink,
                     Shade(ink));
    case Suit::kDiamonds:
        return Inked({"...#...", "..###..", ".#####.", "#######", ".#####.", "..###..", "...#..."}, ink, ink);
    case Suit::kHearts:
        return Inked({".##.##.", "#######", "#######", ".#####.", "..###..", "...#..."}, ink, ink);
    default:
        return Inked({"...#...", "..###..", ".#####.", "#######", "#######", "##.#.##", "..###.."}, ink, Shade(ink));
    }
}

// Used for ranks 2 to 10; the aces are drawn separately. Widths are odd, so PlaceCentred finds a
// true middle column: an 11-wide pip at x = 35 covers 30 to 40. Keep them odd when redrawing, or
// pips will sit half a pixel off centre.
Sprite SuitPip(Suit suit, std::uint8_t ink)
{
    switch (suit) {
    case Suit::kClubs:
        return Inked({"....###....", "...#####...", "...#####...", "...#####...", "....###....", ".##..#..##.",
                      "####.#.####", "###########", "####.#.####", ".##..#..##.", "....###....", "...#####..."},
                     ink, Shade(ink));
    // Nine columns by thirteen rows, the narrowest and tallest of the four. It reads the same
    // upside down, so the half turn of the lower pips does not show.
    case Suit::kDiamonds:
        return Inked({"....#....", "...###...", "...###...", "..#####..", "..#####..", ".#######.", "#########",
                      ".#######.", "..#####..", "..#####..", "...###...", "...###...", "....#...."},
                     ink, ink);
    case Suit::kHearts:
        return Inked({".###...###.", "#####.#####", "###########", "###########", "###########", ".#########.",
                      "..#######..", "...#####...", "....###....", ".....#....."},
                     ink, ink);
    // Spades take the default, so each path returns a sprite.
    default:
        return Inked({".....#.....", "....###....", "...#####...", "..#######..", ".#########.", "###########",
                      "###########", "###########", ".###.#.###.", "....###....", "...#####..."},
                     ink, Shade(ink));
    }
}

} // namespace art
