#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct xcb_connection_t;

namespace bench {

// Asks a window on the X display what a window manager asks it: every 20 ms
// a _NET_WM_PING and an expose of a patch of it, from a connection and a
// thread of its own. A Qt program answers both on its main thread only, so
// how long a ping waits for its answer is how long that thread was away.
class WindowPing {
public:
    static constexpr int kIntervalMs = 20;

    // Starts asking `window`; null when there is no X display.
    static std::unique_ptr<WindowPing> Start(std::uint32_t window);
    ~WindowPing();
    WindowPing(const WindowPing&) = delete;
    WindowPing& operator=(const WindowPing&) = delete;

    // The longest a ping sent between `fromNs` and `toNs` (CLOCK_MONOTONIC)
    // waited for its answer, in milliseconds; one not answered yet counts
    // until now. A ping sent up to one interval before `fromNs` counts too.
    double LongestWaitMs(std::int64_t fromNs, std::int64_t toNs);
    // Pings answered so far.
    int Answered();

    // Use Start; takes the connection.
    WindowPing(xcb_connection_t* connection, std::uint32_t window);

private:
    void Run();

    struct Ping {
        std::int64_t sentNs = 0;
        std::int64_t answeredNs = 0; // 0: not yet
    };
    xcb_connection_t* connection_;
    std::uint32_t window_;
    std::uint32_t root_ = 0;
    std::uint32_t protocols_ = 0;
    std::uint32_t ping_ = 0;
    std::mutex mutex_;
    std::vector<Ping> pings_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace bench
