#pragma once

#include "core/UserPrompter.h"
#include "tests/support/TemporaryHome.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class SqlDb;

// Shared set-up of the store tests: a temporary home, a prompter that records
// instead of showing boxes, an exit handler that records instead of ending
// the process, and a second connection to look at the file directly.
class StoreFixture : public UserPrompter
{
public:
    StoreFixture();
    ~StoreFixture() override;

    // Points the options at path and opens a fresh store on it.
    SqlDb* openStore(const QString& path);
    // The data file of the temporary home (its folder is made 0700).
    QString defaultDataFile() const;
    QString homePath() const { return m_home.path(); }

    // Runs statements (separated by ";" at line ends) on a connection of its own.
    static bool execute(const QString& path, const QString& statements);
    // Rows of a query as lists of values, through a connection of its own.
    static QList<QVariantList> rows(const QString& path, const QString& sql, const QVariantList& values = {});
    // The SQL text of every schema object, in a stable order.
    static QStringList schema(const QString& path);

    // What the store asked of the user and how it wanted to end.
    QList<QPair<QString, QString>> criticals;
    QList<int> exitStatuses;

    void critical(const QString& title, const QString& text) override;
    void information(const QString& title, const QString& text) override;
    bool question(const QString& title, const QString& text, bool defaultYes) override;

private:
    TemporaryHome m_home;
};
