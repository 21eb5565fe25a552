#pragma once

#include <QtCore/qnamespace.h>
#include <cstdint>
#include <optional>

class QWidget;

namespace platform {

// The Motif window-manager hints as the _MOTIF_WM_HINTS property holds them
// (the input mode and status that follow are left at zero).
struct MotifHints {
    std::uint32_t flags = 0;
    std::uint32_t functions = 0;
    std::uint32_t decorations = 0;
    friend bool operator==(const MotifHints&, const MotifHints&) = default;
};

namespace mwm {
inline constexpr std::uint32_t kHintsFunctions = 1, kHintsDecorations = 2;
inline constexpr std::uint32_t kFuncResize = 2, kFuncMove = 4, kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32;
inline constexpr std::uint32_t kDecorBorder = 2, kDecorResizeH = 4, kDecorTitle = 8, kDecorMenu = 16,
                               kDecorMinimize = 32, kDecorMaximize = 64;
} // namespace mwm

// What a window whose flags name its title-bar buttons (Qt::CustomizeWindowHint)
// asks of the manager: a border and a title bar, the buttons and functions
// the flags name and nothing else, and resize handles only if `resizable`.
// Both the functions and the decorations are given: some managers read only
// one of the two. A frameless window asks for no decorations at all.
MotifHints MotifHintsFor(Qt::WindowFlags flags, bool resizable);

// Hands the manager the hints of MotifHintsFor for the window each time it
// is shown, before it is mapped. Qt writes the functions alone for a window
// with a title bar and no button, which leaves managers that read the
// decorations free to draw every button; this writes over that.
void KeepWindowManagerHints(QWidget* window);

// Whether the window manager lists minimising among the actions it allows
// for the window (_NET_WM_ALLOWED_ACTIONS); nothing outside X11 or where
// the manager announces no actions.
std::optional<bool> ManagerAllowsMinimise(const QWidget* window);

} // namespace platform
