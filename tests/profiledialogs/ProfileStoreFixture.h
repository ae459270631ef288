#pragma once

#include "core/UserPrompter.h"
#include "tests/support/TemporaryHome.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class SqlDb;

// A fresh data file in a temporary home, opened as the program's store, with
// a prompter that records what the store would tell the user.
class ProfileStoreFixture : public UserPrompter
{
public:
    ProfileStoreFixture();
    ~ProfileStoreFixture() override;

    SqlDb* store() const { return m_store; }
    // Rows of a query on the store's own connection, as lists of values.
    QList<QVariantList> rows(const QString& sql, const QVariantList& values = {}) const;

    void critical(const QString& title, const QString& text) override;
    void information(const QString& title, const QString& text) override;
    bool question(const QString& title, const QString& text, bool defaultYes) override;

    QStringList criticals;

private:
    TemporaryHome m_home;
    SqlDb* m_store = nullptr;
};
