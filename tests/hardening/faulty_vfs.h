#pragma once

#include <optional>

namespace hardening {

// An SQLite VFS over the default one that can make the disk "fill": once
// armed with a budget, that many writes go through and every later write
// fails with SQLITE_FULL, as a full disk fails them. Registered as the
// default VFS while alive, so every connection opened meanwhile uses it.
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
};

} // namespace hardening
