#pragma once

#include <functional>

class QDialog;
class QWidget;

namespace platform {

// What every dialog and box of the program keeps to under a window manager
// or compositor: its frame centred on the screen, the title-bar buttons its
// flags name and no others, no minimising of its own and, while it is
// modal, no rolling up (xfwm4's shade button) and no table left minimised
// behind it. A minimise request is refused unless the manager took the
// dialog down with its owner, the table; then it comes back with it.
// While the dialog is modal, the table minimised alone comes back at once
// (KWin leaves the dialog up), and is shown again when the dialog goes.
// Under native Wayland, where a compositor minimises a window without a
// word to it, the dialog comes back as soon as the table it blocks takes
// the focus: shown again by `showAgain` where the dialog can be hidden and
// shown without ending its showing, else asked to take the focus.
void KeepDialogWindow(QWidget* dialog, std::function<void()> showAgain = {});

// A box of the program (a QDialog made for one question) kept as
// KeepDialogWindow keeps a dialog, and shown again under native Wayland when
// the compositor has minimised it: ExecBox runs its showing on a loop that a
// hide does not end.
void KeepBoxWindow(QDialog* box);

// Shows `box` application-modal and runs a loop of its own until the box is
// done (QDialog::finished); returns its result, as QDialog::exec does.
// QDialog::exec ends at any hide of the box, this loop only at its answer.
int ExecBox(QDialog* box);

// Hides a visible box run by ExecBox and shows it again, its showing, its
// controls and what was typed in them kept.
void ShowBoxAgain(QDialog* box);

// The window that a box opened now belongs to: the active window, else the
// program's main window on screen (the table is not active yet when its
// first activation shows a box).
QWidget* BoxOwner();

// Whether the program runs on native Wayland, where the compositor's close
// of a window reaches the program as the program's own close.
bool OnNativeWayland();

} // namespace platform
