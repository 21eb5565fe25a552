#pragma once

class QApplication;

namespace platform {

// Fixes the look on every machine: the bevelled "Windows" style and the
// era's default font (11 pixels, in its stand-in, see PixelFont).
void ApplyClassicLook(QApplication& app);

// The window text font of the layouts, in pixels.
constexpr int kDefaultFontPixels = 11;

} // namespace platform
