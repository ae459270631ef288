#include "gui/ReadFailureLine.h"

#include "core/StoreProblem.h"
#include "core/store/DamageWatch.h"
#include "core/store/SqlDb.h"

ReadFailureLine::ReadFailureLine(QWidget* parent) : QLabel(parent)
{
    // The file's path is shown as it is, whatever it holds.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    // As high as its text, whatever room the window has to spare.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    hide();
}

bool ReadFailureLine::tell(const DamageWatch& reads, const QString& sentence)
{
    const bool failed = reads.metDamage();
    tell(failed, failed, sentence);
    return failed;
}

void ReadFailureLine::tell(bool failed, bool damaged, const QString& sentence)
{
    const SqlDb* store = SqlDb::instance();
    if (failed)
        setText(damaged && store ? StoreProblem::withCause(sentence, StoreProblem::Damaged, store->dataFilePath())
                                 : sentence);
    setVisible(failed);
}
