#pragma once

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <QTimer>

class QProgressBar;
class QWidget;

// Long work behind a progress dialog with a Cancel button, modal to the
// window it belongs to. The work runs in steps from the event loop (or on a
// thread that a step only looks at), never in a loop of its own, so the
// window keeps drawing and Cancel answers at once. A step never runs inside
// another and Cancel is taken between steps, so no step finds its work
// undone under it. finished() comes once, however the work ended.
class ProgressJob : public QObject
{
    Q_OBJECT

public:
    // stepIntervalMs: 0 for work done in the steps themselves, more for
    // steps that only look at a thread's progress.
    ProgressJob(QWidget* window, const QString& title, const QString& label, int stepIntervalMs);
    ~ProgressJob() override;

    // Shows the dialog and runs the first step from the event loop.
    void start();
    bool isRunning() const { return m_isRunning; }
    // The progress dialog while the job runs.
    QProgressDialog* progressDialog() const { return m_dialog; }

signals:
    void finished();

protected:
    // One step of the work; false once the work has ended.
    virtual bool runStep() = 0;
    // The user pressed Cancel: end the work, undoing it.
    virtual void cancelWork() = 0;
    void showProgress(qint64 done, qint64 total);

private:
    void step();
    void cancel();
    void finish();

    QPointer<QWidget> m_window;
    QPointer<QProgressDialog> m_dialog;
    QPointer<QProgressBar> m_bar;
    QString m_title;
    QString m_label;
    QTimer m_timer;
    bool m_isRunning = false;
    bool m_inStep = false;
    // Cancel came while a step worked: taken once the step has returned.
    bool m_cancelAfterStep = false;
};
