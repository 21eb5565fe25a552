#pragma once

#include "platform/x11/frame_extents.h"

#include <QPoint>

class QWidget;

namespace platform {

// Centres the window's frame when the window is first shown and again each
// time, until it is hidden, maximised or minimised, the window manager gives
// the frame other extents or the window another size. Until the window is
// first framed (the frame has extents), only the program's own hiding ends
// that: a manager may take the window down and up while it maps it (mutter
// sets it iconic and back), which is not the player's doing. Later showings
// keep the place the window has. The extents come from `source` (a test's),
// else from the X server.
void KeepCentredOnScreen(QWidget* window, FrameExtentsSourceMaker source = {});

// Where the window's client area stands on the screen: as the X server has
// it under X11 (Qt may not have heard of the manager's latest move), else as
// Qt has it.
QPoint ClientPosition(const QWidget* window);

} // namespace platform
