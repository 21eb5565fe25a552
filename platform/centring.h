#pragma once

class QWidget;

namespace platform {

// Moves a window so that the centre of its frame is the centre of the
// primary screen's available area. Before the window manager has framed the
// window, its frame is taken to be the window itself.
void CentreOnScreen(QWidget* window);

// Centres the window when it is first shown and, under a window manager,
// once more when the manager has framed it and the frame's size is known.
// Later showings keep the place the window has.
void KeepCentredOnScreen(QWidget* window);

} // namespace platform
