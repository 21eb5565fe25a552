#pragma once

#include "tools/cards/canvas.h"

#include <QByteArray>

#include <optional>

// The stored forms of the pictures: the 4-bit device-independent bitmap
// without file header that the game loads, and the icon files.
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
// Reads back a 4-bit bitmap written by EncodeDib; nothing when it is not one.
std::optional<Canvas> DecodeDib(const QByteArray& bytes);
// An indexed PNG at 4 bits per pixel, with uncompressed deflate blocks so
// the bytes do not depend on a compression library.
QByteArray EncodePng(const Canvas& c);
// A Windows icon file holding the one 4-bit picture.
QByteArray EncodeIco(const Canvas& c);

} // namespace art
