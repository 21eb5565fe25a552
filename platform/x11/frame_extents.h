#pragma once

#include <QMargins>
#include <functional>
#include <memory>
#include <optional>

class QWindow;

namespace platform {

// What the window manager says of a window's frame.
class FrameExtentsSource {
public:
    virtual ~FrameExtentsSource() = default;
    // The extents the manager announces now, if it announces any.
    virtual std::optional<QMargins> Announced() const = 0;
    // Asks the manager to announce the extents it will give the window,
    // before the window is mapped, so that its first place can be right.
    virtual void Request() const = 0;
};

// Makes the source for `window` that calls `changed` each time the manager
// announces new extents, until the source is destroyed.
using FrameExtentsSourceMaker =
    std::function<std::unique_ptr<FrameExtentsSource>(QWindow* window, std::function<void()> changed)>;

// The frame's extents read from the X server itself: Qt reads them only
// when the window is configured, so it may not yet know a title bar added
// after the last configure. Outside X11 (or with no manager that announces
// extents) there is nothing to read, and the calls answer nothing.
class FrameExtentsWatch final : public FrameExtentsSource {
public:
    FrameExtentsWatch(QWindow* window, std::function<void()> changed);
    ~FrameExtentsWatch() override;
    FrameExtentsWatch(const FrameExtentsWatch&) = delete;
    FrameExtentsWatch& operator=(const FrameExtentsWatch&) = delete;

    std::optional<QMargins> Announced() const override;
    void Request() const override;

private:
    class Filter;
    std::unique_ptr<Filter> filter_; // null outside X11
};

} // namespace platform
