#pragma once

#include "core/checking/EngineCheck.h"

// AOL: result pages numbered from 1 from the area's AOL host, their number and
// size ("count_override") by the depth, with Japan's own rule; the pages of
// Japan and India are read with AOL's second pattern.
class AolCheck : public EngineCheck
{
public:
    QList<PageRequest> pagePlan(const EngineItem& item, const CheckOptions& options) const override;
    void beforeRead(Regex& regex, const EngineItem& item, const CheckOptions& options) const override;
};
