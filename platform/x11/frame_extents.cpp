#include "platform/x11/frame_extents.h"

#include "platform/x11/x11_connection.h"

#include <QWindow>
#include <memory>
#include <utility>

namespace platform {
namespace {

using x11::Atom;

struct Atoms {
    xcb_atom_t frameExtents;
    xcb_atom_t requestFrameExtents;
};
Atoms AtomsOf(xcb_connection_t* connection)
{
    return {Atom(connection, "_NET_FRAME_EXTENTS"), Atom(connection, "_NET_REQUEST_FRAME_EXTENTS")};
}

} // namespace

class FrameExtentsWatch::Filter {
public:
    Filter(xcb_connection_t* connection, QWindow* window, std::function<void()> changed)
        : connection_(connection), atoms_(AtomsOf(connection)), window_(window), changed_(std::move(changed)),
          filter_([this](const xcb_property_notify_event_t& notify) {
              if (notify.atom == atoms_.frameExtents && notify.window == Id()) changed_();
          })
    {
    }

    std::optional<QMargins> Announced() const
    {
        const auto extents = x11::Property32(connection_, Id(), atoms_.frameExtents, XCB_ATOM_CARDINAL);
        if (!extents || extents->size() != 4) return std::nullopt;
        // Left, right, top, bottom, in the screen's own pixels.
        const qreal ratio = window_->devicePixelRatio();
        const auto scaled = [ratio](std::uint32_t pixels) { return qRound(pixels / ratio); };
        const std::vector<std::uint32_t>& e = *extents;
        // QMargins takes left, top, right, bottom: at a ratio of 2, the property 8, 8, 48, 8
        // becomes (4, 24, 4, 4).
        return QMargins(scaled(e[0]), scaled(e[2]), scaled(e[1]), scaled(e[3]));
    }

    void Request() const
    {
        const xcb_window_t id = Id();
        if (!id || atoms_.requestFrameExtents == XCB_ATOM_NONE) return;
        x11::SendToWindowManager(connection_, id, atoms_.requestFrameExtents, {});
    }

private:
    xcb_window_t Id() const { return x11::WindowId(window_); }

    xcb_connection_t* connection_;
    const Atoms atoms_;
    QWindow* window_;
    std::function<void()> changed_;
    x11::PropertyNotifyFilter filter_;
};

FrameExtentsWatch::FrameExtentsWatch(QWindow* window, std::function<void()> changed)
{
    if (xcb_connection_t* connection = x11::Connection(); connection && window)
        filter_ = std::make_unique<Filter>(connection, window, std::move(changed));
}

// Defined here because destroying the Filter needs its complete type.
FrameExtentsWatch::~FrameExtentsWatch() = default;

std::optional<QMargins> FrameExtentsWatch::Announced() const
{
    return filter_ ? filter_->Announced() : std::nullopt;
}

void FrameExtentsWatch::Request() const
{
    if (filter_) filter_->Request();
}

} // namespace platform
