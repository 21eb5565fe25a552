#pragma once

#include <QAbstractNativeEventFilter>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

class QWindow;

namespace platform::x11 {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// The application's connection to the X server; null outside X11.
xcb_connection_t* Connection();

// The atom of that name, made if the server has none yet; asked of the
// server once for the connection.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name);

// The window's X id while it has one; Qt may make it anew. Zero outside X11.
xcb_window_t WindowId(const QWindow* window);

// The 32-bit values of a property of the window, if it has one of that type.
std::optional<std::vector<std::uint32_t>> Property32(xcb_connection_t* connection, xcb_window_t window,
                                                     xcb_atom_t property, xcb_atom_t type);

// Sends the window manager a request about the window, as a 32-bit client
// message to the root window (the form EWMH gives such requests).
void SendToWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                         const std::array<std::uint32_t, 5>& data);

// Hands each PropertyNotify event the application receives to `changed`
// for as long as it lives; Qt goes on handling every event as ever.
class PropertyNotifyFilter : public QAbstractNativeEventFilter {
public:
    explicit PropertyNotifyFilter(std::function<void(const xcb_property_notify_event_t&)> changed);
    ~PropertyNotifyFilter() override;
    PropertyNotifyFilter(const PropertyNotifyFilter&) = delete;
    PropertyNotifyFilter& operator=(const PropertyNotifyFilter&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void(const xcb_property_notify_event_t&)> changed_;
};

} // namespace platform::x11
