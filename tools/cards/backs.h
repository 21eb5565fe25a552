#pragma once

#include "tools/cards/shape.h"

// The ten card backs, one drawing function each, and what they share.
namespace art::backs {

// Inside the one-pixel outline: x 1..69, y 1..93.
constexpr int kLeft = 1, kTop = 1, kRight = kCardWidth - 2, kBottom = kCardHeight - 2;

// A small deterministic generator for scattered details (stars, dots).
class Scatter {
public:
    explicit Scatter(unsigned seed) : state_(seed) {}
    int Next(int below)
    {
        state_ = state_ * 1103515245u + 12345u;
        return int((state_ >> 16) % unsigned(below));
    }

private:
    unsigned state_;
};

// Every second pixel of colour `from` in the box, in a checkerboard.
void Checker(Canvas& c, int x, int y, int w, int h, std::uint8_t from, std::uint8_t to);

// A clownfish 27 x 16 pixels at scale 16, larger or smaller in proportion,
// with its top-left corner at (x, y).
void Clownfish(Canvas& c, int x, int y, bool facingRight, int scale = 16);

void DrawHand(Canvas& c);
void DrawBeach(Canvas& c);
void DrawCastle(Canvas& c);
void DrawConch(Canvas& c);
void DrawBlueFish(Canvas& c);
void DrawCyanFish(Canvas& c);
void DrawVine(Canvas& c, std::uint8_t background, bool dotted);
void DrawRoses(Canvas& c);
void DrawRobot(Canvas& c);

} // namespace art::backs
