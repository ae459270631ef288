#include "dialogs/profilefiles/ProgressJob.h"

#include <QApplication>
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
    m_dialog->setMinimumDuration(0);
    // Closing at the maximum would look like a cancel; the job closes it.
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setValue(0);
    connect(m_dialog, &QProgressDialog::canceled, this, &ProgressJob::cancel);
    m_dialog->show();
    m_isRunning = true;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_timer.start();
}

void ProgressJob::showProgress(qint64 done, qint64 total)
{
    if (m_dialog && total > 0)
        m_dialog->setValue(int(std::min<qint64>(kProgressSteps, done * kProgressSteps / total)));
}

void ProgressJob::step()
{
    if (m_isRunning && !runStep())
        finish();
}

void ProgressJob::cancel()
{
    if (!m_isRunning)
        return;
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
