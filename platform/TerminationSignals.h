#pragma once

#include <QObject>

class QSocketNotifier;

// Turns the signals by which the system asks the program to end (SIGTERM at
// a logout or from kill, SIGINT from a terminal's Ctrl+C, SIGHUP when the
// terminal goes away) into a Qt signal delivered by the event loop, so that
// the program can end the way a user's close ends it.
//
// The signal handler itself only writes the signal number into one end of a
// socket pair (write() is safe inside a handler); a socket notifier on the
// other end reads it on the thread that installed the handlers. Nothing else
// runs inside the handler.
//
// One object may exist at a time; it restores the previous handlers when it
// goes. Where the platform has no such signals the object does nothing.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Whether the handlers are in place.
    bool isActive() const;
    // From now on a request to end is neither reported nor acted on: the
    // handlers stay, so the program's own clean-up runs to its end. Call it
    // before the application object goes; the notifier belongs to its event
    // loop.
    void stopListening();

signals:
    // The system asked the program to end; signalNumber is SIGTERM, SIGINT
    // or SIGHUP. Emitted once per delivered signal, from the event loop.
    void terminationRequested(int signalNumber);

private:
    void readPendingSignals();

    QSocketNotifier* m_notifier = nullptr;
    bool m_installed = false;
};
