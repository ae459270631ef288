#pragma once

#include "core/checking/CheckDataSource.h"

#include <QHash>
#include <QSet>

class ProxyItem;

// The check reads, copied into memory on the GUI thread before a run and
// only read afterwards, so workers on any thread may use it without a lock.
class CheckDataSnapshot : public CheckDataSource
{
public:
    QStringList competitorListOfProfile(const QString& profileUrl) const override;
    bool isProxyAssigned(const QString& profileUrl, const QString& engineKey) const override;

    // Filling, before the snapshot is handed to a run.
    void setCompetitors(const QString& profileUrl, const QStringList& competitors);
    // One proxy's assignment text: entries "profile#engine key" joined by ",".
    void addProxyAssignments(const QString& assignmentText);
    // The assignment texts of every proxy of the list.
    void addProxyAssignments(const QList<ProxyItem*>& proxies);

private:
    QHash<QString, QStringList> m_competitors;
    QSet<QString> m_assignments; // "profile" + '\n' + "engine key"
};
