/*
 * Sends profile note writes to the store and emits changed(url, day) only for writes the store
 * reports as done. Each service is reached through storeDoorOf for a store and is a Qt child of
 * that store.
 */
#include "core/session/ProfileNoteService.h"

#include "core/session/StoreDoor.h"
#include "core/store/SqlDb.h"

ProfileNoteService* ProfileNoteService::of(SqlDb* store)
{
    return storeDoorOf<ProfileNoteService>(store);
}

ProfileNoteService::ProfileNoteService(SqlDb* store) : QObject(store), m_store(store) {}

// The store's answer is passed back unchanged, so a refused write emits nothing and callers still
// see it as false.
bool ProfileNoteService::announced(bool written, const QString& url, const QString& day)
{
    if (written)
        emit changed(url, day);
    return written;
}

bool ProfileNoteService::add(const QString& url, const QString& day, const QString& content)
{
    return announced(m_store->appendProfileNote(url, day, content), url, day);
}

bool ProfileNoteService::update(const QString& url, const QString& day, const QString& content)
{
    return announced(m_store->updateProfileNote(url, day, content), url, day);
}

bool ProfileNoteService::remove(const QString& url, const QString& day)
{
    return announced(m_store->removeProfileNote(url, day), url, day);
}
