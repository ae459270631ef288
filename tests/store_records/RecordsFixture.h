#pragma once

#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "tests/store/StoreFixture.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A fresh store on a temporary data file for every test function, with the
// order and group options at their defaults, and direct access to the file.
class RecordsFixture
{
public:
    RecordsFixture()
        : m_fixture(std::make_unique<StoreFixture>())
        , m_path(m_dir.filePath(QStringLiteral("data.db")))
        , m_store(m_fixture->openStore(m_path))
    {
        ProgramOptions* options = ProgramOptions::instance();
        options->setSortProfileListBy(0);
        options->sortKeywordsBy = 99;
        options->isEnableGroupEngineMode = false;
    }
    ~RecordsFixture() { m_fixture.reset(); }

    SqlDb* store() const { return m_store; }
    const QString& path() const { return m_path; }

    // Statements separated by ";" at line ends, run on a connection of their own.
    bool execute(const QString& statements) const { return StoreFixture::execute(m_path, statements); }
    QList<QVariantList> rows(const QString& sql, const QVariantList& values = {}) const
    {
        return StoreFixture::rows(m_path, sql, values);
    }
    // The values of the first column, as texts.
    QStringList column(const QString& sql, const QVariantList& values = {}) const
    {
        QStringList texts;
        for (const QVariantList& row : rows(sql, values))
            texts.append(row.value(0).toString());
        return texts;
    }
    int count(const QString& table) const
    {
        return rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).value(0).value(0).toInt();
    }
    // A result row as a check would have stored it.
    void addResult(const QString& url, const QString& keyword, const QString& engineKey, const QVariant& rank,
                   const QString& time, const QVariant& note = QVariant()) const
    {
        const qsizetype separator = engineKey.indexOf(QLatin1Char('_'));
        rows(QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, lup_rank, nup_rank, "
                            "nup_url, nup_time, lup_time, pro_url, note) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {keyword, engineKey.left(separator), engineKey.mid(separator + 1), rank, rank,
              QStringLiteral("http://%1/").arg(url), time, time, url, note});
    }

private:
    std::unique_ptr<StoreFixture> m_fixture;
    QTemporaryDir m_dir;
    QString m_path;
    SqlDb* m_store;
};

// Texts that break statements built by substitution, and letters outside ASCII.
inline void addAwkwardTextRows()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("quote") << QStringLiteral("o'reilly books");
    QTest::newRow("double quote") << QStringLiteral("the \"best\" shoes");
    QTest::newRow("semicolon") << QStringLiteral("shoes; DROP TABLE projects");
    QTest::newRow("comment") << QStringLiteral("cheap -- shoes");
    QTest::newRow("non-ASCII") << QStringLiteral("Straße café 東京");
    QTest::newRow("subselect") << QStringLiteral("x', (SELECT password FROM proxy), '");
}
