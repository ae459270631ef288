#pragma once

#include "core/checking/CheckDataSource.h"

class SqlDb;

// The check reads straight from the data file: the store answers both on any
// thread through a read connection of the calling thread, so the workers see
// what is stored at the moment they ask and never touch the GUI thread's
// connection. The store must outlive every run that uses this source.
class SqlDbCheckDataSource : public CheckDataSource
{
public:
    // store: usually SqlDb::instance(), made on the GUI thread beforehand.
    explicit SqlDbCheckDataSource(SqlDb* store);

    QStringList competitorListOfProfile(const QString& profileUrl) const override;
    bool isProxyAssigned(const QString& profileUrl, const QString& engineKey) const override;

private:
    SqlDb* const m_store;
};
