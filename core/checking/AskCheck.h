#pragma once

#include "core/checking/EngineCheck.h"

// Ask's result pages: depth / 10 requests numbered from 0, read with the
// Ask pattern, no browser identity of our own, a debug line before each.
class AskCheck : public EngineCheck
{
public:
    QList<PageRequest> pagePlan(const EngineItem& item, const CheckOptions& options) const override;
};
