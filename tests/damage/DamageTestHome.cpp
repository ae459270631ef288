#include "tests/damage/DamageTestHome.h"

#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "dialogs/storereads/BackgroundReads.h"
#include "tests/store/StoreFixture.h"

#include <QTest>

bool DamageTestHome::make(StoreFixture& fixture, const QString& history)
{
    if (!m_folder.isValid())
        return false;
    m_dataFile = m_folder.filePath(QStringLiteral("data.db"));
    // A start on the sound file gives it the program's layout and indexes.
    SqlDb* store = fixture.openStore(m_dataFile);
    const bool made = store->isOpen() && StoreFixture::execute(m_dataFile, history);
    store->closeAtExit();
    SqlDb::resetInstance();
    return made;
}

void DamageTestHome::closeProgram(std::unique_ptr<ProfileSession>& session)
{
    session.reset();
    QTRY_VERIFY(BackgroundReads::isIdle());
    if (SqlDb* store = SqlDb::instance())
        store->closeAtExit();
    SqlDb::resetInstance();
}
