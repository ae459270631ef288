/*
 * Shows a warning or critical box whose text adds the data file's damage to the work's own
 * sentence.
 */
#include "gui/DamageBox.h"

#include "core/StoreProblem.h"
#include "core/store/SqlDb.h"

void DamageBox::tell(QWidget* over, ModalSeam::Kind kind, const QString& title, const QString& sentence)
{
    if (kind == ModalSeam::Kind::Critical)
        ModalSeam::critical(over, title, text(sentence), QMessageBox::Ok);
    else
        ModalSeam::warning(over, title, text(sentence), QMessageBox::Ok);
}

QString DamageBox::text(const QString& sentence)
{
    const SqlDb* store = SqlDb::instance();
    // With no store instance, the text is the sentence alone.
    return store ? StoreProblem::withCause(sentence, StoreProblem::Damaged, store->dataFilePath()) : sentence;
}
