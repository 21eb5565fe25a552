#pragma once

#include "tools/cards/canvas.h"

#include <QByteArray>
#include <QImage>

// The stored form of the card pictures, the 4-bit device-independent bitmap
// without file header that the game loads, and the pictures as images for
// Qt's writers.
namespace art {

constexpr int kCardWidth = 71;
constexpr int kCardHeight = 95;
constexpr int kDibBytes = 3524;

// RGB of each palette index.
struct Rgb {
    int r, g, b;
};
extern const Rgb kPalette[16];

// A 4-bit bitmap of any size: 40-byte header, 16-entry colour table, rows
// bottom first padded to four bytes.
QByteArray EncodeDib(const Canvas& c);
// The canvas as an indexed image with the 16-colour palette, which Qt's PNG
// writer stores as a palette image.
QImage ToImage(const Canvas& c);

} // namespace art
