#pragma once

class QWidget;

namespace platform {

// Centres the window when it is first shown and, under a window manager,
// once more when the manager has framed it and the frame's size is known.
// Later showings keep the place the window has.
void KeepCentredOnScreen(QWidget* window);

} // namespace platform
