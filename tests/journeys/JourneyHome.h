#pragma once

#include <functional>

class ProgramOptions;
class SqlDb;

// Writes the options and data of a journey's home with the program's own
// store before the program starts: quiet options first (no update check, no
// check at start, no schedule, no pop-up, one result page, no delays), then
// what the journey sets. The home must be the process's current one.
void prepareJourneyHome(const std::function<void(ProgramOptions&)>& options,
                        const std::function<void(SqlDb&)>& data = {});
