/*
 * Builds test data on top of the store fixture. The program clock is pinned to noon of a fixed day
 * before the data file is opened, and it is reset on destruction. Each add method turns its
 * arguments into one positional INSERT, executed by run, which aborts the whole test program when
 * a statement fails. Profile and keyword rows get a fixed creation time, lists are stored
 * comma-joined, and an empty competitor list becomes a NULL column.
 */
#include "tests/analysisdialogs/AnalysisFixture.h"

#include "core/ProgramClock.h"
#include "core/store/EngineKeyParts.h"
#include "core/store/SqlDb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

AnalysisFixture::AnalysisFixture()
{
    ProgramClock::startAt(QDateTime(today(), QTime(12, 0)));
    m_store = openStore(defaultDataFile());
}

AnalysisFixture::~AnalysisFixture()
{
    ProgramClock::reset();
}

void AnalysisFixture::run(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(m_store->database());
    query.prepare(sql);
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        qFatal("fixture statement failed: %s", qPrintable(query.lastError().text()));
}

void AnalysisFixture::addProfile(const QString& url, const QStringList& engineKeys, const QStringList& competitors)
{
    run(QStringLiteral(
            "INSERT INTO projects(pro_url, create_time, keyword_count, engines, compe) VALUES(?, ?, 0, ?, ?)"),
        {url, QStringLiteral("2024-01-01 10:00:00"), engineKeys.join(QLatin1Char(',')),
         competitors.isEmpty() ? QVariant() : QVariant(competitors.join(QLatin1Char(',')))});
}

void AnalysisFixture::addKeyword(const QString& url, const QString& keyword, const QString& group)
{
    // pro_id receives the profile's url, so keywords are tied to their profile by text.
    run(QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name, groupname) VALUES(?, ?, ?, ?)"),
        {url, QStringLiteral("2024-01-01 10:00:00"), keyword, group});
}

void AnalysisFixture::addRow(const QString& url, const QString& keyword, const QString& engineKey, const QDate& day,
                             int rank, const QStringList& competitors)
{
    // The engine key is split into the engine_name and language columns; keyword_id takes the
    // keyword text and pro_url takes the profile url.
    const EngineKeyParts parts = EngineKeyParts::of(engineKey);
    run(QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, nup_rank, nup_url, nup_time, pro_url, "
                       "compe) VALUES(?, ?, ?, ?, ?, ?, ?, ?)"),
        {keyword, parts.engineName, parts.language, rank, QStringLiteral("http://found.example/"),
         day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 10:00:00"), url,
         competitors.isEmpty() ? QVariant() : QVariant(competitors.join(QLatin1Char(',')))});
}
