#pragma once

#include "dialogs/profilefiles/ProgressJob.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <memory>

class NewProfilesBatch;
class ProfileSession;

// Writes the new profiles of a profile list behind its progress dialog: each
// with its keywords and one result row per keyword and engine variant, all
// in one transaction, so that Cancel leaves the data file as it was. An
// address that is a profile already (or came earlier in the list) is passed
// over.
class ProfileListImportJob : public ProgressJob
{
    Q_OBJECT

public:
    ProfileListImportJob(QWidget* window, ProfileSession* session, const QList<QPair<QString, QStringList>>& profiles,
                         const QStringList& engineKeys);
    ~ProfileListImportJob() override;

    // After finished(): true when the new profiles are stored and in the
    // session's lists.
    bool isWritten() const { return m_isWritten; }
    bool isCancelled() const { return m_isCancelled; }

protected:
    bool runStep() override;
    void cancelWork() override;

private:
    ProfileSession* m_session;
    QList<QPair<QString, QStringList>> m_profiles;
    QStringList m_engineKeys;
    std::unique_ptr<NewProfilesBatch> m_batch;
    qsizetype m_next = 0;
    bool m_isWritten = false;
    bool m_isCancelled = false;
};
