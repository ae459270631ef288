#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class SqlDb;

// Changes of the profile categories go through here: each is written to the
// store and then announced by changed(), which the category filter and lists
// follow. Reads stay on the store. GUI thread, like the store.
class CategoryService : public QObject
{
    Q_OBJECT

public:
    // The store's own; made on first use.
    static CategoryService* of(SqlDb* store);
    explicit CategoryService(SqlDb* store);

    bool add(const QString& name);
    // The category goes, and every profile in it is taken out of it.
    bool remove(const QString& name);
    // The category is stored trimmed; the empty text takes the profiles out.
    bool setForProfiles(const QStringList& urls, const QString& category);

signals:
    void changed();

private:
    SqlDb* m_store;
};
