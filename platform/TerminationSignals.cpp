/*
 * Turns SIGTERM, SIGINT and SIGHUP into a Qt signal through a socket pair. The handler writes the
 * signal number as one byte into ends[0]. A socket notifier on ends[1] wakes the event loop, and
 * readPendingSignals() emits terminationRequested once for each byte. The file-level descriptors
 * and the saved previous actions are shared by all instances, and s_writeEnd >= 0 marks that one
 * instance has the handlers installed.
 */
#include "platform/TerminationSignals.h"

#include <QSocketNotifier>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#ifdef Q_OS_UNIX

namespace {

constexpr int kHandledSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kHandledSignalCount = sizeof(kHandledSignals) / sizeof(kHandledSignals[0]);

// Written by the handler, read by the notifier. -1 while no object exists.
volatile sig_atomic_t s_writeEnd = -1;
int s_readEnd = -1;
// Kept at the same index as kHandledSignals, so that the destructor can restore each handler.
struct sigaction s_previous[kHandledSignalCount];

extern "C" void onTerminationSignal(int signalNumber)
{
    // write() may change errno, and the code the signal interrupted may still read it.
    const int savedErrno = errno;
    const int writeEnd = s_writeEnd;
    if (writeEnd >= 0) {
        const unsigned char number = static_cast<unsigned char>(signalNumber);
        // A full pipe means several signals are waiting already; one more
        // changes nothing, so the result is not looked at.
        [[maybe_unused]] const ssize_t written = ::write(writeEnd, &number, 1);
    }
    errno = savedErrno;
}

// With non-blocking ends, a full buffer makes the handler's write fail instead of blocking, and
// the read loop ends on an empty pair.
bool makeNonBlockingCloseOnExec(int descriptor)
{
    const int flags = ::fcntl(descriptor, F_GETFL);
    return flags >= 0 && ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) == 0 &&
           ::fcntl(descriptor, F_SETFD, FD_CLOEXEC) == 0;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    // A second object installs nothing, and its isActive() is false.
    if (s_writeEnd >= 0) {
        qWarning("TerminationSignals: the handlers are installed already");
        return;
    }
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) {
        qWarning("TerminationSignals: no socket pair (errno %d); the program ends at once on SIGTERM", errno);
        return;
    }
    if (!makeNonBlockingCloseOnExec(ends[0]) || !makeNonBlockingCloseOnExec(ends[1])) {
        ::close(ends[0]);
        ::close(ends[1]);
        return;
    }
    s_readEnd = ends[1];
    // Set before sigaction, so a signal arriving right after installation already finds a valid
    // descriptor.
    s_writeEnd = ends[0];
    m_notifier = new QSocketNotifier(s_readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPendingSignals);

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < kHandledSignalCount; ++i)
        ::sigaction(kHandledSignals[i], &action, &s_previous[i]);
    m_installed = true;
}

TerminationSignals::~TerminationSignals()
{
    if (!m_installed)
        return;
    // The previous handlers come back first; s_writeEnd is cleared next, so the handler skips
    // writing before the descriptors are closed.
    for (int i = 0; i < kHandledSignalCount; ++i)
        ::sigaction(kHandledSignals[i], &s_previous[i], nullptr);
    const int writeEnd = s_writeEnd;
    s_writeEnd = -1;
    stopListening();
    ::close(writeEnd);
    ::close(s_readEnd);
    s_readEnd = -1;
}

bool TerminationSignals::isActive() const
{
    return m_installed;
}

void TerminationSignals::stopListening()
{
    // Later signals are still written into the pair but never read; once its buffer is full, the
    // handler's writes fail silently.
    delete m_notifier;
    m_notifier = nullptr;
}

void TerminationSignals::readPendingSignals()
{
    unsigned char numbers[16];
    for (;;) {
        // Reads in chunks of 16 bytes until the pair is empty: 20 pending signals give reads of
        // 16, then 4, then -1.
        const ssize_t count = ::read(s_readEnd, numbers, sizeof(numbers));
        if (count <= 0)
            return;
        for (ssize_t i = 0; i < count; ++i)
            emit terminationRequested(numbers[i]);
    }
}

#else

// Without these signals there is nothing to install, and the object never emits.
TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {}

TerminationSignals::~TerminationSignals() = default;

bool TerminationSignals::isActive() const
{
    return false;
}

void TerminationSignals::stopListening() {}

void TerminationSignals::readPendingSignals() {}

#endif
