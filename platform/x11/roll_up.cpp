#include "platform/x11/roll_up.h"

#include "platform/x11/x11_connection.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace platform {
namespace {

// Watches the window's _NET_WM_STATE for the shaded state the manager sets,
// and asks the manager to take it off (EWMH: _NET_WM_STATE, remove).
class UnrollWhenModal : public QObject, public QAbstractNativeEventFilter {
public:
    UnrollWhenModal(QWidget* window, xcb_connection_t* connection)
        : QObject(window), window_(window), connection_(connection), state_(x11::Atom(connection, "_NET_WM_STATE")),
          shaded_(x11::Atom(connection, "_NET_WM_STATE_SHADED"))
    {
        qApp->installNativeEventFilter(this);
    }
    ~UnrollWhenModal() override
    {
        if (qApp) qApp->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->atom != state_ || !window_->isModal() || !window_->isVisible()) return false;
        const xcb_window_t id = x11::WindowId(window_->windowHandle());
        if (!id || notify->window != id) return false;
        const auto states = x11::Property32(connection_, id, state_, XCB_ATOM_ATOM);
        if (states && std::find(states->begin(), states->end(), shaded_) != states->end()) Unroll(id);
        return false; // Qt handles the event as ever
    }

private:
    void Unroll(xcb_window_t id) const
    {
        const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        if (!screens.rem) return;
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = id;
        request.type = state_;
        request.data.data32[0] = 0; // _NET_WM_STATE_REMOVE
        request.data.data32[1] = shaded_;
        request.data.data32[3] = 1; // a normal application
        xcb_send_event(connection_, 0, screens.data->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&request));
        xcb_flush(connection_);
    }

    QWidget* window_;
    xcb_connection_t* connection_;
    xcb_atom_t state_;
    xcb_atom_t shaded_;
};

} // namespace

void RefuseRollUpWhileModal(QWidget* window)
{
    if (xcb_connection_t* connection = x11::Connection()) new UnrollWhenModal(window, connection);
}

} // namespace platform
