#include "gui/StoreChange.h"

#include "core/store/BriefLockWait.h"
#include "core/store/DamageWatch.h"
#include "core/store/SqlDb.h"
#include "gui/ModalSeam.h"

bool StoreChange::runOrWarn(SqlDb* store, QWidget* over, const QString& title, const QString& sentence,
                            const std::function<bool()>& change, const std::function<void()>& beforeBox)
{
    if (store)
        store->forgetLastWriteProblem();
    bool changed = false;
    const DamageWatch damage;
    {
        const BriefLockWait brief(store);
        changed = change();
    }
    if (changed)
        return true;
    if (beforeBox)
        beforeBox();
    // Damage in the file that the change was the first to meet is why it
    // was refused: the session's box tells the user that. Damage known
    // before is told here, as any other cause.
    if (!damage.toldBySession())
        ModalSeam::warning(over, title, store ? store->withLastWriteProblem(sentence) : sentence, QMessageBox::Ok);
    return false;
}
