#include "core/store/StoreRead.h"

#include "core/store/DataFileDamage.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcStore)

StoreRead::StoreRead(const QSqlDatabase& connection, const QString& sql, const QVariantList& values)
    : m_ownQuery(std::in_place, connection), m_query(&*m_ownQuery)
{
    m_query->setForwardOnly(true);
    if (!m_query->prepare(sql)) {
        noteFailure();
        return;
    }
    run(values);
}

StoreRead::StoreRead(QSqlQuery& prepared, const QVariantList& values) : m_query(&prepared)
{
    // One that could not be prepared fails here with its reason.
    run(values);
}

StoreRead::~StoreRead()
{
    m_query->finish();
}

void StoreRead::run(const QVariantList& values)
{
    int position = 0;
    for (const QVariant& value : values)
        m_query->bindValue(position++, value);
    if (!m_query->exec())
        noteFailure();
}

bool StoreRead::next()
{
    if (m_failed)
        return false;
    if (m_query->next())
        return true;
    // At the end of the rows the error stays empty; a step that failed
    // (a damaged page among the rows) leaves its error.
    if (m_query->lastError().isValid())
        noteFailure();
    return false;
}

QString StoreRead::firstText()
{
    if (next() && !value(0).isNull())
        return value(0).toString();
    return QStringLiteral("");
}

QStringList StoreRead::texts()
{
    QStringList texts;
    while (next())
        texts.append(value(0).toString());
    return m_failed ? QStringList() : texts;
}

void StoreRead::noteFailure()
{
    m_failed = true;
    const QSqlError error = m_query->lastError();
    // The statement holds no value: every one is bound.
    m_metDamage = DataFileDamage::noteFailure(error);
    if (m_metDamage)
        qCInfo(lcStore) << "a read met damage in the data file:" << m_query->lastQuery() << error.text();
    else
        qCWarning(lcStore) << "a read of the data file failed:" << m_query->lastQuery() << error.text();
}
