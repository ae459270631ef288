#pragma once

#include "core/store/SqlDb.h"
#include "tests/store/StoreFixture.h"

#include <QTemporaryDir>

// The store of the dialog tests, on a data file in a folder of its own that
// goes with it (after the store has let go of the file).
struct TemporaryStore
{
    QTemporaryDir dir;
    StoreFixture fixture;
    SqlDb* store = fixture.openStore(dir.filePath(QStringLiteral("data.db")));
};
