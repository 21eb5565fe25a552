#pragma once

#include <QMargins>
#include <functional>
#include <memory>
#include <optional>

class QWindow;

namespace platform {

// What the window manager says of a window's frame, read from the X server
// itself: Qt reads the frame's extents only when the window is configured,
// so it may not yet know a title bar added after the last configure.
// Outside X11 (or with no manager that announces extents) there is nothing
// to read, and the calls below answer nothing.
class FrameExtentsWatch {
public:
    // Calls `changed` each time the manager announces new extents for
    // `window`, until the watch is destroyed.
    FrameExtentsWatch(QWindow* window, std::function<void()> changed);
    ~FrameExtentsWatch();
    FrameExtentsWatch(const FrameExtentsWatch&) = delete;
    FrameExtentsWatch& operator=(const FrameExtentsWatch&) = delete;

    // The extents the manager announces now, if it announces any.
    std::optional<QMargins> Announced() const;

    // Asks the manager to announce the extents it will give the window,
    // before the window is mapped, so that its first place can be right.
    void Request() const;

private:
    class Filter;
    std::unique_ptr<Filter> filter_; // null outside X11
};

} // namespace platform
