#pragma once

#include <QColor>
#include <QDate>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

class EngineItem;
class Keyword;
class KeywordProject;
class QSaveFile;
class QTextStream;

// The report generator. One object describes one report run: the caller
// makes it (on its stack, with a window or nothing as parent), fills its
// settings through the setters, runs one export call and reads back the path
// of the file that was written:
//
//     Report report(parent);
//     report.setProfile(profile);
//     report.setRankDepth(depth);
//     report.setReportDateRange(today, today);
//     report.setReportRankRange(0, depth);
//     report.setReportFormat(QStringLiteral("html"));   // "csv", "pdf"
//     report.setReportExportDir(folder);                // after the period and the profile
//     if (report.exportProfileToHtml())                 // or exportProfileToCsv() ...
//         announce(report.reportExportFileName());
//
// One object may serve several exports in turn (the automatic export sets
// the profile, the format word and the folder again before each); nothing is
// reset between them. An export that fails has told the user in a warning
// box (through ModalSeam, without a parent window, so that it needs no
// window), returns false, writes no report file and leaves no file name
// behind. Files are written whole or not at all (QSaveFile).
//
// GUI thread only. What an export loads from the store is freed when it is
// done; the profile and keyword handed in are borrowed, never freed.
//
// The class spans several source files by concern: Report.cpp (state,
// setters, shared operations), ReportFileNames.cpp, ReportCsv.cpp,
// ReportHtml.cpp (page, title box, images) and ReportHtmlTables.cpp (rank
// tables and top-rank sections). The PDF reports and quick prints belong
// here as further files of their own.
class Report : public QObject
{
    Q_OBJECT

public:
    explicit Report(QObject* parent = nullptr);
    ~Report() override;

    // --- Settings: each stores its argument and does nothing else unless
    //     its comment says so. None validates. ---
    void setRankDepth(int depth);
    void setReportDateRange(const QDate& start, const QDate& end);
    void setReportRankRange(int top, int bottom);
    // Borrowed: the report never frees the profile or the keyword.
    void setProfile(KeywordProject* reportProfile);
    void setKeyword(Keyword* reportKeyword);
    void setInsertAverageRankGraph(bool insert);
    void setInsertLogo(bool insert);
    void setInsertTop10(bool insert);
    void setInsertTop30(bool insert);
    void setInsertTop50(bool insert);
    void setInsertChartForTop(bool insert);
    void setIsHideColorBlockForGraphic(bool hide);
    void setIsHideColorBlockForBasic(bool hide);
    void setIsQuickPrint(bool quick);
    void setCustomizeDifValue(int days);
    void setGraphPageWidth(int width);
    void setGraphPageHeight(int height);
    void setQuickKeywordName(const QString& name);
    void setQuickGroupName(const QString& name);
    // The file extension: "html", "csv" or "pdf".
    void setReportFormat(const QString& format);
    void setExportKeywords(QStringList keywords);
    // The basic CSV report gets the "Extra Info" column.
    void setIsExportExtraInfo(bool exportExtraInfo);
    // 1: "MM-dd-yyyy", 2: "dd-MM-yyyy", anything else "yyyy-MM-dd"; the dates
    // shown inside reports (file names always use "yyyy-MM-dd").
    void setReportDateFormat(int type);
    // The branding is fixed: these store the product's logo, support address
    // and name whatever they are given.
    void setCompanyLogoName(const QString& ignored);
    void setCompanyEmail(const QString& ignored);
    void setPoweredByName(const QString& ignored);
    // The folder of the report files; also names the image folder of an HTML
    // report after the profile and the period as they are now, so set those
    // first. Creates nothing.
    void setReportExportDir(const QString& dir);
    // Stores path as the export file name and makes the folder beside it,
    // named after the file without its extension, the export folder (created
    // when missing).
    void setExportFileName(const QString& path);
    void setHtmlTitle(const QString& title);

    // --- Reading back ---
    // The full path of the file the last export wrote; empty before any
    // export and after one that failed.
    QString reportExportFileName() const;
    QString reportFileName() const;
    // The option pdfExportMode, read at each call.
    QString pdfExportMode() const;
    void insertChartForTop();

    // --- Shared operations ---
    // The change of a rank from previous to current; positive means the site
    // moved up. Not found (0) counts as 100, a failed check (-1) on either
    // side gives 0.
    static int calculateChangeValue(int current, int previous);
    // The cell colour of a rank in the PDF tables.
    static QColor colorForRank(int rank);
    // "Weekly", "Monthly", "Quarterly" or "Yearly" by the length of the period.
    QString reportDateType() const;
    // The change of the item's rank against its rank about a week (a month)
    // before the first day of the period; empty when there is none.
    QString getWeekChangeText(EngineItem* item) const;
    QString getMonthChangeText(EngineItem* item) const;

    // --- File names (ReportFileNames.cpp) ---
    // The full path of a report file: format "CSV" selects the CSV naming,
    // kind (such as "Basic") goes in brackets before the site name.
    QString getReportFileName(const QString& format, const QString& kind) const;

    // --- CSV reports (ReportCsv.cpp), UTF-16 with a byte-order mark ---
    // One line per stored result of the period in the rank range.
    bool exportProfileToCsv();
    // The same over every profile, in one file named "All profiles(...)"; the
    // object keeps covering all profiles in later CSV exports.
    bool exportAllProfilesToCsv();
    // Rank, change and (as the options and setIsExportExtraInfo ask) the week
    // and month changes and the keyword's extra information.
    bool doExportBasicCSV();
    bool doExportAllBasicCSV();

    // --- HTML reports (ReportHtml.cpp), UTF-8 with an image folder beside ---
    bool exportProfileToHtml();
    // The same page with the engine and area of the details table as text.
    bool doBasicHTMLReport();

private:
    // --- Page pieces, appended to htmlText in this order ---
    void insertHtmlDocType();
    void insertHtmlStyle();
    void insertHtmlTitle();
    void insertHtmlBody();
    void insertHtmlReportTitle();
    void insertLogo();
    void insertTop10();
    void insertTop30();
    void insertTop50();
    void insertTopBase(int from, int to);
    void insertHtmlKeywordsCurrentDetails();
    // No report calls it: a section for a chart that nothing draws.
    void insertHtmlReportSummaryChart();
    // Writes the images the page refers to into reportResDir.
    void copyResToDir();

    // --- HTML helpers (ReportHtml.cpp, ReportHtmlTables.cpp) ---
    bool exportHtml(const QString& kind);
    // Writes the rank rows of every keyword of the profile whose current rank
    // lies in from..to; engine and area as pictures or as text.
    void appendRankTable(const QString& heading, int from, int to, bool imageCells);
    void appendRankTableHead(const QString& heading);
    void appendRankRows(int from, int to, bool imageCells);
    QString rankRow(const EngineItem& item, const QString& rowClass, const QString& keywordText, bool imageCells) const;
    QString engineCell(const EngineItem& item, bool imageCells) const;
    QString areaCell(const EngineItem& item, bool imageCells) const;
    QString changeCell(const EngineItem& item) const;
    QString signCell(const QString& signFile, int value) const;
    void noteArea(const QString& engineLanguage);
    // The image folder's name, as the page refers to it.
    QString imageFolderName() const;
    // A date shown inside a report (reportDateFormat).
    QString shownDate(const QDate& date) const;
    // The day of a stored check time "yyyy-MM-dd hh:mm:ss"; a null date for
    // a time that does not read.
    static QDate dayOfCheck(const QString& nupTime);
    QString shownPeriod() const;

    // --- CSV helpers (ReportCsv.cpp) ---
    bool exportCsv(bool basicLayout);
    void writeRankHistoryCsv(QTextStream& out, const QList<EngineItem*>& rows) const;
    void writeBasicCsv(QTextStream& out, const QList<EngineItem*>& rows) const;
    // The result rows of the period: the profile's, or every profile's.
    QList<EngineItem*> loadRowsOfPeriod() const;
    bool isInRankRange(const EngineItem& item) const;

    // --- Shared helpers ---
    // Opens the report file; on failure warns with text (its %1 the path),
    // forgets the file name and returns false.
    bool openReportFile(QSaveFile& file, const QString& failureText);
    // Commits the report file; on failure the same warning and false.
    bool commitReportFile(QSaveFile& file, const QString& failureText);
    void warnInvalidFileName(const QString& failureText) const;
    QString csvFailureText() const;
    QString htmlFailureText() const;
    // The profile's address as stored, empty without a profile.
    QString profileUrl() const;
    // The store's time window of the period: its first day and the day after
    // its last, as "yyyy-MM-dd".
    QString periodFrom() const;
    QString periodTo() const;
    // The change against the rank a week or a month before the period, or
    // noneText when the store has none.
    enum class EarlierRank { WeekAgo, MonthAgo };
    QString earlierChangeText(const EngineItem& item, EarlierRank earlier, const QString& noneText) const;
    // Developer trace "%s:%d: %s" (file, line, operation).
    static void trace(int line, const char* operation);

    // --- Naming terms (ReportFileNames.cpp) ---
    // The profile address trimmed, without "http://" (any case) and one
    // trailing "/": the title of the basic CSV report.
    static QString addressWithoutHttp(const QString& url);
    // addressWithoutHttp with every "/" made "_": the site name of file names.
    static QString siteName(const QString& url);
    // A name part of a file name that came from the user: "/" would move the
    // file elsewhere and NUL would cut its name.
    static QString fileNamePart(const QString& text);
    // "start To end", or the start day alone, as "yyyy-MM-dd".
    QString fileNamePeriod() const;

    // Members in the order of the generator's settings table.
    int graphPageWidth = 0;
    int graphPageHeight = 0;
    bool isExportExtraInfo = false;
    bool insertAverageRankGraph = false;
    bool isExportAllProfiles = false;
    QString reportDateFormat;
    bool isInsertLogo = false;
    bool isInsertTop10 = false;
    bool isInsertTop30 = false;
    bool isInsertTop50 = false;
    bool isInsertChartForTop = false;
    QString quickGroupName;
    QString quickKeywordName;
    bool isHideColorBlockForBasic = false;
    bool isHideColorBlockForGraphic = false;
    bool isQuickPrint = false;
    int pageWidth = 0;
    int pageHeight = 0;
    QStringList exportKeywords;
    QString companyLogoName;
    QString poweredByName;
    QString companyEmail;
    QDate startDate;
    QDate endDate;
    int topRank = 0;
    int bottomRank = 0;
    QString reportFormat;
    QString reportExportDir;
    QString reportResDir;
    QString htmlText;
    QString htmlDocTypeFile;
    QString htmlStyleFile;
    QString htmlTitle;
    int rankDepth = 100;
    QStringList reportAreas;
    QImage graphImage;
    QString exportFileName;
    KeywordProject* profile = nullptr;
    Keyword* keyword = nullptr;
    int customizeDifValue = -1;

    // The HTML export running is the basic one: its details table shows
    // engine and area as text.
    bool m_isBasicHtml = false;
};
