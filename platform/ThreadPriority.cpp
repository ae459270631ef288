#include "platform/ThreadPriority.h"

#include <QThread>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

void ThreadPriority::giveWayToOthers()
{
#ifdef Q_OS_LINUX
    // On Linux the nice value belongs to each thread, named by its own id;
    // Qt's priorities other than idle change nothing there, and an idle
    // thread can be held off for long stretches by a busy machine.
    constexpr int kLowestNice = 19;
    (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), kLowestNice);
#else
    QThread::currentThread()->setPriority(QThread::LowestPriority);
#endif
}
