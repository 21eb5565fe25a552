#include "bench/window_ping.h"

#include "bench/probe.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace bench {
namespace {

// In the ping's last word, so that only our own pings' answers count (the
// window manager pings too, with timestamps that may look like ours).
constexpr std::uint32_t kMark = 0x50454c4cu;

std::uint32_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const std::uint32_t atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
}

} // namespace

std::unique_ptr<WindowPing> WindowPing::Start(std::uint32_t window)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::make_unique<WindowPing>(connection, window);
}

WindowPing::WindowPing(xcb_connection_t* connection, std::uint32_t window) : connection_(connection), window_(window)
{
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    protocols_ = Atom(connection_, "WM_PROTOCOLS");
    ping_ = Atom(connection_, "_NET_WM_PING");
    // The answer goes to the root window, to whoever listens to its
    // structure or its children's.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
    thread_ = std::thread([this] { Run(); });
}

WindowPing::~WindowPing()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    thread_.join();
    xcb_disconnect(connection_);
}

void WindowPing::Run()
{
    std::int64_t next = MonotonicNs();
    for (;;) {
        const std::int64_t now = MonotonicNs();
        if (now >= next) {
            std::uint32_t sequence = 0;
            {
                const std::lock_guard lock(mutex_);
                if (stopping_) return;
                sequence = std::uint32_t(pings_.size());
                pings_.push_back(Ping{now, 0});
            }
            // Events go out as 32 bytes, whatever their own size.
            char buffer[32] = {};
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = window_;
            message.type = protocols_;
            message.data.data32[0] = ping_;
            message.data.data32[1] = sequence;
            message.data.data32[2] = window_;
            message.data.data32[4] = kMark;
            std::memcpy(buffer, &message, sizeof message);
            xcb_send_event(connection_, 0, window_, XCB_EVENT_MASK_NO_EVENT, buffer);
            xcb_expose_event_t expose{};
            expose.response_type = XCB_EXPOSE;
            expose.window = window_;
            expose.x = 0;
            expose.y = 40;
            expose.width = 120;
            expose.height = 60;
            std::memset(buffer, 0, sizeof buffer);
            std::memcpy(buffer, &expose, sizeof expose);
            xcb_send_event(connection_, 0, window_, XCB_EVENT_MASK_EXPOSURE, buffer);
            xcb_flush(connection_);
            next += std::int64_t(kIntervalMs) * 1'000'000;
        }
        pollfd watch{xcb_get_file_descriptor(connection_), POLLIN, 0};
        const int waitMs = int(std::max<std::int64_t>(0, (next - MonotonicNs()) / 1'000'000));
        ::poll(&watch, 1, std::min(waitMs, kIntervalMs));
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* answer = reinterpret_cast<const xcb_client_message_event_t*>(event);
                if (answer->type == protocols_ && answer->data.data32[0] == ping_ &&
                    answer->data.data32[2] == window_ && answer->data.data32[4] == kMark) {
                    const std::int64_t at = MonotonicNs();
                    const std::lock_guard lock(mutex_);
                    const std::size_t sequence = answer->data.data32[1];
                    if (sequence < pings_.size() && pings_[sequence].answeredNs == 0) pings_[sequence].answeredNs = at;
                }
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection_)) return;
    }
}

double WindowPing::LongestWaitMs(std::int64_t fromNs, std::int64_t toNs)
{
    const std::int64_t now = MonotonicNs();
    const std::int64_t from = fromNs - std::int64_t(kIntervalMs) * 1'000'000;
    const std::lock_guard lock(mutex_);
    std::int64_t longest = 0;
    for (const Ping& ping : pings_) {
        if (ping.sentNs < from || ping.sentNs > toNs) continue;
        longest = std::max(longest, (ping.answeredNs ? ping.answeredNs : now) - ping.sentNs);
    }
    return double(longest) / 1e6;
}

int WindowPing::Answered()
{
    const std::lock_guard lock(mutex_);
    return int(std::count_if(pings_.begin(), pings_.end(), [](const Ping& ping) { return ping.answeredNs != 0; }));
}

} // namespace bench
