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
    hide();
}

bool ReadFailureLine::tell(const DamageWatch& reads, const QString& sentence)
{
    const bool failed = reads.metDamage();
    const SqlDb* store = SqlDb::instance();
    if (failed && store)
        setText(StoreProblem::withCause(sentence, StoreProblem::Damaged, store->dataFilePath()));
    setVisible(failed && store);
    return failed;
}
