#include "platform/x11/roll_up.h"

#include "platform/x11/x11_connection.h"

#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace platform {
namespace {

// Watches the window's _NET_WM_STATE for the shaded state the manager sets,
// and asks the manager to take it off (EWMH: _NET_WM_STATE, remove).
class UnrollWhenModal : public QObject {
public:
    UnrollWhenModal(QWidget* window, xcb_connection_t* connection)
        : QObject(window), window_(window), connection_(connection), state_(x11::Atom(connection, "_NET_WM_STATE")),
          shaded_(x11::Atom(connection, "_NET_WM_STATE_SHADED")),
          filter_([this](const xcb_property_notify_event_t& notify) { StateChanged(notify); })
    {
    }

private:
    void StateChanged(const xcb_property_notify_event_t& notify) const
    {
        if (notify.atom != state_ || !window_->isModal() || !window_->isVisible()) return;
        const xcb_window_t id = x11::WindowId(window_->windowHandle());
        if (!id || notify.window != id) return;
        const auto states = x11::Property32(connection_, id, state_, XCB_ATOM_ATOM);
        if (!states || std::find(states->begin(), states->end(), shaded_) == states->end()) return;
        // _NET_WM_STATE_REMOVE of the shaded state, from a normal application.
        x11::SendToWindowManager(connection_, id, state_, {0, shaded_, 0, 1, 0});
    }

    QWidget* window_;
    xcb_connection_t* connection_;
    xcb_atom_t state_;
    xcb_atom_t shaded_;
    x11::PropertyNotifyFilter filter_;
};

} // namespace

void RefuseRollUpWhileModal(QWidget* window)
{
    if (xcb_connection_t* connection = x11::Connection()) new UnrollWhenModal(window, connection);
}

} // namespace platform
