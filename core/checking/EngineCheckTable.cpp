#include "core/checking/EngineCheckTable.h"

#include "core/checking/AskCheck.h"

namespace {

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
const EngineCheckRow engineChecks[] = {
    {"Ask", &make<AskCheck>},
};

} // namespace

std::unique_ptr<EngineCheck> EngineCheckTable::create(const QString& engineName)
{
    for (const EngineCheckRow& row : engineChecks) {
        if (engineName == QLatin1String(row.engineName))
            return row.create();
    }
    return nullptr;
}
