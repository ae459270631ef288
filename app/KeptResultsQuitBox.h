#pragma once

#include <QMessageBox>
#include <QString>

class ResultWriteQueue;

// The box the window's close shows while check results wait for the data
// file: a question (Cancel keeps the program open until the file takes them,
// Discard quits without them), or, for a damaged file that takes nothing
// more, a notice of where they are kept. It stays true while it is open: its
// count follows the results kept meanwhile, and once the data file has taken
// them all it closes by itself, answering Ok, and nothing waits any more.
// Shown through ModalSeam::exec().
class KeptResultsQuitBox : public QMessageBox
{
    Q_OBJECT

public:
    KeptResultsQuitBox(const ResultWriteQueue* writes, const QString& dataFilePath, QWidget* parent);

private:
    // The text for what waits now; closes the box once nothing does.
    void follow();
    QString textNow() const;

    const ResultWriteQueue* m_writes = nullptr;
    QString m_dataFilePath;
    // Chosen when it opens: only tells (a damaged file) or asks.
    bool m_tellsOnly = false;
};
