#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class ProfileSession;
class StoreTransaction;

// Many new profiles written a few at a time (between turns of the event
// loop) in one transaction, so that a cancelled batch leaves the data file as
// it was. finish() commits them and adds them to the session's lists in the
// order given (profileAdded each). Going away unfinished rolls back.
class NewProfilesBatch
{
public:
    // Each profile gets one empty result row per engine key of engineKeys.
    NewProfilesBatch(ProfileSession* session, const QStringList& engineKeys);
    ~NewProfilesBatch();
    NewProfilesBatch(const NewProfilesBatch&) = delete;
    NewProfilesBatch& operator=(const NewProfilesBatch&) = delete;

    // False when the transaction could not be opened; add nothing then.
    bool isActive() const;
    // A new profile with its keywords; an address that is a profile already
    // (or came earlier) is passed over and answers true. False when the store
    // refused: the batch can only be given up then.
    bool add(const QString& url, const QStringList& keywords);
    // Commits when ok and adopts the new profiles; false, with nothing kept,
    // otherwise.
    bool finish(bool ok);
    // The addresses written, in order; empty after a failed finish.
    QStringList added() const { return m_added; }

private:
    ProfileSession* m_session;
    QStringList m_engineKeys;
    std::unique_ptr<StoreTransaction> m_transaction;
    QStringList m_added;
};
