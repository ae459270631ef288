/*
 * Maps an engine name to a new check object through a fixed table. Each row pairs a name with a
 * function that builds one check type. A lookup scans the rows in order and compares names
 * exactly.
 */
#include "core/checking/EngineCheckTable.h"

#include "core/checking/AolCheck.h"
#include "core/checking/AskCheck.h"
#include "core/checking/BingCheck.h"
#include "core/checking/GoogleCheck.h"
#include "core/checking/YahooCheck.h"

namespace {

// One instance per check type gives each row a plain function pointer.
template <typename Check> std::unique_ptr<EngineCheck> make()
{
    return std::make_unique<Check>();
}

struct EngineCheckRow
{
    const char* engineName;
    std::unique_ptr<EngineCheck> (*create)();
};

// Tested in this order.
// clang-format off
const EngineCheckRow engineChecks[] = {
    {"Google", &make<GoogleCheck>},
    {"Yahoo", &make<YahooCheck>},
    {"Bing", &make<BingCheck>},
    {"Ask", &make<AskCheck>},
    {"AOL", &make<AolCheck>},
};
// clang-format on

} // namespace

// Each call returns a new check that the caller owns.
std::unique_ptr<EngineCheck> EngineCheckTable::create(const QString& engineName)
{
    for (const EngineCheckRow& row : engineChecks) {
        if (engineName == QLatin1String(row.engineName))
            return row.create();
    }
    // An unknown name, or one that differs only in case, gives null.
    return nullptr;
}
