// A slow disk, for the tests and benchmarks of the store and of the sound
// files: every fsync and fdatasync first sleeps $PELLOWAY_SLOW_SYNC_MS
// milliseconds, and every read of a file under $PELLOWAY_SLOW_READ_DIR, or
// of a file named $PELLOWAY_SLOW_READ_NAME, sleeps $PELLOWAY_SLOW_READ_MS
// (2000 when unset), as a loaded hard disk, a USB stick or a network folder
// would make them wait; other files read as usual. The variables are read at
// each call. Loaded with LD_PRELOAD, or linked into a program, it stands in
// front of the C library's calls. pelloway_slow_disk_counts() tells how many
// syncs and slowed reads there were.
//
// The package's flags fortify read(): the shim defines the plain function.
#undef _FORTIFY_SOURCE
#include <dlfcn.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

std::atomic<long> syncs{0};
std::atomic<long> slowReads{0};

template <typename F> F Next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

long Milliseconds(const char* variable, long unset)
{
    const char* const text = std::getenv(variable);
    return text ? std::strtol(text, nullptr, 10) : unset;
}

void Sleep(long milliseconds)
{
    if (milliseconds <= 0) return;
    timespec wait{milliseconds / 1000, (milliseconds % 1000) * 1'000'000L};
    while (nanosleep(&wait, &wait) != 0) {
    }
}

// Whether `path` lies under the folder `folder`, or is it.
bool Under(const char* path, const char* folder)
{
    const std::size_t prefix = std::strlen(folder);
    return std::strncmp(path, folder, prefix) == 0 && (path[prefix] == '/' || path[prefix] == '\0');
}

// Whether the last part of `path` is `name`.
bool Named(const char* path, std::size_t length, const char* name)
{
    const std::size_t nameLength = std::strlen(name);
    return length > nameLength && path[length - nameLength - 1] == '/' &&
           std::strcmp(path + length - nameLength, name) == 0;
}

// Sleeps when `fd` is a file that reads slowly.
void BeforeRead(int fd)
{
    const char* const folder = std::getenv("PELLOWAY_SLOW_READ_DIR");
    const char* const name = std::getenv("PELLOWAY_SLOW_READ_NAME");
    const bool byFolder = folder && *folder;
    const bool byName = name && *name;
    if (!byFolder && !byName) return;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0) return;
    path[length] = '\0';
    if ((byFolder && Under(path, folder)) || (byName && Named(path, std::size_t(length), name))) {
        ++slowReads;
        Sleep(Milliseconds("PELLOWAY_SLOW_READ_MS", 2000));
    }
}

void BeforeSync()
{
    ++syncs;
    Sleep(Milliseconds("PELLOWAY_SLOW_SYNC_MS", 0));
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void pelloway_slow_disk_counts(long* syncCount, long* readCount)
{
    *syncCount = syncs;
    *readCount = slowReads;
}

__attribute__((visibility("default"))) int fsync(int fd)
{
    static const auto next = Next<int (*)(int)>("fsync");
    BeforeSync();
    return next(fd);
}

__attribute__((visibility("default"))) int fdatasync(int fd)
{
    static const auto next = Next<int (*)(int)>("fdatasync");
    BeforeSync();
    return next(fd);
}

__attribute__((visibility("default"))) ssize_t read(int fd, void* buffer, size_t count)
{
    static const auto next = Next<ssize_t (*)(int, void*, size_t)>("read");
    BeforeRead(fd);
    return next(fd, buffer, count);
}

__attribute__((visibility("default"))) ssize_t pread(int fd, void* buffer, size_t count, off_t offset)
{
    static const auto next = Next<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    BeforeRead(fd);
    return next(fd, buffer, count, offset);
}

__attribute__((visibility("default"))) ssize_t pread64(int fd, void* buffer, size_t count, off64_t offset)
{
    static const auto next = Next<ssize_t (*)(int, void*, size_t, off64_t)>("pread64");
    BeforeRead(fd);
    return next(fd, buffer, count, offset);
}

__attribute__((visibility("default"))) ssize_t readv(int fd, const struct iovec* vectors, int count)
{
    static const auto next = Next<ssize_t (*)(int, const struct iovec*, int)>("readv");
    BeforeRead(fd);
    return next(fd, vectors, count);
}

} // extern "C"
