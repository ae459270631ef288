#include "dialogs/profilefiles/ProgressJob.h"

#include <QApplication>
#include <QProgressBar>
#include <QProgressDialog>

namespace {

// The dialog counts in thousandths: byte and row totals exceed its int range.
constexpr int kProgressSteps = 1000;

} // namespace

ProgressJob::ProgressJob(QWidget* window, const QString& title, const QString& label, int stepIntervalMs)
    : QObject(window), m_window(window), m_title(title), m_label(label)
{
    m_timer.setInterval(stepIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &ProgressJob::step);
}

ProgressJob::~ProgressJob()
{
    if (m_isRunning)
        QApplication::restoreOverrideCursor();
    delete m_dialog;
}

void ProgressJob::start()
{
    m_dialog = new QProgressDialog(m_label, tr("Cancel"), 0, kProgressSteps, m_window);
    m_dialog->setWindowTitle(m_title);
    m_dialog->setWindowModality(Qt::WindowModal);
    // Closing at the maximum would look like a cancel; the job closes it.
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    // The bar is moved directly: QProgressDialog::setValue() on a modal
    // dialog processes events, which would let a Cancel, and the window's
    // other timers, run in the middle of a step. The event loop runs them
    // between steps.
    m_bar = new QProgressBar(m_dialog);
    m_dialog->setBar(m_bar);
    m_bar->setRange(0, kProgressSteps);
    m_bar->setValue(0);
    connect(m_dialog, &QProgressDialog::canceled, this, &ProgressJob::cancel);
    m_dialog->show();
    m_isRunning = true;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_timer.start();
}

void ProgressJob::showProgress(qint64 done, qint64 total)
{
    if (m_bar && total > 0)
        m_bar->setValue(int(std::min<qint64>(kProgressSteps, done * kProgressSteps / total)));
}

void ProgressJob::step()
{
    if (!m_isRunning || m_inStep)
        return;
    m_inStep = true;
    const bool more = runStep();
    m_inStep = false;
    if (!more) {
        // A Cancel during the last step came too late: the work is done.
        finish();
        return;
    }
    if (m_cancelAfterStep)
        cancel();
}

void ProgressJob::cancel()
{
    if (!m_isRunning)
        return;
    if (m_inStep) {
        m_cancelAfterStep = true;
        return;
    }
    m_cancelAfterStep = false;
    cancelWork();
    // Work that winds down on a thread ends in a later step.
    step();
}

void ProgressJob::finish()
{
    m_isRunning = false;
    m_timer.stop();
    QApplication::restoreOverrideCursor();
    if (m_dialog) {
        m_dialog->disconnect(this);
        m_dialog->close();
        m_dialog->deleteLater();
    }
    emit finished();
}
