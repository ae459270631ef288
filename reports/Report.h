#pragma once

#include "core/FileWriteFailure.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class ChartScene;
class EngineItem;
class HtmlImageFolder;
class Keyword;
class KeywordProject;
class PdfFile;
class QPageSize;
class QPainter;
class QPointF;
class QPrinter;
class SafeFileWriter;
class QTextStream;
class ReportRun;
class ResultHistoryRow;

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
// window) that names the cause (a folder missing or not writable, a full
// disk, a name refused, damage in the data file it read), returns false,
// writes no report file, keeps an earlier file of that name and leaves no
// file name behind; failure() and failedOnDamage() tell the cause
// afterwards. Damage the report was the first to meet gets no box of its
// own: the session's box tells of it. A caller that tells the user itself
// (the automatic export, one notice for all its reports) turns the boxes off
// with setWarnsOnFailure(false). Files are written whole or not at all
// (SafeFileWriter), a missing report folder is made first.
//
// GUI thread only. What an export loads from the store is freed when it is
// done; the profile and keyword handed in are borrowed, never freed.
//
// PDF reports are painted in small steps. The export calls run every step
// within the call; startPdfReport() runs them from the event loop instead,
// so that a window stays responsive and can offer a Cancel button:
//
//     auto* report = new Report(dialog);            // lives until finished
//     ...setters as above...
//     connect(report, &Report::progressChanged, progressDialog, ...);
//     connect(progressDialog, &QProgressDialog::canceled, report, &Report::cancel);
//     connect(report, &Report::pdfReportFinished, dialog, [=](bool written) { ... report->deleteLater(); });
//     report->startPdfReport(Report::PdfReport::Basic);
//
// The settings must not change while a report runs; the profile's address is
// read once when it starts. A report cancelled or failed leaves no file.
//
// The class spans several source files by concern: Report.cpp (state,
// setters, shared operations), ReportFileNames.cpp, ReportCsv.cpp,
// ReportHtml.cpp (page, title box, images), ReportHtmlTables.cpp (rank
// tables and top-rank sections), ReportPdfRun.cpp (running PDF reports),
// ReportPdfPage.cpp (page furniture and tables), ReportPdfIndex.cpp (the
// basic index page), ReportPdfBasic.cpp (basic and group reports),
// ReportPdfProfile.cpp, ReportPdfGraphic.cpp and ReportQuickPrint.cpp.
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
    // The chart the keyword's quick-print picture shows, and where in the
    // picture it stands: the page paints it there as drawing, sharp on
    // paper, instead of the picture's pixels. The scene is the caller's.
    void setQuickChart(ChartScene* scene, const QRect& placeInPicture);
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
    // first. Creates nothing: an export makes the folder when it writes.
    void setReportExportDir(const QString& dir);
    // Stores path as the export file name and makes the folder beside it,
    // named after the file without its extension, the export folder (created
    // when missing).
    void setExportFileName(const QString& path);
    void setHtmlTitle(const QString& title);

    // Whether a failed export tells the user in a box (the default).
    void setWarnsOnFailure(bool warns);

    // --- Reading back ---
    // Why the last export failed; no failure after one that succeeded.
    FileWriteFailure failure() const;
    // Whether the last export failed because a read of it met damage in the
    // data file: it would have shown a part of the history as all of it.
    // Its failure() is none then.
    bool failedOnDamage() const;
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
    // Written a keyword at a time: time grows with the lines, memory stays
    // that of one keyword's rows. On failure the warning, false, no file.
    // One line per stored result of the period in the rank range.
    bool exportProfileToCsv();
    // The same over every profile, in one file named "All profiles(...)"; the
    // object keeps covering all profiles in later CSV exports.
    bool exportAllProfilesToCsv();
    // Rank, change and (as the options and setIsExportExtraInfo ask) the week
    // and month changes and the keyword's extra information.
    bool doExportBasicCSV();
    bool doExportAllBasicCSV();
    // The same reports written from the event loop, a few keywords at a
    // time, with progressChanged() (keywords done of all) and cancel() as for
    // the PDF reports; pdfReportFinished() tells the end. The all-profiles
    // kinds make the object cover all profiles, as above. False, starting
    // nothing, when the file cannot be created (after the warning) or a
    // report of this object runs.
    enum class CsvReport { Profile, AllProfiles, Basic, AllProfilesBasic };
    bool startCsvReport(Report::CsvReport kind);

    // --- HTML reports (ReportHtml.cpp), UTF-8 with an image folder beside ---
    bool exportProfileToHtml();
    // The same page with the engine and area of the details table as text.
    bool doBasicHTMLReport();

    // --- PDF reports, painted at 72 units per inch (one unit is one point) ---
    // Each writes its file(s) into the export folder and returns whether
    // they were written. On failure the user was warned (the cause named, as
    // for every export), no file is left and the file name is empty. progressChanged()
    // is emitted on the way; cancel() from one of its slots stops the report.
    //
    // The rank sheet of the export keywords: the index page, then tables of
    // 20 keywords with one column per engine variant (kind "Basic").
    bool doBasicKeywordsExport();
    // One basic report per keyword group of the profile, each of that
    // group's keywords (kind "Basic-<group>"). A profile without groups gets
    // no file: false, without a box.
    bool doBasicGroupReport();
    // The A3 profile report: a title page (with the average rank chart when
    // asked for), then every result of the period, per engine variant.
    bool exportProfileToPdf();
    // One rank chart per export keyword, two to a page, after an index page
    // with the engine colours (kind "Graphic").
    bool doGraphicKeywordsExport();
    // One graphic report per keyword group (kind "Graphic-<group>"); no
    // groups: false, without a box.
    bool doGraphicGroupReport();

    // The same reports painted from the event loop, a few steps at a time.
    enum class PdfReport { Basic, BasicGroups, Profile, Graphic, GraphicGroups };
    // Starts the report; pdfReportFinished() tells its end. False, starting
    // nothing, while another PDF report of this object runs.
    bool startPdfReport(Report::PdfReport kind);
    bool isRunning() const;
    // Stops the PDF report being painted: it writes no file and ends as not
    // written. Nothing happens when none runs.
    void cancel();

    // --- Quick prints (ReportQuickPrint.cpp) ---
    // One page of the picture the main window left in the private temporary
    // folder (QuickPrintPicture), with the page furniture and a headline; the
    // picture is removed afterwards. Without a printer the page is written
    // as the quick-print file of the export folder; with one (set up through
    // a print dialog) it goes there: a PDF printer writes its output file,
    // which then is the file name read back, any other printer prints.
    // Profile and group: size is the picture's size.
    bool doQuickPrintForProfile(QSize size, QPrinter* printer = nullptr);
    bool doQuickPrintForGroup(QSize size, QPrinter* printer = nullptr);
    // The keyword's rank chart; the caller has set quick-print mode. A chart
    // whose read met damage in the data file is not printed: false, after
    // the warning.
    bool doQuickPrintForKeyword(const QString& keywordName, QPrinter* printer = nullptr);

signals:
    // While a PDF report is painted: done of total (total 0 while unknown).
    void progressChanged(int done, int total);
    // A report started with startPdfReport() or startCsvReport() is over.
    void pdfReportFinished(bool written);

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
    // Writes the images the page refers to into reportResDir (made when
    // missing), noting in images what it adds; the first that cannot be
    // written ends it with its failure.
    FileWriteFailure copyResToDir(HtmlImageFolder& images);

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
    struct CsvExport;
    bool exportCsv(bool basicLayout);
    // Opens the file, writes the head and queues the keywords' steps.
    bool beginCsvRun(bool basicLayout);
    // One keyword's lines, or at the end the file put in place.
    void writeCsvKeyword(const std::shared_ptr<CsvExport>& csv);
    // Gives the report up with a warning of text.
    void failCsvRun(CsvExport& csv, const QString& text);
    void writeRankHistoryCsvHead(CsvExport& csv) const;
    void writeRankHistoryCsvLine(CsvExport& csv, const ResultHistoryRow& row) const;
    // Hands the gathered rank-history lines to the file.
    static void flushCsvLines(CsvExport& csv);
    void writeBasicCsvHead(CsvExport& csv) const;
    void writeBasicCsvLine(CsvExport& csv, const EngineItem& row) const;
    bool isInRankRange(int rank) const;
    // Rows the store hands over grouped by keyword: each keyword's rows put
    // oldest first, whatever order the store's index gave them.
    static void sortKeywordRunsByTime(QList<EngineItem*>& rows);

    // --- Shared helpers ---
    // Opens the report file; on failure warns (a name refused with text, its
    // %1 the path), forgets the file name and returns false.
    bool openReportFile(SafeFileWriter& file, const QString& failureText);
    // Commits the report file; on failure the same warning and false.
    bool commitReportFile(SafeFileWriter& file, const QString& failureText);
    // Remembers the failure, warns about it and forgets the file name.
    void reportFailure(const FileWriteFailure& failure, const QString& failureText);
    // Forgets the failure of an earlier export, as an export begins.
    void forgetFailure();
    // The export failed on damage in the data file: remembers it
    // (failedOnDamage()), forgets the file name and, when toldHere, warns
    // that the report was not written, naming the damage. Not told here is
    // damage the session's box tells of: the report was the first to meet it.
    void failOnDamage(bool toldHere);
    void warnAboutFailure(const FileWriteFailure& failure, const QString& failureText) const;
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

    // --- Running PDF reports (ReportPdfRun.cpp) ---
    // A part of the progress bar: the units base to base + span of total.
    struct ProgressSlice
    {
        qint64 base = 0;
        qint64 span = 0;
        qint64 total = 0;
    };
    bool runPdfReport(PdfReport kind);
    bool beginRun(PdfReport kind);
    // Runs every step of the run begun, within the call.
    bool runToEnd();
    void runStepSlice();
    bool endRun();
    void emitProgress();
    void setProgress(const ProgressSlice& slice, qint64 done, qint64 of);
    // A new file of the run, painting on its first page; on failure the
    // warning, the run fails and the result is null.
    PdfFile* openPdfFile(const QString& path, const QPageSize& paper);
    // The last step of a report: writes the run's files.
    void queueCommit();
    // The keyword groups of the profile in stored order. None: the run fails
    // without a box, as nothing is there to write.
    QStringList groupsOfProfile();
    // Queues one report of kind per keyword group, each of its group's keywords.
    void queueGroupReports(PdfReport kind);

    // --- Page furniture and tables (ReportPdfPage.cpp) ---
    void drawTopBottomLines(QPainter& painter);
    void drawLogoAndName(QPainter& painter);
    void drawIndexPage(QPainter& painter);
    void drawTable(QPainter& painter, const QPointF& topLeft, const QStringList& headers, const QList<int>& widths,
                   int width, int rowHeight, int rows);
    // A new page with the rules, the logo and the company block.
    void startFurnishedPage(PdfFile& file);
    // The page the furniture is laid out on: the paper, or at least the
    // quick print's least page.
    QSize furnitureSize() const;
    // The part of the page between the two rules and as wide as they are:
    // what a page shows besides its furniture stays inside it.
    QRectF printableArea() const;
    // The page header's company name at the right, and the logo at the left
    // giving way to it; the logo's box is empty without a logo or room.
    QRectF companyNameBox(const QPainter& painter) const;
    QRectF logoBox(const QPainter& painter) const;
    // The logo of the page header, read once per report; null when it is
    // missing or unreadable. Its device-independent size is its place on the
    // page in points, its pixels up to print resolution.
    QImage loadLogo() const;
    // A font of the painter's family.
    static QFont pageFont(const QPainter& painter, int pointSize, bool bold);

    // --- Basic reports (ReportPdfIndex.cpp, ReportPdfBasic.cpp) ---
    struct BasicTable;
    void drawBasicIndexPage(PdfFile& file);
    // The overview's rows from first on, as many as fit above the footer
    // rule below top; returns the first row left over.
    qsizetype drawBasicOverviewRows(QPainter& painter, const QStringList& keys, qsizetype first, qreal top);
    void queueBasicReport(const QString& kind, const ProgressSlice& progress);
    void queueBasicKeywordsDetails(PdfFile* file, const ProgressSlice& progress);
    void queueBasicKeywordsAddMoreData(PdfFile* file, const ProgressSlice& progress);
    void drawBasicKeywordRow(BasicTable& table, const QString& keywordName, const QDate& start, const QDate& end,
                             qreal top);
    void drawBasicCell(QPainter& painter, const EngineItem& item, qreal x, qreal y, int columnWidth) const;
    struct BasicCellLayout;
    int changeForCell(const EngineItem& item) const;
    // The names of the profile's keywords that get a row, in store order.
    QStringList basicKeywordNames() const;
    QSizeF addMoreDataPaper() const;

    // --- Profile report (ReportPdfProfile.cpp) ---
    struct ProfileSections;
    void queueProfileReport();
    void queueProfileSection(const std::shared_ptr<ProfileSections>& sections, int section);
    void drawProfileRows(const std::shared_ptr<ProfileSections>& sections, int section, qsizetype from);
    void startProfileSectionPage(ProfileSections& sections, const QString& title);
    void drawKeywordsTable(QPainter& painter);
    void drawChangeColumns(QPainter& painter, const EngineItem& item, qreal y) const;

    // --- Graphic reports (ReportPdfGraphic.cpp) ---
    struct GraphicCharts;
    void queueGraphicReport(const QString& kind, const ProgressSlice& progress);
    void drawGraphicKeywordsIndexPage(PdfFile& file);
    void drawGraphicLegend(PdfFile& file);
    void queueGraphicKeywordsChart(PdfFile* file, const ProgressSlice& progress);
    void drawGraphicKeywordChart(GraphicCharts& charts, const QString& keywordName);

    // --- Quick prints (ReportQuickPrint.cpp) ---
    // Paints a one-page quick print on paper (points) into the report file
    // or onto the caller's printer.
    bool paintQuickPrint(const QSizeF& paper, QPrinter* printer, const std::function<void(QPainter&)>& paint);
    bool doQuickPrint(QPrinter* printer);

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
    QPointer<ChartScene> m_quickChart;
    QRect m_quickChartPlace;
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
    QString exportFileName;
    KeywordProject* profile = nullptr;
    Keyword* keyword = nullptr;
    int customizeDifValue = -1;

    // Why the last export failed, and whether that is told in a box.
    FileWriteFailure m_failure;
    bool m_failedOnDamage = false;
    bool m_warnsOnFailure = true;

    // The HTML export running is the basic one: its details table shows
    // engine and area as text.
    bool m_isBasicHtml = false;

    // The PDF report being painted, with its steps and files.
    std::unique_ptr<ReportRun> m_run;
    // The profile's address while a PDF report runs.
    QString m_runUrl;
    // The page header's logo of the report running.
    QImage m_logo;
    // The profile's average rank chart of the profile report's title page,
    // from its making to the title page's painting.
    std::unique_ptr<ChartScene> m_averageChart;
    // Paints a report started with startPdfReport() from the event loop.
    QTimer m_stepTimer;
    // The progress last emitted.
    int m_shownDone = -1;
    int m_shownTotal = -1;
};
