// A stand-in for a full disk, loaded into a test (or the program under test)
// with LD_PRELOAD: every write into a file below the folder named by the
// environment variable QUORVANE_TEST_FULL_FOLDER fails with ENOSPC, as on a
// file system with no room left. Creating, renaming and removing files still
// work, exactly as they do on a full disk. Without the variable nothing
// changes. Mounting a small file system needs rights a test does not have.
//
// Below the folder named by QUORVANE_TEST_SHORT_FOLDER every write is taken,
// but a file renamed or linked into place there keeps only half of its
// bytes, as on a file system that loses data behind the writer's back: the
// writer can only tell by looking at the file it put in place.
#include "tests/support/OpenFilePath.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Whether the absolute path lies below the folder the variable names.
bool isBelow(const char* variable, const char* path)
{
    const char* folder = std::getenv(variable);
    if (!folder || !*folder || !path)
        return false;
    const size_t prefix = std::strlen(folder);
    return std::strncmp(path, folder, prefix) == 0 && (path[prefix] == '/' || path[prefix] == '\0');
}

bool isInFullFolder(int fd)
{
    char path[4096];
    return openFilePath(fd, path, sizeof path) && isBelow("QUORVANE_TEST_FULL_FOLDER", path);
}

// After a rename or link into the short folder: the file keeps half of its bytes.
void shortenRenamed(const char* target)
{
    struct stat status = {};
    if (isBelow("QUORVANE_TEST_SHORT_FOLDER", target) && stat(target, &status) == 0 && status.st_size > 0)
        truncate(target, status.st_size / 2);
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

extern "C" int rename(const char* from, const char* to)
{
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    const int result = real(from, to);
    if (result == 0)
        shortenRenamed(to);
    return result;
}

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to)
{
    static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    const int result = real(fromFolder, from, toFolder, to);
    if (result == 0 && to && to[0] == '/')
        shortenRenamed(to);
    return result;
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags)
{
    static const auto real = next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    const int result = real(fromFolder, from, toFolder, to, flags);
    if (result == 0 && to && to[0] == '/')
        shortenRenamed(to);
    return result;
}

extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    static const auto real = next<int (*)(int, const char*, int, const char*, int)>("linkat");
    const int result = real(fromFolder, from, toFolder, to, flags);
    if (result == 0 && to && to[0] == '/')
        shortenRenamed(to);
    return result;
}
