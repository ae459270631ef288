#include "app/KeptResultsQuitBox.h"

#include "app/KeptResultsTexts.h"
#include "app/MainWindowText.h"
#include "core/session/KeptResultsFile.h"
#include "core/session/ResultWriteQueue.h"

#include <QDir>

KeptResultsQuitBox::KeptResultsQuitBox(const ResultWriteQueue* writes, const QString& dataFilePath, QWidget* parent)
    : QMessageBox(parent)
    , m_writes(writes)
    , m_dataFilePath(dataFilePath)
    , m_tellsOnly(writes->problem() == StoreProblem::Damaged)
{
    setWindowTitle(MainWindowText::tr("Results Not Stored Yet"));
    // A damaged data file takes nothing while Quorvane runs: the results stay
    // in the file beside it, nothing to decide, and nothing is let go.
    // Otherwise Discard quits without them; desktops label that button
    // differently ("Close without Saving"), so the text names only Cancel.
    if (m_tellsOnly) {
        setIcon(QMessageBox::Information);
        setStandardButtons(QMessageBox::Ok);
    } else {
        setIcon(QMessageBox::Warning);
        setStandardButtons(QMessageBox::Cancel | QMessageBox::Discard);
        setDefaultButton(QMessageBox::Cancel);
    }
    setText(textNow());
    connect(writes, &ResultWriteQueue::keptResultsChanged, this, &KeptResultsQuitBox::follow);
}

void KeptResultsQuitBox::follow()
{
    if (m_writes->pendingCount() == 0) {
        done(QMessageBox::Ok);
        return;
    }
    setText(textNow());
}

QString KeptResultsQuitBox::textNow() const
{
    if (m_tellsOnly)
        return MainWindowText::tr("%1 checked result(s) are not in the data file: it is damaged. They are kept in %2 "
                                  "beside it, and Quorvane stores them at a later start that can write into the data "
                                  "file.")
                   .arg(m_writes->pendingCount())
                   .arg(QDir::toNativeSeparators(KeptResultsFile(m_dataFilePath).path())) +
               QLatin1Char(' ') + KeptResultsFile::whatACopyPutBackDoes();
    // The box runs its own event loop: the kept results are tried again
    // meanwhile, and the count follows them.
    return MainWindowText::tr("%1 checked result(s) are not in the data file yet. %2\n\n"
                              "Quorvane keeps trying to store them while it stays open. Click 'Cancel' to keep it "
                              "open until the data file takes them; if it quits now, they are lost.")
        .arg(m_writes->pendingCount())
        .arg(StoreProblem::describe(m_writes->problem(), m_dataFilePath) +
             KeptResultsTexts::whenInMemoryOnly(*m_writes));
}
