#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>

// One read of the data file through the database layer, made so that a
// failure cannot pass for "no rows". The statement runs as the read is made;
// a failure of it, or of any step over its rows (damage met halfway through
// them), is logged and reported to DataFileDamage before the caller sees the
// end of the rows: damage then becomes known, the session tells the user
// once, and every watch of the reports and changes (DamageWatch) sees it.
//
// What the caller does with a failed read is its own choice, but never
// "there is nothing": a read that feeds a change asks failed() and writes
// nothing, since it would write over what it could not see.
class StoreRead
{
public:
    // sql on connection, its values bound in order, run at once.
    StoreRead(const QSqlDatabase& connection, const QString& sql, const QVariantList& values = {});
    // The same on a statement prepared once and kept (the store's), which is
    // reset when the read goes, so that it holds no read lock meanwhile.
    StoreRead(QSqlQuery& prepared, const QVariantList& values);
    ~StoreRead();

    StoreRead(const StoreRead&) = delete;
    StoreRead& operator=(const StoreRead&) = delete;

    // Steps to the next row: false at the end, and on a failure.
    bool next();
    QVariant value(int column) const { return m_query->value(column); }
    // The row the read stands on, for the store's row readers.
    const QSqlQuery& row() const { return *m_query; }
    // Whether the statement, or a step over its rows, failed.
    bool failed() const { return m_failed; }
    // Whether the failure was damage in the data file.
    bool metDamage() const { return m_metDamage; }
    QSqlError error() const { return m_query->lastError(); }

    // The first column of the first row as text; "" when there is no row,
    // the value is NULL, or the read failed.
    QString firstText();
    // The first column of every row left, in order; none when the read
    // failed, also when it failed after some of them.
    QStringList texts();
    // The objects made of the rows read; none (deleted) when the read
    // failed, also after some of them.
    template <typename T> QList<T*> wholeOrNone(QList<T*> made) const
    {
        if (!m_failed)
            return made;
        qDeleteAll(made);
        return {};
    }

private:
    void run(const QVariantList& values);
    void noteFailure();

    std::optional<QSqlQuery> m_ownQuery;
    QSqlQuery* m_query;
    bool m_failed = false;
    bool m_metDamage = false;
};
