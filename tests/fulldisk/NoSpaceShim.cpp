// A stand-in for a full disk, loaded into a test (or the program under test)
// with LD_PRELOAD: every write into a file below the folder named by the
// environment variable QUORVANE_TEST_FULL_FOLDER fails with ENOSPC, as on a
// file system with no room left. Creating, renaming and removing files still
// work, exactly as they do on a full disk. Without the variable nothing
// changes. Mounting a small file system needs rights a test does not have.
#include <dlfcn.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool isInFullFolder(int fd)
{
    const char* full = std::getenv("QUORVANE_TEST_FULL_FOLDER");
    if (!full || !*full)
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0)
        return false;
    path[length] = '\0';
    const size_t prefix = std::strlen(full);
    return std::strncmp(path, full, prefix) == 0 && (path[prefix] == '/' || path[prefix] == '\0');
}

template <typename Function> Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" ssize_t write(int fd, const void* buffer, size_t count)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    if (count > 0 && isInFullFolder(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd, buffer, count);
}

extern "C" ssize_t writev(int fd, const struct iovec* vectors, int count)
{
    static const auto real = next<ssize_t (*)(int, const struct iovec*, int)>("writev");
    if (count > 0 && isInFullFolder(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd, vectors, count);
}
