/*
 * Writes new profiles inside one store transaction opened at construction. add() writes each
 * profile through ProfileRecords and notes its address, and finish() ends the transaction, then
 * hands the noted addresses to the session in the order they were written.
 */
#include "core/session/NewProfilesBatch.h"

#include "core/session/ProfileRecords.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "core/store/StoreTransaction.h"

NewProfilesBatch::NewProfilesBatch(ProfileSession* session, const QStringList& engineKeys)
    : m_session(session), m_engineKeys(engineKeys), m_transaction(std::make_unique<StoreTransaction>(session->store()))
{}

NewProfilesBatch::~NewProfilesBatch() = default;

bool NewProfilesBatch::isActive() const
{
    return m_transaction && m_transaction->isActive();
}

bool NewProfilesBatch::add(const QString& url, const QStringList& keywords)
{
    if (!isActive())
        return false;
    SqlDb* store = m_session->store();
    // The list may name a profile twice: the first line makes it.
    if (store->isKeyProjectExist(url))
        return true;
    if (!ProfileRecords::insertNewProfile(store, url, keywords, m_engineKeys))
        return false;
    m_added.append(url);
    return true;
}

bool NewProfilesBatch::finish(bool ok)
{
    // When the transaction is gone or its finish fails, the noted addresses are dropped so that
    // added() reports none.
    if (!m_transaction || !m_transaction->finish(ok)) {
        m_transaction.reset();
        m_added.clear();
        return false;
    }
    // The transaction is released before any profile is adopted, so the session takes them in only
    // after it has ended.
    m_transaction.reset();
    for (const QString& url : std::as_const(m_added))
        m_session->adoptStoredProfile(url);
    return true;
}
