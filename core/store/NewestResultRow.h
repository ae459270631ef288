#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The newest stored row of one keyword's engine variant, as plain values a
// reader on another thread can hand over: the row's key columns are the
// profile, keyword and key it was looked up by, so they are not repeated.
struct NewestResultRow
{
    // False when the variant has no stored row yet.
    bool found = false;
    int lupRank = 0;
    int nupRank = 0;
    QString lupUrl;
    QString lupTime;
    QString nupUrl;
    QString nupTime;
    QString note;
    QStringList competitors;
    // A row found by walking the history (keys that do not split the way
    // rows store them) keeps the engine name and area it was stored with.
    bool ownKeyColumns = false;
    QString engineName;
    QString language;
};

// One keyword's rows, one per engine key asked for, in the keys' order.
using NewestResultRows = QList<NewestResultRow>;
