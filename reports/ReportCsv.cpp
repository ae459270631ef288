// CSV reports of the stored rank history: the rank-history layout (one line
// per result with date, profile, keyword, engine, area, rank and address) and
// the basic layout (title line, rank and changes). Both are UTF-16 with a
// byte-order mark, "," after every field and "\n" line ends.
#include "reports/Report.h"

#include "core/model/EngineItem.h"
#include "core/options/ProgramOptions.h"
#include "core/store/OwnedObjects.h"
#include "core/store/SqlDb.h"
#include "reports/CsvLine.h"

#include <QSaveFile>
#include <QTextStream>

#include <algorithm>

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

QList<EngineItem*> Report::loadRowsOfPeriod() const
{
    SqlDb* store = SqlDb::instance();
    QList<EngineItem*> rows = isExportAllProfiles ? store->enginesInDateRange(periodFrom(), periodTo())
                                                  : store->enginesInDateRange(profileUrl(), periodFrom(), periodTo());
    // Oldest first within a keyword, as in the HTML report.
    sortKeywordRunsByTime(rows);
    return rows;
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

bool Report::isInRankRange(const EngineItem& item) const
{
    return topRank <= item.nupRank && item.nupRank <= bottomRank;
}

bool Report::exportCsv(bool basicLayout)
{
    exportFileName = getReportFileName(QStringLiteral("CSV"), QString());
    QSaveFile file(exportFileName);
    if (!openReportFile(file, csvFailureText()))
        return false;
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf16);
    out.setGenerateByteOrderMark(true);

    if (basicLayout && !isExportAllProfiles)
        trace(__LINE__, "doExportBasicCSV");
    const OwnedObjects<EngineItem> rows(loadRowsOfPeriod());
    if (basicLayout)
        writeBasicCsv(out, rows.list());
    else
        writeRankHistoryCsv(out, rows.list());
    out.flush();
    return commitReportFile(file, csvFailureText());
}

void Report::writeRankHistoryCsv(QTextStream& out, const QList<EngineItem*>& rows) const
{
    out << CsvLine({tr("Update Date"), tr("Profile"), tr("Keyword"), tr("Search Engine"), tr("Area"), tr("Rank"),
                    tr("URL")})
               .text();
    for (const EngineItem* row : rows) {
        if (!isInRankRange(*row))
            continue;
        out << (CsvLine() << shownDate(dayOfCheck(row->nupTime)) << row->proUrl << row->keywordId << row->engineName
                          << row->language << row->nupRank << row->nupUrl)
                   .text();
    }
}

void Report::writeBasicCsv(QTextStream& out, const QList<EngineItem*>& rows) const
{
    const bool withWeekAndMonth = ProgramOptions::instance()->getIsAddWeekMonthColumnForAutoReport();
    const QString titleName = isExportAllProfiles ? QStringLiteral("All profiles") : addressWithoutHttp(profileUrl());
    out << (CsvLine() << tr("%1(%2)").arg(titleName, periodFrom()) << QString()).text();

    CsvLine header({tr("Keyword"), tr("Search Engine"), tr("Area"), tr("Rank"), tr("Change")});
    if (withWeekAndMonth)
        header << tr("Week Change") << tr("Month Change");
    if (isExportExtraInfo) {
        trace(__LINE__, "doExportBasicCSV");
        header << tr("Extra Info");
    }
    out << (header << tr("URL")).text();

    SqlDb* store = SqlDb::instance();
    const QString none = QStringLiteral("N");
    for (const EngineItem* row : rows) {
        if (!isInRankRange(*row))
            continue;
        CsvLine line;
        line << row->keywordId << row->engineName << row->language << row->nupRank;
        // A first check has nothing to compare with: no value, as the week
        // and month columns write it.
        if (row->previousChecked())
            line << calculateChangeValue(row->nupRank, row->lupRank);
        else
            line << none;
        if (withWeekAndMonth) {
            line << earlierChangeText(*row, EarlierRank::WeekAgo, none)
                 << earlierChangeText(*row, EarlierRank::MonthAgo, none);
        }
        if (isExportExtraInfo)
            line << store->extraInfoOfKeyword(row->proUrl, row->keywordId);
        out << (line << row->nupUrl).text();
    }
}
