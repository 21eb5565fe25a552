#pragma once

#include <QPalette>

class QApplication;

namespace platform {

// Fixes the look on every machine, whatever the desktop's theme: the
// bevelled "Windows" style in the classic colours (ClassicPalette) for every
// window and box, and the layouts' default font (11 pixels, in the game's
// own face, unsmoothed, see PixelFont).
void ApplyClassicLook(QApplication& app);

// The classic colour scheme: face, menus and dialogs grey (192), text
// black, edits white, highlight navy with white text, bevels white, grey
// (128) and black, disabled text grey (embossed in white by the style).
QPalette ClassicPalette();

// The window text font of the layouts, in pixels.
constexpr int kDefaultFontPixels = 11;

} // namespace platform
