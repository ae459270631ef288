/*
 * Keeps one table of stored column names and translatable headers, indexed by the Column enum; the
 * select list, the full statement and the model headers are all built from it, so their column
 * order always agrees.
 */
#include "dialogs/history/HistoryColumns.h"

#include <QAbstractItemModel>
#include <QStringList>

namespace {

struct ColumnSpec
{
    const char* storedName;
    const char* header;
};

// QT_TRANSLATE_NOOP only marks each header text under the HistoryColumns context; header()
// translates it at each call, so the current language is used.
const ColumnSpec kColumns[HistoryColumns::Count] = {
    {"nup_time", QT_TRANSLATE_NOOP("HistoryColumns", "Update Date")},
    {"pro_url", QT_TRANSLATE_NOOP("HistoryColumns", "Profile")},
    {"keyword_id", QT_TRANSLATE_NOOP("HistoryColumns", "Keyword")},
    {"engine_name", QT_TRANSLATE_NOOP("HistoryColumns", "Search Engine")},
    {"language", QT_TRANSLATE_NOOP("HistoryColumns", "Area")},
    {"nup_rank", QT_TRANSLATE_NOOP("HistoryColumns", "Rank")},
    {"nup_url", QT_TRANSLATE_NOOP("HistoryColumns", "URL")},
};

bool isColumn(int column)
{
    return column >= 0 && column < HistoryColumns::Count;
}

} // namespace

QString HistoryColumns::selectList()
{
    QStringList names;
    for (const ColumnSpec& column : kColumns)
        names.append(QLatin1String(column.storedName));
    return names.join(QStringLiteral(", "));
}

QString HistoryColumns::selectWhere(const QString& condition)
{
    return QStringLiteral("SELECT %1 FROM engines WHERE %2").arg(selectList(), condition);
}

QString HistoryColumns::header(int column)
{
    // A negative section or one at Count or beyond gets an empty string, so headerData never
    // indexes past the table.
    return isColumn(column) ? tr(kColumns[column].header) : QString();
}

void HistoryColumns::setHeaders(QAbstractItemModel* model)
{
    for (int column = 0; column < Count; ++column)
        model->setHeaderData(column, Qt::Horizontal, header(column));
}
