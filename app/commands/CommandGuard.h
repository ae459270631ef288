#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class ProfileSession;
class ProgramOptions;
class QWidget;

// What every command family asks before it starts: whether a check run or a
// profile import is under way, and in proxy mode whether checks may go out
// at all. Refusals show in the status line (signal) or in a box.
class CommandGuard : public QObject
{
    Q_OBJECT

public:
    // checkRunning tells whether a check run is under way.
    CommandGuard(ProfileSession* session, ProgramOptions* options, QWidget* parent,
                 std::function<bool()> checkRunning);

    bool isCheckRunning() const;
    bool isImporting() const { return !m_importJob.isNull(); }
    // The profile import running now; it counts until it is destroyed or replaced.
    void setImportJob(QObject* job) { m_importJob = job; }

    // While an import runs, commands that write are ignored (with a note).
    bool refusedWhileImporting();
    // While a check or an import runs, commands are ignored (with a note in
    // the status line): a check started meanwhile would cancel the running
    // one halfway.
    bool refusedWhileChecking();
    // While a check runs, commands that change stored profiles or keywords
    // are refused with a box (over the window over, the guard's own when
    // null): the run's results must land in the items it was started on.
    bool refusedChangeWhileChecking(QWidget* over = nullptr);
    // No stored proxy has any area assigned.
    bool isNoProxyAssigned() const;
    // In proxy mode with no engine variant given a proxy area, the warning
    // box; true when the check must not start.
    bool refusedByProxyGuard();

signals:
    // A note for the status line, shown for timeoutMs (0: until replaced).
    void statusMessage(const QString& text, int timeoutMs);

private:
    ProfileSession* m_session;
    ProgramOptions* m_options;
    QWidget* m_parent;
    std::function<bool()> m_checkRunning;
    QPointer<QObject> m_importJob;
};
