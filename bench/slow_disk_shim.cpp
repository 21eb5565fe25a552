// A slow disk for the store-wait benchmark, loaded with LD_PRELOAD: every
// fsync and fdatasync first sleeps PELLOWAY_SLOW_SYNC_MS milliseconds, and
// every read of a file named registry.db sleeps PELLOWAY_SLOW_READ_MS, as a
// loaded hard disk, a USB stick or a network home would make them wait.
// pelloway_slow_disk_counts() tells how many of each there were.
//
// The package's flags fortify read(): the shim defines the plain function.
#undef _FORTIFY_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

std::atomic<long> syncs{0};
std::atomic<long> storeReads{0};

int Milliseconds(const char* variable)
{
    const char* text = std::getenv(variable);
    return text ? std::atoi(text) : 0;
}

void Sleep(int milliseconds)
{
    if (milliseconds <= 0) return;
    timespec wait{milliseconds / 1000, long(milliseconds % 1000) * 1'000'000L};
    while (nanosleep(&wait, &wait) != 0) {
    }
}

// Whether `fd` is the store's file, by the name the kernel gives it.
bool IsStore(int fd)
{
    char link[32];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0) return false;
    path[length] = '\0';
    constexpr const char* kName = "/registry.db";
    const std::size_t nameLength = std::strlen(kName);
    return std::size_t(length) >= nameLength && std::strcmp(path + length - nameLength, kName) == 0;
}

void BeforeRead(int fd)
{
    static const int delay = Milliseconds("PELLOWAY_SLOW_READ_MS");
    if (delay <= 0 || !IsStore(fd)) return;
    ++storeReads;
    Sleep(delay);
}

void BeforeSync()
{
    static const int delay = Milliseconds("PELLOWAY_SLOW_SYNC_MS");
    ++syncs;
    Sleep(delay);
}

template <class Function> Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void pelloway_slow_disk_counts(long* syncCount, long* readCount)
{
    *syncCount = syncs;
    *readCount = storeReads;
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
}
