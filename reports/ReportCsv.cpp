// CSV reports of the stored rank history: the rank-history layout (one line
// per result with date, profile, keyword, engine, area, rank and address) and
// the basic layout (title line, rank and changes). Both are UTF-16 with a
// byte-order mark, "," after every field and "\n" line ends.
//
// A report of every profile over a year holds millions of lines, so the rows
// are read and written one keyword at a time, one step of the report run per
// keyword: time grows with the lines written, memory stays that of one
// keyword, and a report started with startCsvReport() shows its progress and
// can be stopped between two keywords.
#include "reports/Report.h"

#include "core/SafeFileWriter.h"
#include "core/model/EngineItem.h"
#include "core/options/ProgramOptions.h"
#include "core/store/ResultHistoryRow.h"
#include "core/store/SqlDb.h"
#include "gui/ModalSeam.h"
#include "reports/CsvLine.h"
#include "reports/ReportLog.h"
#include "reports/ReportRun.h"

#include <QHash>
#include <QTextStream>

#include <algorithm>

namespace {

// Characters of rank-history lines gathered before they go to the file.
constexpr qsizetype kCsvLinesKept = 64 * 1024;
// Shown days kept for later lines: some years of days.
constexpr qsizetype kShownDaysKept = 4096;

} // namespace

// The file and the keywords of a CSV report being written.
struct Report::CsvExport
{
    explicit CsvExport(const QString& path) : file(path) {}

    SafeFileWriter file;
    QTextStream out;
    bool basicLayout = false;
    // (profile address, keyword text) in the order of the report.
    QList<QPair<QString, QString>> keywords;
    qsizetype next = 0;
    // Basic layout: the week and month change columns.
    bool withWeekAndMonth = false;
    // The extra information of the keyword being written, read once for
    // all its rows.
    QString extraInfo;
    // Rank-history layout: lines not yet handed to the file, one text used
    // again and again; the profile and keyword fields of the keyword being
    // written, made once for all its rows; the day of the last line and how
    // it is shown.
    QString lines;
    QString keywordFields;
    QDate shownDay;
    QString shownDayText;
    // How the days met so far are shown, by Julian day.
    QHash<qint64, QString> shownDays;
    // Basic layout: the row being written, one item for every row.
    EngineItem row;
};

bool Report::exportProfileToCsv()
{
    return exportCsv(false);
}

bool Report::exportAllProfilesToCsv()
{
    trace(__LINE__, "exportAllProfilesToCsv");
    isExportAllProfiles = true;
    return exportProfileToCsv();
}

bool Report::doExportBasicCSV()
{
    return exportCsv(true);
}

bool Report::doExportAllBasicCSV()
{
    isExportAllProfiles = true;
    return doExportBasicCSV();
}

bool Report::startCsvReport(CsvReport kind)
{
    if (kind == CsvReport::AllProfiles || kind == CsvReport::AllProfilesBasic)
        isExportAllProfiles = true;
    if (!beginCsvRun(kind == CsvReport::Basic || kind == CsvReport::AllProfilesBasic))
        return false;
    m_stepTimer.start();
    return true;
}

bool Report::exportCsv(bool basicLayout)
{
    if (!beginCsvRun(basicLayout))
        return false;
    return runToEnd();
}

void Report::sortKeywordRunsByTime(QList<EngineItem*>& rows)
{
    auto runStart = rows.begin();
    while (runStart != rows.end()) {
        const auto runEnd = std::find_if(runStart, rows.end(), [runStart](const EngineItem* row) {
            return row->keywordId != (*runStart)->keywordId || row->proUrl != (*runStart)->proUrl;
        });
        std::stable_sort(runStart, runEnd,
                         [](const EngineItem* a, const EngineItem* b) { return a->nupTime < b->nupTime; });
        runStart = runEnd;
    }
}

bool Report::isInRankRange(int rank) const
{
    return topRank <= rank && rank <= bottomRank;
}

bool Report::beginCsvRun(bool basicLayout)
{
    if (m_run) {
        qCWarning(lcReport) << "a report is running already; the CSV report is not started";
        return false;
    }
    exportFileName = getReportFileName(QStringLiteral("CSV"), QString());
    auto csv = std::make_shared<CsvExport>(exportFileName);
    if (!openReportFile(csv->file, csvFailureText()))
        return false;
    m_run = std::make_unique<ReportRun>();
    m_shownDone = -1;
    m_shownTotal = -1;
    csv->out.setDevice(csv->file.device());
    csv->out.setEncoding(QStringConverter::Utf16);
    csv->out.setGenerateByteOrderMark(true);
    csv->basicLayout = basicLayout;
    if (basicLayout && !isExportAllProfiles)
        trace(__LINE__, "doExportBasicCSV");
    SqlDb* store = SqlDb::instance();
    csv->keywords = isExportAllProfiles ? store->keywordKeysInOrder() : store->keywordKeysInOrder(profileUrl());
    if (basicLayout)
        writeBasicCsvHead(*csv);
    else
        writeRankHistoryCsvHead(*csv);
    m_run->setProgress(0, csv->keywords.size());
    m_run->then([this, csv] { writeCsvKeyword(csv); });
    return true;
}

void Report::writeCsvKeyword(const std::shared_ptr<CsvExport>& csv)
{
    if (csv->next >= csv->keywords.size()) {
        csv->out.flush();
        // The run fails after this step when a read of it met damage.
        if (m_run->metDamage())
            return;
        if (!commitReportFile(csv->file, csvFailureText()))
            m_run->fail();
        return;
    }
    const auto& [url, keyword] = csv->keywords.at(csv->next++);
    if (csv->basicLayout) {
        if (isExportExtraInfo)
            csv->extraInfo = SqlDb::instance()->extraInfoOfKeyword(url, keyword);
        csv->row.proUrl = url;
        csv->row.keywordId = keyword;
    } else {
        csv->keywordFields = (CsvLine() << url << keyword).text();
        csv->keywordFields.chop(1);
    }
    const bool read = SqlDb::instance()->visitEnginesOfKeyword(
        url, keyword, periodFrom(), periodTo(), [this, &csv](const ResultHistoryRow& row) {
            if (!isInRankRange(row.number(ResultHistoryRow::NupRank)))
                return;
            if (csv->basicLayout) {
                row.fill(csv->row);
                writeBasicCsvLine(*csv, csv->row);
            } else {
                writeRankHistoryCsvLine(*csv, row);
            }
        });
    flushCsvLines(*csv);
    if (!read) {
        failCsvRun(*csv, tr("The results of the keyword <b>%1</b> could not be read from the data file.")
                             .arg(keyword.toHtmlEscaped()));
        return;
    }
    // A disk that is full now stays full: the report stops at the first
    // failed write, not after writing every other keyword into nothing.
    if (csv->out.status() != QTextStream::Ok || csv->file.hasFailed()) {
        csv->out.flush();
        if (!commitReportFile(csv->file, csvFailureText()))
            m_run->fail();
        return;
    }
    m_run->setProgress(csv->next, csv->keywords.size());
    m_run->then([this, csv] { writeCsvKeyword(csv); });
}

void Report::failCsvRun(CsvExport& csv, const QString& text)
{
    qCWarning(lcReport).noquote() << "CSV report given up:" << text;
    csv.file.cancel();
    m_failure = FileWriteFailure();
    // Damage met on the way is told as the run ends, as in every report.
    if (m_warnsOnFailure && !m_run->metDamage())
        ModalSeam::warning(nullptr, tr("Report Not Written"), text, QMessageBox::Ok);
    exportFileName.clear();
    m_run->fail();
}

void Report::writeRankHistoryCsvHead(CsvExport& csv) const
{
    csv.out << CsvLine({tr("Update Date"), tr("Profile"), tr("Keyword"), tr("Search Engine"), tr("Area"), tr("Rank"),
                        tr("URL")})
                   .text();
}

void Report::writeRankHistoryCsvLine(CsvExport& csv, const ResultHistoryRow& row) const
{
    // The fields of CsvLine() << shownDate(dayOfCheck(nupTime)) << profile
    // << keyword << engine << area << rank << address, appended to the
    // keyword's lines: a year of every profile is millions of lines, and a
    // text per value cost more than reading the rows.
    const QDate day = row.dayOf(ResultHistoryRow::NupTime);
    if (day != csv.shownDay) {
        // Every keyword goes through the days of the period again.
        if (csv.shownDays.size() >= kShownDaysKept)
            csv.shownDays.clear();
        auto shown = csv.shownDays.find(day.toJulianDay());
        if (shown == csv.shownDays.end())
            shown = csv.shownDays.insert(day.toJulianDay(), shownDate(day));
        csv.shownDay = day;
        csv.shownDayText = *shown;
    }
    QString& lines = csv.lines;
    qsizetype start = lines.size();
    lines += csv.shownDayText;
    CsvLine::endField(lines, start);
    lines += csv.keywordFields;
    for (const ResultHistoryRow::Column column : {ResultHistoryRow::EngineName, ResultHistoryRow::Language}) {
        start = lines.size();
        row.appendText(column, lines);
        CsvLine::endField(lines, start);
    }
    CsvLine::appendNumber(lines, row.number(ResultHistoryRow::NupRank));
    start = lines.size();
    row.appendText(ResultHistoryRow::NupUrl, lines);
    CsvLine::endField(lines, start);
    lines += QLatin1Char('\n');
    if (lines.size() >= kCsvLinesKept)
        flushCsvLines(csv);
}

void Report::flushCsvLines(CsvExport& csv)
{
    if (csv.lines.isEmpty())
        return;
    // The lines are the file's UTF-16 (in the byte order of the stream's
    // mark) already: they go to the file as they are, after what the stream
    // holds (the mark and the head), without the stream's copies of
    // millions of lines.
    csv.out.flush();
    csv.file.device()->write(reinterpret_cast<const char*>(csv.lines.constData()),
                             csv.lines.size() * qsizetype(sizeof(QChar)));
    // Emptied with its room kept for the next lines.
    csv.lines.resize(0);
}

void Report::writeBasicCsvHead(CsvExport& csv) const
{
    csv.withWeekAndMonth = ProgramOptions::instance()->getIsAddWeekMonthColumnForAutoReport();
    const QString titleName = isExportAllProfiles ? QStringLiteral("All profiles") : addressWithoutHttp(profileUrl());
    csv.out << (CsvLine() << tr("%1(%2)").arg(titleName, periodFrom()) << QString()).text();

    CsvLine header({tr("Keyword"), tr("Search Engine"), tr("Area"), tr("Rank"), tr("Change")});
    if (csv.withWeekAndMonth)
        header << tr("Week Change") << tr("Month Change");
    if (isExportExtraInfo) {
        trace(__LINE__, "doExportBasicCSV");
        header << tr("Extra Info");
    }
    csv.out << (header << tr("URL")).text();
}

void Report::writeBasicCsvLine(CsvExport& csv, const EngineItem& row) const
{
    const QString none = QStringLiteral("N");
    CsvLine line;
    line << row.keywordId << row.engineName << row.language << row.nupRank;
    // A first check has nothing to compare with: no value, as the week and
    // month columns write it.
    if (row.previousChecked())
        line << calculateChangeValue(row.nupRank, row.lupRank);
    else
        line << none;
    if (csv.withWeekAndMonth) {
        line << earlierChangeText(row, EarlierRank::WeekAgo, none)
             << earlierChangeText(row, EarlierRank::MonthAgo, none);
    }
    if (isExportExtraInfo)
        line << csv.extraInfo;
    csv.out << (line << row.nupUrl).text();
}
