/*
 * Sets up an empty program store for a test and tears it down in reverse order. The constructor
 * installs the fixture as the user prompter and sets an exit handler that records exit codes. It
 * then resets the store singleton and points the options at data.db in the data folder, so that
 * instance() opens that file. rows() runs bound queries on the store's own connection. The
 * prompter methods record criticals, ignore information and answer every question with its
 * default.
 */
#include "tests/profiledialogs/ProfileStoreFixture.h"

#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "platform/PlatformPaths.h"

#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

ProfileStoreFixture::ProfileStoreFixture()
{
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.store.debug=false"));
    UserPrompter::setInstance(this);
    // An exit the store asks for is recorded among the criticals as "exit <status>", so a test can
    // check for it like any other critical.
    SqlDb::setExitHandler([this](int status) { criticals.append(QStringLiteral("exit %1").arg(status)); });
    SqlDb::resetInstance();
    ProgramOptions::instance()->setDataFilePath(PlatformPaths::dataFolder() + QStringLiteral("/data.db"));
    m_store = SqlDb::instance();
}

ProfileStoreFixture::~ProfileStoreFixture()
{
    // Teardown undoes the constructor in reverse, so no store, exit handler or prompter is left
    // pointing at this object once it is gone.
    SqlDb::resetInstance();
    SqlDb::setExitHandler(nullptr);
    UserPrompter::setInstance(nullptr);
    // Before the temporary home goes: the options save themselves on the way out.
    ProgramOptions::destroyInstance();
}

QList<QVariantList> ProfileStoreFixture::rows(const QString& sql, const QVariantList& values) const
{
    QList<QVariantList> result;
    QSqlQuery query(m_store->database());
    query.prepare(sql);
    // Values bind by position: the i-th value fills the i-th "?" placeholder of sql.
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    // A failed query is only warned about; next() then finds no rows, and an empty list is
    // returned.
    if (!query.exec())
        qWarning() << sql << query.lastError().text();
    while (query.next()) {
        QVariantList row;
        for (int column = 0; column < query.record().count(); ++column)
            row.append(query.value(column));
        result.append(row);
    }
    return result;
}

void ProfileStoreFixture::critical(const QString& title, const QString& text)
{
    criticals.append(title + QStringLiteral(": ") + text);
}

void ProfileStoreFixture::information(const QString&, const QString&) {}

bool ProfileStoreFixture::question(const QString&, const QString&, bool defaultYes)
{
    // Every question takes its default answer, so store code that asks goes on as if the default
    // button were pressed.
    return defaultYes;
}
