#pragma once

#include <QObject>
#include <QString>

class SqlDb;

// Changes of the profile notes (one per profile and day, "yyyy-MM-dd") go
// through here: each is written to the store and then announced by
// changed(), which the charts and the notes manager follow. Reads stay on the
// store. GUI thread, like the store.
class ProfileNoteService : public QObject
{
    Q_OBJECT

public:
    // The store's own; made on first use.
    static ProfileNoteService* of(SqlDb* store);
    explicit ProfileNoteService(SqlDb* store);

    // Writes nothing (and is true) for an empty text or a day that has a note.
    bool add(const QString& url, const QString& day, const QString& content);
    bool update(const QString& url, const QString& day, const QString& content);
    bool remove(const QString& url, const QString& day);

signals:
    void changed(const QString& url, const QString& day);

private:
    // Announces a write the store took; answers whether it did.
    bool announced(bool written, const QString& url, const QString& day);

    SqlDb* m_store;
};
