#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// One engine variant's result row for one keyword: what the data file keeps
// in a row of the engines table, plus where the item sits in the main
// window's lists and the page buffer of a running check.
//
// The fields are public because the checking service fills them on a worker
// thread (one worker per item) and the store copies them to and from rows.
// A null text is stored as NULL, an empty one as '': keep the difference.
class EngineItem : public QObject
{
    Q_OBJECT

public:
    explicit EngineItem(QObject* parent = nullptr);

    // A new item without parent holding the same values (the page buffer
    // excepted): what a check worker works on, so that it never writes into
    // an item a window may be reading.
    EngineItem* detachedCopy() const;

    // Whether a check has stored the latest (previous) rank. A result row
    // made with its keyword or variant holds no time and rank 0 until its
    // first check, and that 0 is no "not found". A rank other than 0 counts
    // even without a time (rows of older files may lack the previous time).
    bool latestChecked() const { return nupRank != 0 || !nupTime.trimmed().isEmpty(); }
    bool previousChecked() const { return lupRank != 0 || !lupTime.trimmed().isEmpty(); }

    // Competitor results of the latest check, one entry per competitor.
    QStringList compe;
    // Position of the item's profile, keyword and the item itself in the
    // main window's lists; the loaders set them, nothing interprets them.
    int projectIndex = 0;
    int keywordIndex = 0;
    int engineIndex = 0;
    // Area and language part of the engine key, such as "United Kingdom_English".
    QString language;
    // Result pages of one running check; never stored.
    QString pageSource = QStringLiteral("");
    QString note = QStringLiteral("");
    // "Google", "Yahoo", "Bing", "Ask" or "AOL".
    QString engineName;
    // Ranks: 1 upward a position, 0 not found within the depth, -1 the check failed.
    int lupRank = 0;
    int nupRank = 0;
    QString lupUrl;
    QString nupUrl;
    // "yyyy-MM-dd hh:mm:ss"; the date part of nupTime is the day of the row.
    // Empty (not null: the column takes no NULL) until a check stores one.
    QString lupTime = QStringLiteral("");
    QString nupTime = QStringLiteral("");
    // The keyword text (not a row number) and the profile's address.
    QString keywordId;
    QString proUrl;
};
