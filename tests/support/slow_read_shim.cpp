// A folder on a slow disk or network file system: every read of a file
// under $PELLOWAY_SLOW_READ_DIR first sleeps $PELLOWAY_SLOW_READ_MS
// milliseconds (default 2000); other files read as usual. The variables are
// read at each call. Loaded with LD_PRELOAD, or linked into a program that
// exports these functions, it stands in front of the C library's reads, for
// the tests and benchmarks of the game's sound files.
#include <dlfcn.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

template <typename F> F Next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Sleeps when `fd` is a file under the slow folder.
void SlowDown(int fd)
{
    const char* const folder = std::getenv("PELLOWAY_SLOW_READ_DIR");
    if (!folder || !*folder) return;
    const char* const msText = std::getenv("PELLOWAY_SLOW_READ_MS");
    const long ms = msText ? std::strtol(msText, nullptr, 10) : 2000L;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length <= 0) return;
    target[length] = '\0';
    const std::size_t prefix = std::strlen(folder);
    if (std::strncmp(target, folder, prefix) == 0 && (target[prefix] == '/' || target[prefix] == '\0'))
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

extern "C" {

ssize_t read(int fd, void* buffer, size_t count)
{
    static const auto next = Next<ssize_t (*)(int, void*, size_t)>("read");
    SlowDown(fd);
    return next(fd, buffer, count);
}

ssize_t pread64(int fd, void* buffer, size_t count, off64_t offset)
{
    static const auto next = Next<ssize_t (*)(int, void*, size_t, off64_t)>("pread64");
    SlowDown(fd);
    return next(fd, buffer, count, offset);
}

ssize_t readv(int fd, const struct iovec* vectors, int count)
{
    static const auto next = Next<ssize_t (*)(int, const struct iovec*, int)>("readv");
    SlowDown(fd);
    return next(fd, vectors, count);
}

} // extern "C"
