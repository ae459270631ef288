#include "JourneyHome.h"

#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"

void prepareJourneyHome(const std::function<void(ProgramOptions&)>& options, const std::function<void(SqlDb&)>& data)
{
    ProgramOptions* set = ProgramOptions::instance();
    set->load();
    set->setCheckForUpdatesOnStartup(false);
    set->setAutoUpdateOnStartup(false);
    set->setScheduleEnabled(false);
    set->setShowPopupAfterProfilesAutoUpdated(false);
    set->setResultDepth(10);
    set->setApplyDelayIndex(0);
    options(*set);
    set->save();
    SqlDb* store = SqlDb::instance();
    if (data)
        data(*store);
    // The program opens them itself; this process lets go of them first.
    SqlDb::resetInstance();
    ProgramOptions::destroyInstance();
}
