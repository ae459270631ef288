#pragma once

// Everything the search-engine catalog offers: the engine variants and the
// lookups by engine, area and language.

#include "core/catalog/EngineHosts.h"
#include "core/catalog/EngineImages.h"
#include "core/catalog/EngineLabels.h"
#include "core/catalog/EngineList.h"
#include "core/catalog/GoogleCodes.h"
