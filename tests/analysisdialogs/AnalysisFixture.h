#pragma once

#include "tests/store/StoreFixture.h"

#include <QDate>
#include <QString>
#include <QStringList>

class SqlDb;

// A data file in a temporary home, the program's clock on a fixed day, and
// the rows the analysis windows read: profiles with engine keys and
// competitors, keywords, and result rows with competitor entries.
class AnalysisFixture : public StoreFixture
{
public:
    // The clock's day: 2024-01-31.
    static QDate today() { return QDate(2024, 1, 31); }

    AnalysisFixture();
    ~AnalysisFixture() override;

    SqlDb* store() const { return m_store; }
    QString dataFile() const { return defaultDataFile(); }

    void addProfile(const QString& url, const QStringList& engineKeys, const QStringList& competitors = {});
    void addKeyword(const QString& url, const QString& keyword, const QString& group = QString());
    // One result row checked at day 10:00:00; competitors as stored entries
    // ("site( # )position"), none for a check made without competitor mode.
    void addRow(const QString& url, const QString& keyword, const QString& engineKey, const QDate& day, int rank,
                const QStringList& competitors = {});

private:
    void run(const QString& sql, const QVariantList& values);

    SqlDb* m_store = nullptr;
};
