#pragma once

class QWidget;

namespace platform {

// Centres the window's frame when the window is first shown and again each
// time, until it is hidden, maximised or minimised, the window manager gives
// the frame other extents or the window another size. Later showings keep
// the place the window has.
void KeepCentredOnScreen(QWidget* window);

} // namespace platform
