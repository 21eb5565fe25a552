#pragma once

#include <cstdint>
#include <cstdlib>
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

} // namespace platform::x11
