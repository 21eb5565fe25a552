#pragma once

class QWidget;

namespace platform {

// Unrolls the window at once each time the window manager rolls it up (the
// shade button of xfwm4 and KWin) while it is modal: a modal window rolled
// up leaves the table silently unresponsive behind it. Nothing outside X11.
void RefuseRollUpWhileModal(QWidget* window);

} // namespace platform
