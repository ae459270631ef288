#pragma once

#include "core/checking/EngineCheck.h"

#include <QString>

#include <memory>

// The one table from engine name to engine check. Names are compared
// exactly, letter case included; a name outside the table has no check.
class EngineCheckTable
{
public:
    static std::unique_ptr<EngineCheck> create(const QString& engineName);
};
