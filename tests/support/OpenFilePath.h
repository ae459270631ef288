#pragma once

// For the LD_PRELOAD shims of the tests (no Qt there): the absolute path of
// the file a descriptor of this process has open, as /proc tells it.

#include <unistd.h>

#include <cstddef>
#include <cstdio>

// False when the descriptor names no file; path then holds nothing useful.
inline bool openFilePath(int fd, char* path, std::size_t size)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, size - 1);
    if (length <= 0)
        return false;
    path[length] = '\0';
    return true;
}
