#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class ProgramOptions;
class QAbstractButton;
class QLabel;
class QWidget;
class Updates;

// Runs one update check and tells the user its outcome: progress in a status
// label, a cancel button, and the message boxes of the check. The start-up
// check passes showNoUpdateMessage false and then stays silent unless a newer
// program version exists; the check by hand also tells "newest version", a
// failed check and a build without update server.
//
// Whatever the outcome, the worker ends with finished(false, true) once its
// thread has ended; it never closes the program.
class CheckUpdatesWorker : public QObject
{
    Q_OBJECT

public:
    // None of the pointers is owned; parent is only the parent of the boxes.
    CheckUpdatesWorker(ProgramOptions* options, QWidget* parent, QLabel* status, QAbstractButton* cancel,
                       bool showNoUpdateMessage);
    ~CheckUpdatesWorker() override;

    // Stores today as lastUpdate, saves the options and starts the check;
    // returns at once. Without an update server nothing is sent or stored,
    // and the check ends by itself from the event loop.
    void checkUpdates();
    // Whether an update-file address is configured at all.
    static bool hasUpdateServer();
    // The check's thread object (tests tune its time-outs through it).
    Updates* updatesThread() const { return m_updates; }

    static QString newestVersionText();
    static QString checkFailedText();
    static QString noUpdateServerText();
    static QString updateCenterText(const QString& version);

signals:
    void finished(bool done, bool closedByButton);
    // Just before the Update Center box: the main window shows itself.
    void beforeDisplayUpdateCenter();

private slots:
    void updatesChecked(bool hasUpdates);
    void cancelButtonClicked();
    void updatesCancelled();
    void progressCheckUpdate(int progress);
    void updateMessage(const QString& version, const QString& url);
    void updatesCheckFailed();
    void noUpdateServer();

private:
    void setStatus(const QString& text);
    void showUpdateCenter(const QString& version, const QString& url);
    void finish();

    Updates* m_updates = nullptr;
    ProgramOptions* m_options = nullptr;
    QPointer<QLabel> m_status;
    QPointer<QAbstractButton> m_cancel;
    QPointer<QWidget> m_parentWidget;
    bool m_showNoUpdateMessage = false;
};
