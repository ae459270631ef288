#pragma once

#include <QString>
#include <QStringList>

// The two data-file reads a rank check makes on its worker thread: the
// profile's competitors and whether a proxy is assigned to an engine
// variant of the profile. Implementations must answer on any thread without
// touching the GUI thread's database connection (the GUI thread waits for
// the workers, so a blocking call into it would hang the program).
class CheckDataSource
{
public:
    virtual ~CheckDataSource() = default;

    // The profile's competitor addresses in their stored order, unchanged.
    virtual QStringList competitorListOfProfile(const QString& profileUrl) const = 0;
    // True when a proxy assignment names exactly this profile and engine key.
    virtual bool isProxyAssigned(const QString& profileUrl, const QString& engineKey) const = 0;
};
