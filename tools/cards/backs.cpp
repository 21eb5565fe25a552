// The card backs: each a picture filling the card inside the common frame.
#include "tools/cards/backs.h"

namespace art {
namespace backs {

// Picks one of ten pictures by number, paints it on a blank card and then adds the frame; some
// pictures shade areas with the checkerboard here, which recolours only pixels still in the
// expected colour.
void Checker(Canvas& c, int x, int y, int w, int h, std::uint8_t from, std::uint8_t to)
{
    // Parity comes from card coordinates, not the box corner, so neighbouring boxes mesh: (0, 38)
    // can change, (1, 38) cannot.
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if ((i + j) % 2 == 0 && c.At(i, j) == from) c.Set(i, j, to);
}

} // namespace backs

Canvas DrawBack(int design)
{
    Canvas c = BlankCard(kWhite);
    switch (design) {
    case 1:
        backs::DrawHand(c);
        break;
    case 2:
        backs::DrawBeach(c);
        break;
    case 3:
        backs::DrawCastle(c);
        break;
    case 4:
        backs::DrawConch(c);
        break;
    case 5:
        backs::DrawBlueFish(c);
        break;
    case 6:
        backs::DrawCyanFish(c);
        break;
    case 7:
        backs::DrawVine(c, kBlue, true);
        break;
    case 8:
        backs::DrawVine(c, kBlack, false);
        break;
    case 9:
        backs::DrawRoses(c);
        break;
    // Any number outside 1 to 9, such as 0 or 10, gives the robot.
    default:
        backs::DrawRobot(c);
        break;
    }
    // Comes last because the pictures paint out to the card's edges and would cover it.
    DrawCardFrame(c);
    return c;
}

} // namespace art
