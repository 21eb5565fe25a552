#pragma once

#include <QByteArray>

namespace platform {

// What the player's session says of its displays, as the environment holds it.
struct DisplayEnvironment {
    QByteArray qtPlatform;     // QT_QPA_PLATFORM: the player's own choice
    QByteArray display;        // DISPLAY: an X server, XWayland on a Wayland desktop
    QByteArray waylandDisplay; // WAYLAND_DISPLAY
};

DisplayEnvironment ReadDisplayEnvironment();

// The window systems to try, in order, in the form QT_QPA_PLATFORM takes.
// X11 wherever an X display is set, XWayland included: only there can the
// game centre its windows and keep each dialog over the table, while under
// native Wayland the compositor places every window and Qt draws title bars
// with every button. Wayland is tried after it, or alone where no X display
// is set. Empty when the player has chosen (QT_QPA_PLATFORM is set) or
// there is no display of either kind.
QByteArray ChooseQtPlatform(const DisplayEnvironment& environment);

// The one line that says why none of `platforms` (as QT_QPA_PLATFORM lists
// them) could be opened, naming what is missing.
QByteArray CannotOpenMessage(const QByteArray& platforms, const DisplayEnvironment& environment,
                             bool waylandPluginMissing);

} // namespace platform
