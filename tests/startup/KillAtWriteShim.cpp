// A real kill at a chosen moment of the program's writes, loaded into the
// program under test with LD_PRELOAD: once the process has written the
// number of times QUORVANE_TEST_KILL_AFTER_WRITES names into the file
// QUORVANE_TEST_KILL_FILE names (its absolute path), the write is done and
// the process is killed with SIGKILL, as a crash or a power cut would end
// it halfway through its work. In write-ahead-log mode the data file itself
// is written only while a checkpoint copies the log into it, so killing at
// a write to data.db kills inside a checkpoint. Without the variables
// nothing changes.
#include "tests/support/OpenFilePath.h"

#include <dlfcn.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<long> s_writes{0};

bool isWatchedFile(int fd)
{
    const char* watched = std::getenv("QUORVANE_TEST_KILL_FILE");
    if (!watched || !*watched)
        return false;
    char path[4096];
    return openFilePath(fd, path, sizeof path) && std::strcmp(path, watched) == 0;
}

void countWrite(int fd, ssize_t written)
{
    if (written <= 0 || !isWatchedFile(fd))
        return;
    const char* after = std::getenv("QUORVANE_TEST_KILL_AFTER_WRITES");
    const long limit = after ? std::atol(after) : 0;
    if (limit > 0 && s_writes.fetch_add(1) + 1 >= limit)
        kill(getpid(), SIGKILL);
}

template <typename Function> Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" ssize_t write(int fd, const void* buffer, size_t count)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    const ssize_t written = real(fd, buffer, count);
    countWrite(fd, written);
    return written;
}

extern "C" ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    const ssize_t written = real(fd, buffer, count, offset);
    countWrite(fd, written);
    return written;
}

extern "C" ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    const ssize_t written = real(fd, buffer, count, offset);
    countWrite(fd, written);
    return written;
}

extern "C" ssize_t pwritev(int fd, const struct iovec* vectors, int count, off_t offset)
{
    static const auto real = next<ssize_t (*)(int, const struct iovec*, int, off_t)>("pwritev");
    const ssize_t written = real(fd, vectors, count, offset);
    countWrite(fd, written);
    return written;
}
