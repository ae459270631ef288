#include "platform/StandardDescriptors.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

bool StandardDescriptors::openClosedOnNull()
{
#ifdef Q_OS_UNIX
    bool allOpen = true;
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        // Without close-on-exec: programs the program starts get them too.
        // The lower ones are open by now, so the free number open() takes
        // is this one; dup2() makes sure of it.
        const int opened = ::open("/dev/null", O_RDWR);
        if (opened < 0) {
            allOpen = false;
            continue;
        }
        if (opened != descriptor) {
            allOpen = ::dup2(opened, descriptor) == descriptor && allOpen;
            ::close(opened);
        }
    }
    return allOpen;
#else
    return true;
#endif
}
