#pragma once

#include <functional>
#include <optional>
#include <string>

namespace hardening {

// An SQLite VFS over the default one that can make the disk "fill": once
// armed with a budget, that many writes go through and every later write
// fails with SQLITE_FULL, as a full disk fails them. It can also end the
// process at a chosen write point (a write, truncate, sync or delete of a
// file), as a kill would, and make every sync slow, as a stalled disk does.
// Registered as the default VFS while alive, so every connection opened
// meanwhile uses it.
class FaultyVfs {
public:
    FaultyVfs();
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // nullopt: no write fails.
    void SetWriteBudget(std::optional<int> writes);
    // Writes that went through and writes refused since the last budget.
    int Writes() const;
    int Refused() const;

    // Counts write points from now on; the process ends with _exit(status)
    // just before point number `point` (1 is the next one). nullopt: never.
    void SetCrashPoint(std::optional<int> point, int status = 77);
    int WritePoints() const;

    // Every sync of a file whose name ends with `ending` first calls `onSync`
    // with the file's name, then waits `milliseconds`.
    void SetSlowSync(int milliseconds, std::string ending, std::function<void(const char* file)> onSync = {});
};

} // namespace hardening
