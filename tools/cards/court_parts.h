#pragma once

#include "tools/cards/shape.h"

// What the twelve court figures share: the box each is drawn in, the faces,
// the hands and the cut of the bust. Each suit's jack, queen and king are
// drawn in a file of their own, upper half only; the card turns it half
// around onto the lower half.
namespace art::court {

constexpr int kCx = kCardWidth / 2; // the frame's middle column
constexpr int kInL = kCourtLeft + 1, kInT = kCourtTop + 1;
constexpr int kInW = kCourtWidth - 2, kInH = kCourtHeight - 2;
constexpr int kInR = kInL + kInW - 1;
constexpr int kSplit = kCourtTop + kCourtHeight / 2; // the middle row
constexpr int kWaist = kSplit - 2;                   // a figure's last row
constexpr int kTop = kInT + 2;                       // its first, under two white rows
constexpr int kFaceTop = 17;

// A frontal face 15 pixels wide centred on column cx, rows kFaceTop to
// kFaceTop + 16: brows in the hair's colour, eyes with blue irises looking
// to one side, a nose and lips. The old face is lined.
enum class Look { kYoung, kLady, kOld };
enum class Glance { kLeft, kRight };
void Face(Canvas& c, int cx, Look look, std::uint8_t brows, Glance glance);

// A hand closed round a staff that runs up and down behind it; (x, y) is
// its top-left corner, 6 x 6 pixels.
void Fist(Canvas& c, int x, int y);

// Shoulders and chest from row `shoulder` down to the waist: the garment
// filled by fill(x, y), the sleeves by sleeve(x, y), symmetric about kCx.
template <class F, class G> void Bust(Canvas& c, int shoulder, F fill, G sleeve)
{
    Shape()
        .Poly({{kInL, kWaist + 1},
               {kInL, shoulder + 6},
               {19, shoulder + 1},
               {27, shoulder},
               {kCx + 1, shoulder},
               {kCx + 1, kWaist + 1}})
        .Symmetric()
        .PaintWith(c, fill);
    Shape()
        .Poly({{kInL, kWaist + 1}, {kInL, shoulder + 6}, {19, shoulder + 1}, {23, shoulder + 2}, {22, kWaist + 1}})
        .Symmetric()
        .PaintWith(c, sleeve);
}

// White fur spotted with black tails, as on a king's cape.
inline std::uint8_t Ermine(int x, int y)
{
    return (x % 4 == 1 && y % 3 == 0) || (x % 4 == 3 && y % 3 == 2) ? kBlack : kWhite;
}

// Which top corner of the frame takes the suit's pip: the one away from
// what the figure holds.
enum class PipCorner { kLeft, kRight };

PipCorner DrawClubs(Canvas& c, int rank);
PipCorner DrawDiamonds(Canvas& c, int rank);
PipCorner DrawHearts(Canvas& c, int rank);
PipCorner DrawSpades(Canvas& c, int rank);

} // namespace art::court
