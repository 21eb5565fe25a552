#pragma once

class QMenuBar;

namespace platform {

// After Esc closes a menu, Qt's menu bar stays in its keyboard mode: the
// menu's title stays highlighted and Enter opens it again, whatever the
// player clicks meanwhile, because a click on a control that takes no focus
// never takes the focus from the bar. This makes a click anywhere in the
// window end that mode, so that a click on the table never leaves a menu
// one key press from opening.
void EndMenuModeOnClick(QMenuBar* bar);

} // namespace platform
