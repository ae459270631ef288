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
    // Damage in the file that the change met on its way is why it was
    // refused: the session tells the user that, once.
    if (!damage.metDamage())
        ModalSeam::warning(over, title, store ? store->withLastWriteProblem(sentence) : sentence, QMessageBox::Ok);
    return false;
}
