#include "platform/x11/x11_connection.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace platform::x11 {

xcb_connection_t* Connection()
{
    const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    // An atom never changes for a connection, and asking for one is a round
    // trip to the server: each name is asked once. (All X calls are made on
    // the main thread.)
    static xcb_connection_t* cachedFor = nullptr;
    static std::map<std::string, xcb_atom_t, std::less<>> cache;
    // Atom numbers belong to one server, so a different connection starts with an empty cache.
    if (connection != cachedFor) {
        cache.clear();
        cachedFor = connection;
    }
    if (const auto it = cache.find(std::string_view(name)); it != cache.end()) return it->second;
    const auto cookie = xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
    const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    // A failure is not cached, so the next call asks again.
    if (!reply) return XCB_ATOM_NONE;
    cache.emplace(name, reply->atom);
    return reply->atom;
}

xcb_window_t WindowId(const QWindow* window)
{
    // winId() would create a native window where none exists; testing handle() first prevents
    // that.
    return window && window->handle() && Connection() ? xcb_window_t(window->winId()) : xcb_window_t(0);
}

std::optional<std::vector<std::uint32_t>> Property32(xcb_connection_t* connection, xcb_window_t window,
                                                     xcb_atom_t property, xcb_atom_t type)
{
    if (!connection || !window || property == XCB_ATOM_NONE) return std::nullopt;
    // The length counts four-byte units: at most 1024 values are read and any beyond are dropped.
    const auto cookie = xcb_get_property(connection, 0, window, property, type, 0, 1024);
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
    // A property the window lacks comes back with type 0 and fails here too.
    if (!reply || reply->type != type || reply->format != 32) return std::nullopt;
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes, so 12 bytes make 3 values.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::vector<std::uint32_t>(values, values + count);
}

void SendToWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                         const std::array<std::uint32_t, 5>& data)
{
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    if (!screens.rem) return;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = type;
    std::copy(data.begin(), data.end(), request.data.data32);
    xcb_send_event(connection, 0, screens.data->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
}

PropertyNotifyFilter::PropertyNotifyFilter(std::function<void(const xcb_property_notify_event_t&)> changed)
    : changed_(std::move(changed))
{
    qApp->installNativeEventFilter(this);
}

PropertyNotifyFilter::~PropertyNotifyFilter()
{
    if (qApp) qApp->removeNativeEventFilter(this);
}

bool PropertyNotifyFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
        changed_(*reinterpret_cast<const xcb_property_notify_event_t*>(event));
    return false;
}

} // namespace platform::x11
