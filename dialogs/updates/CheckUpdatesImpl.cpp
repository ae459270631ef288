/*
 * Shows a check run by its own CheckUpdatesWorker, started in the constructor, and closes when the
 * worker reports finished. Until then reject and closeEvent do not close the sheet; they press the
 * worker's cancel button. Only after m_checkEnded is set do they close the sheet as a dialog
 * normally does.
 */
#include "dialogs/updates/CheckUpdatesImpl.h"

#include "dialogs/updates/CheckUpdatesWorker.h"
#include "ui_CheckUpdates.h"

#include <QCloseEvent>

namespace {

constexpr int kSheetHeight = 132;

} // namespace

CheckUpdatesImpl::CheckUpdatesImpl(ProgramOptions* options, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_ui(std::make_unique<Ui_CheckUpdates>())
{
    m_ui->setupUi(this);
    resize(width(), kSheetHeight);
    m_worker = new CheckUpdatesWorker(options, this, m_ui->lblUpdating, m_ui->btnCancel, true);
    connect(m_worker, &CheckUpdatesWorker::finished, this, &CheckUpdatesImpl::checkUpdatesWorkerFinished);
    connect(m_worker, &CheckUpdatesWorker::beforeDisplayUpdateCenter, this,
            &CheckUpdatesImpl::beforeDisplayUpdateCenter);
    m_worker->checkUpdates();
}

CheckUpdatesImpl::~CheckUpdatesImpl()
{
    // The worker has no QObject parent, so the sheet deletes it; its destructor disconnects and
    // deletes the check's thread object.
    delete m_worker;
}

QLabel* CheckUpdatesImpl::statusLabel() const
{
    return m_ui->lblUpdating;
}

QProgressBar* CheckUpdatesImpl::progressBar() const
{
    return m_ui->pbrUpdate;
}

QAbstractButton* CheckUpdatesImpl::cancelButton() const
{
    return m_ui->btnCancel;
}

void CheckUpdatesImpl::checkUpdatesWorkerFinished(bool hasUpdates, bool closedByButton)
{
    Q_UNUSED(closedByButton)
    m_checkEnded = true;
    // Set before done, so that a reject or close arriving afterwards closes the sheet normally.
    done(hasUpdates ? 1 : 0);
}

void CheckUpdatesImpl::beforeDisplayUpdateCenter()
{
    hide();
}

void CheckUpdatesImpl::reject()
{
    if (m_checkEnded) {
        QDialog::reject();
        return;
    }
    // Closing while the check runs cancels it; the sheet goes when the
    // check reports its end.
    if (m_ui->btnCancel->isEnabled())
        m_ui->btnCancel->click();
}

void CheckUpdatesImpl::closeEvent(QCloseEvent* event)
{
    if (m_checkEnded) {
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
    reject();
}
