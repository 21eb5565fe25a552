#pragma once

#include <QPoint>

class QWidget;

namespace platform {

// Centres the window's frame when the window is first shown and again each
// time, until it is hidden, maximised or minimised, the window manager gives
// the frame other extents or the window another size. Later showings keep
// the place the window has.
void KeepCentredOnScreen(QWidget* window);

// Where the window's client area stands on the screen: as the X server has
// it under X11 (Qt may not have heard of the manager's latest move), else as
// Qt has it.
QPoint ClientPosition(const QWidget* window);

} // namespace platform
