#pragma once

#include "tools/cards/shape.h"

// Leaves drawn along a direction: used by the vine and the roses.
namespace art {

// A leaf from its stalk end `base` pointing at `angle` degrees (0 = right,
// counter-clockwise), `length` long and up to `width` wide; `lobes` gives
// an oak leaf's wavy edge. Painted green with a lime vein.
void DrawLeaf(Canvas& c, Point base, int angle, int length, int width, bool lobes);

} // namespace art
