/*
 * Wraps SQLite's default VFS so that file operations can be counted, refused, delayed or cut off
 * by ending the process. SQLite calls the functions in the registered table; Open puts a small
 * header before the real file's bytes, and the file functions forward through it to the real
 * methods. Write, Truncate, Sync and Delete pass through WritePoint first, and Write and Sync then
 * consult the budget or the delay. The callbacks get no FaultyVfs pointer, so settings and
 * counters live in one process-wide State that the class's methods set and read.
 */
#include "tests/hardening/faulty_vfs.h"

#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

#include <unistd.h>

namespace hardening {
namespace {

struct State {
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    // Empty means no limit; 0 refuses the very first write.
    std::optional<int> budget;
    int writes = 0;
    int refused = 0;
    std::optional<int> crashPoint;
    int crashStatus = 77;
    int points = 0;
    int syncDelayMs = 0;
    std::string syncEnding;
    std::function<void(const char*)> onSync;
};

State& Shared()
{
    static State state;
    return state;
}

// Our file, with the real VFS's file right behind it in the same block.
struct File {
    // Must stay the first member: SQLite holds a pointer to it, and Of casts that pointer back to
    // the whole File.
    sqlite3_file base;
    const char* name;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

// One more write point; the process ends here when it is the chosen one.
void WritePoint()
{
    State& state = Shared();
    // An empty crashPoint equals no count, so nothing ends. With crashPoint 3, two operations go
    // through and the third call exits before its operation reaches the real file. _exit runs no
    // destructors or exit handlers, so SQLite gets no chance to tidy up.
    if (++state.points == state.crashPoint) ::_exit(state.crashStatus);
}

File* Of(sqlite3_file* file)
{
    return reinterpret_cast<File*>(file);
}

// The real methods must be handed the real file, not ours, because they read their own fields
// behind the base.
int Close(sqlite3_file* f)
{
    return Of(f)->Real()->pMethods->xClose(Of(f)->Real());
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    return Of(f)->Real()->pMethods->xRead(Of(f)->Real(), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    WritePoint();
    State& state = Shared();
    // With a budget of 2, writes goes 0, 1, 2 and the third call is refused. A refused write has
    // already counted as a write point.
    if (state.budget && state.writes >= *state.budget) {
        ++state.refused;
        return SQLITE_FULL;
    }
    ++state.writes;
    return Of(f)->Real()->pMethods->xWrite(Of(f)->Real(), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size)
{
    WritePoint();
    return Of(f)->Real()->pMethods->xTruncate(Of(f)->Real(), size);
}
int Sync(sqlite3_file* f, int flags)
{
    WritePoint();
    State& state = Shared();
    // SQLite opens temporary files with a null name, which std::string cannot be built from.
    const std::string name = Of(f)->name ? Of(f)->name : "";
    // The size test keeps the subtraction from wrapping below zero. For "registry.db-journal" and
    // the ending "-journal", 19 - 8 = 11 is where the comparison starts. An empty ending matches
    // every file.
    if (state.syncDelayMs > 0 && name.size() >= state.syncEnding.size() &&
        name.compare(name.size() - state.syncEnding.size(), std::string::npos, state.syncEnding) == 0) {
        if (state.onSync) state.onSync(name.c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(state.syncDelayMs));
    }
    return Of(f)->Real()->pMethods->xSync(Of(f)->Real(), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return Of(f)->Real()->pMethods->xFileSize(Of(f)->Real(), size);
}
int Lock(sqlite3_file* f, int level)
{
    return Of(f)->Real()->pMethods->xLock(Of(f)->Real(), level);
}
int Unlock(sqlite3_file* f, int level)
{
    return Of(f)->Real()->pMethods->xUnlock(Of(f)->Real(), level);
}
int CheckReservedLock(sqlite3_file* f, int* out)
{
    return Of(f)->Real()->pMethods->xCheckReservedLock(Of(f)->Real(), out);
}
int FileControl(sqlite3_file* f, int op, void* arg)
{
    return Of(f)->Real()->pMethods->xFileControl(Of(f)->Real(), op, arg);
}
int SectorSize(sqlite3_file* f)
{
    return Of(f)->Real()->pMethods->xSectorSize(Of(f)->Real());
}
int DeviceCharacteristics(sqlite3_file* f)
{
    return Of(f)->Real()->pMethods->xDeviceCharacteristics(Of(f)->Real());
}

// Version 1: no shared memory and no memory-mapped reads, which a rollback
// journal does not need and which would bypass the counted writes.
const sqlite3_io_methods kMethods = {
    1,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    sqlite3_vfs* real = Shared().real;
    File* ours = Of(file);
    // SQLite calls xClose after an open only when pMethods is set, even if the open failed. Ours
    // therefore starts null and follows what the real VFS left in its own file, whatever rc says.
    ours->base.pMethods = nullptr;
    ours->name = name; // valid while the file is open
    const int rc = real->xOpen(real, name, ours->Real(), flags, outFlags);
    if (ours->Real()->pMethods) ours->base.pMethods = &kMethods;
    return rc;
}

// The rest is the real VFS's, called with the real VFS (its functions read
// their own pAppData).
int Delete(sqlite3_vfs*, const char* name, int syncDir)
{
    // In SQLite's delete journal mode, removing the journal is what commits, so a crash here
    // leaves the journal in place for a rollback.
    WritePoint();
    return Shared().real->xDelete(Shared().real, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return Shared().real->xAccess(Shared().real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return Shared().real->xFullPathname(Shared().real, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name)
{
    return Shared().real->xDlOpen(Shared().real, name);
}
void DlError(sqlite3_vfs*, int size, char* out)
{
    Shared().real->xDlError(Shared().real, size, out);
}
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void)
{
    return Shared().real->xDlSym(Shared().real, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle)
{
    Shared().real->xDlClose(Shared().real, handle);
}
int Randomness(sqlite3_vfs*, int size, char* out)
{
    return Shared().real->xRandomness(Shared().real, size, out);
}
int Sleep(sqlite3_vfs*, int microseconds)
{
    return Shared().real->xSleep(Shared().real, microseconds);
}
int CurrentTime(sqlite3_vfs*, double* out)
{
    return Shared().real->xCurrentTime(Shared().real, out);
}
int GetLastError(sqlite3_vfs*, int size, char* out)
{
    return Shared().real->xGetLastError(Shared().real, size, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out)
{
    return Shared().real->xCurrentTimeInt64(Shared().real, out);
}

} // namespace

FaultyVfs::FaultyVfs()
{
    State& state = Shared();
    // Has to come before the registration below: afterwards the default would be this wrapper, and
    // each call would forward to itself.
    state.real = sqlite3_vfs_find(nullptr);
    // Version 2 is the first with xCurrentTimeInt64, which is forwarded without a check.
    if (!state.real || state.real->iVersion < 2) throw std::runtime_error("no default SQLite VFS to wrap");
    sqlite3_vfs& vfs = state.vfs;
    vfs = sqlite3_vfs{};
    vfs.iVersion = 2;
    // SQLite allocates this many bytes per file, so it must cover our header and the real file
    // that Real() finds behind it.
    vfs.szOsFile = int(sizeof(File)) + state.real->szOsFile;
    vfs.mxPathname = state.real->mxPathname;
    vfs.zName = "pelloway-faulty";
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xDlOpen = DlOpen;
    vfs.xDlError = DlError;
    vfs.xDlSym = DlSym;
    vfs.xDlClose = DlClose;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = GetLastError;
    vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // State outlives each FaultyVfs, so limits and counts from an earlier one would otherwise
    // carry over.
    state.budget.reset();
    state.writes = state.refused = 0;
    state.crashPoint.reset();
    state.points = 0;
    state.syncDelayMs = 0;
    state.onSync = nullptr;
    // The 1 makes it the default. It comes last, once the table and the state are ready for calls.
    sqlite3_vfs_register(&vfs, 1);
}

FaultyVfs::~FaultyVfs()
{
    State& state = Shared();
    // Connections opened earlier keep using this table, which is static and so stays valid; with
    // the budget cleared, their writes are no longer refused.
    sqlite3_vfs_unregister(&state.vfs);
    state.budget.reset();
}

void FaultyVfs::SetWriteBudget(std::optional<int> writes)
{
    State& state = Shared();
    state.budget = writes;
    state.writes = state.refused = 0;
}

int FaultyVfs::Writes() const
{
    return Shared().writes;
}

int FaultyVfs::Refused() const
{
    return Shared().refused;
}

void FaultyVfs::SetCrashPoint(std::optional<int> point, int status)
{
    State& state = Shared();
    state.crashPoint = point;
    state.crashStatus = status;
    state.points = 0;
}

int FaultyVfs::WritePoints() const
{
    return Shared().points;
}

void FaultyVfs::SetSlowSync(int milliseconds, std::string ending, std::function<void(const char*)> onSync)
{
    State& state = Shared();
    state.syncDelayMs = milliseconds;
    state.syncEnding = std::move(ending);
    state.onSync = std::move(onSync);
}

} // namespace hardening
