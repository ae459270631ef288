#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class QSqlDatabase;
class SqlDb;

// A data file with a year of made-up check history, for the store
// benchmarks: profiles with their keywords, one result row per keyword,
// engine variant and day. Making one takes minutes and gigabytes, so it is
// made once and kept; a marker file beside it says it was finished.
class SyntheticDataFile
{
public:
    struct Layout
    {
        int profiles = 200;
        // Keywords of all profiles together, shared out evenly.
        int keywords = 10000;
        // When above 0, the first profile holds this many keywords and the
        // others share the rest: the largest profile the reports meet.
        int keywordsOfFirstProfile = 0;
        int days = 365;
        QStringList engineKeys{QStringLiteral("Google_USA_English"), QStringLiteral("Google_United Kingdom_English"),
                               QStringLiteral("Yahoo_USA_English"), QStringLiteral("Bing_USA_English"),
                               QStringLiteral("AOL_USA_English")};
        QDate firstDay{2025, 1, 1};
        // Bump when the generated content changes, so that an older file is
        // remade.
        int layoutVersion = 1;
    };

    // The year of history of the rank-history and report benchmarks: 200
    // profiles sharing 10,000 keywords, the first of them holding
    // keywordsOfLargeProfile, the largest profile the reports meet.
    static constexpr int keywordsOfLargeProfile = 500;
    static Layout historyYearLayout();

    // The file is path; its folder belongs to it (other files there are
    // removed when the file is made anew).
    SyntheticDataFile(const QString& path, const Layout& layout);

    // The default layout in the build tree's bench-data folder, shared by the
    // benchmarks that read a year of history of many small profiles.
    static const SyntheticDataFile& yearOfHistory();

    QString path() const;
    const Layout& layout() const;

    // Makes the file unless a finished one is there; false when it could not.
    bool ensureExists() const;
    // Opens the file once through the store, which brings its schema up to
    // date (a new index on a file this size takes a while), and prints how
    // long that took; the measured runs then start from a current file.
    bool openOnceThroughStore() const;
    // Points the options at the file and opens the store on it.
    SqlDb* openStore() const;

    int keywordsOfProfile(int profile) const;
    static QString profileUrl(int profile);
    static QString keywordName(int profile, int keyword);
    // "yyyy-MM-dd" of the day-th day after the first.
    QString dayText(int day) const;

private:
    QString readyMarker() const;
    QString checkTime(int day, int keyword) const;
    bool fillHistory() const;
    bool writeProfilesAndKeywords(QSqlDatabase& db) const;
    bool writeResultRows(QSqlDatabase& db) const;

    QString m_path;
    Layout m_layout;
};
