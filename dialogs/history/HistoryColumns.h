#pragma once

#include <QCoreApplication>
#include <QString>

class QAbstractItemModel;

// The seven columns of every history table (the history window and the rank
// bands of the profile overview): the stored column each shows and its
// header. The tables' statements select the columns in this order.
class HistoryColumns
{
    Q_DECLARE_TR_FUNCTIONS(HistoryColumns)

public:
    enum Column { UpdateDate = 0, Profile, Keyword, SearchEngine, Area, Rank, Url, Count };

    // "nup_time, pro_url, keyword_id, engine_name, language, nup_rank, nup_url"
    static QString selectList();
    // "SELECT <selectList> FROM engines WHERE " followed by the condition.
    static QString selectWhere(const QString& condition);
    // The translated header; empty for a column out of range.
    static QString header(int column);
    // Gives the model's horizontal headers the header texts.
    static void setHeaders(QAbstractItemModel* model);
};
