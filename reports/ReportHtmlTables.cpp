// The rank tables of the HTML report: the top-rank sections (ranks 1 to 10,
// 11 to 30, 31 to 50) and the details table of the report's rank range. One
// row per stored result of the period; the keyword is named on its first row
// and the row colour alternates from keyword to keyword.
#include "reports/Report.h"

#include "core/catalog/EngineImages.h"
#include "core/catalog/EngineLabels.h"
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/store/OwnedObjects.h"
#include "core/store/SqlDb.h"
#include "reports/ReportBusyCursor.h"
#include "reports/ReportHtmlText.h"

namespace {

const QString kOddRow = QStringLiteral("normal odd");
const QString kEvenRow = QStringLiteral("normal even");

// A failed check (-1) shows as 0.
int shownRank(int rank)
{
    return rank == -1 ? 0 : rank;
}

} // namespace

void Report::insertTop10()
{
    insertTopBase(1, 10);
}

void Report::insertTop30()
{
    insertTopBase(11, 30);
}

void Report::insertTop50()
{
    insertTopBase(31, 50);
}

void Report::insertTopBase(int from, int to)
{
    // The band replaces the report's rank range; engines and areas are
    // always pictures here, also in the basic report.
    appendRankTable(tr("<h2>Keywords rank details in %1 - %2:</h2>").arg(QString::number(from), QString::number(to)),
                    from, to, true);
}

void Report::insertHtmlKeywordsCurrentDetails()
{
    const ReportBusyCursor busy;
    appendRankTable(tr("<h2>Keywords rank details</h2>"), topRank, bottomRank, !m_isBasicHtml);
}

void Report::appendRankTable(const QString& heading, int from, int to, bool imageCells)
{
    appendRankTableHead(heading);
    appendRankRows(from, to, imageCells);
    htmlText += QStringLiteral("</tbody> </table> </div>");
}

void Report::appendRankTableHead(const QString& heading)
{
    htmlText += heading;
    htmlText += QStringLiteral("<div id='rankdetails'>");
    const QString weekAndMonthHeader =
        ProgramOptions::instance()->getIsAddWeekMonthColumnForAutoReport()
            ? tr("<td nowrap=\"nowrap\">Week Change</td> <td nowrap=\"nowrap\">Month Change</td>")
            : QString();
    htmlText += tr("<table id=\"currenttable\"> <thead> <tr> <td nowrap=\"nowrap\">Update Date</td> <td "
                   "nowrap=\"nowrap\">Keyword</td> <td nowrap=\"nowrap\">Search Engine</td> <td "
                   "nowrap=\"nowrap\">Area</td> <td nowrap=\"nowrap\">Current Rank</td> <td "
                   "nowrap=\"nowrap\">Previous Rank</td> <td nowrap=\"nowrap\">Change</td> %1 <td "
                   "nowrap=\"nowrap\">URL</td> </tr> </thead>")
                    .arg(weekAndMonthHeader);
    htmlText += QStringLiteral("<tbody>");
}

void Report::appendRankRows(int from, int to, bool imageCells)
{
    SqlDb* store = SqlDb::instance();
    bool oddRow = true;
    const QList<Keyword*> keywords = profile ? profile->keywords() : QList<Keyword*>();
    for (const Keyword* reportKeyword : keywords) {
        const OwnedObjects<EngineItem> results(
            store->enginesInDateRange(reportKeyword->projectUrl(), reportKeyword->name(), periodFrom(), periodTo()));
        bool firstRow = true;
        for (const EngineItem* item : results) {
            if (item->nupRank < from || item->nupRank > to)
                continue;
            htmlText +=
                rankRow(*item, oddRow ? kOddRow : kEvenRow, firstRow ? reportKeyword->name() : QString(), imageCells);
            noteArea(item->language);
            firstRow = false;
        }
        // A keyword without a listed row keeps the colour for the next one.
        if (!firstRow)
            oddRow = !oddRow;
    }
}

QString Report::rankRow(const EngineItem& item, const QString& rowClass, const QString& keywordText,
                        bool imageCells) const
{
    const QString cell = tr("<td>%1</td>");
    QString row = QStringLiteral("<tr class=\"%1\">").arg(rowClass);
    row += cell.arg(ReportHtmlText::escaped(shownDate(dayOfCheck(item.nupTime))));
    row += cell.arg(ReportHtmlText::escaped(keywordText));
    row += engineCell(item, imageCells);
    row += areaCell(item, imageCells);
    row += cell.arg(QString::number(shownRank(item.nupRank)));
    // A first check has no previous rank: that 0 is no "not found".
    row += cell.arg(item.previousChecked() ? QString::number(shownRank(item.lupRank)) : QStringLiteral("-"));
    row += changeCell(item);
    if (ProgramOptions::instance()->getIsAddWeekMonthColumnForAutoReport()) {
        row += cell.arg(earlierChangeText(item, EarlierRank::WeekAgo, QString()));
        row += cell.arg(earlierChangeText(item, EarlierRank::MonthAgo, QString()));
    }
    if (ReportHtmlText::isWebAddress(item.nupUrl))
        row += tr("<td><a href=\"%1\">%1</a></td>").arg(ReportHtmlText::escaped(item.nupUrl));
    else
        row += cell.arg(ReportHtmlText::escaped(item.nupUrl));
    row += QStringLiteral("</tr>");
    return row;
}

QString Report::engineCell(const EngineItem& item, bool imageCells) const
{
    if (!imageCells) {
        const QString key = item.engineName + QLatin1Char('_') + item.language;
        return tr("<td>%1</td>").arg(ReportHtmlText::escaped(simpleTextForEngine(key)));
    }
    // ":/engines/google.png" names the file beside the page "google.png".
    const QString icon = iconLocationInRes(item.engineName).section(QLatin1Char('/'), 2);
    return tr("<td><img src=\"%1\"/></td>").arg(ReportHtmlText::imageSource(imageFolderName(), icon));
}

QString Report::areaCell(const EngineItem& item, bool imageCells) const
{
    // "United Kingdom_English": the area, then the language.
    const QString area = item.language.section(QLatin1Char('_'), 0, 0);
    const QString language = item.language.section(QLatin1Char('_'), 1);
    if (!imageCells)
        return tr("<td>%1</td>").arg(ReportHtmlText::escaped(language.section(QLatin1Char('_'), 0, 0)));
    const QString flag = iconLocationForArea(area).section(QLatin1Char('/'), 1);
    return tr("<td><img src=\"%1\"/>%2</td>")
        .arg(ReportHtmlText::imageSource(imageFolderName(), flag), ReportHtmlText::escaped(language));
}

QString Report::changeCell(const EngineItem& item) const
{
    if (!item.previousChecked())
        return tr("<td>%1</td>").arg(QStringLiteral("-"));
    const int current = shownRank(item.nupRank);
    const int previous = shownRank(item.lupRank);
    const int difference = current - previous;
    if (difference == 0)
        return tr("<td>%1</td>").arg(QStringLiteral("0"));
    if (difference > 0) {
        // Worse, unless the previous check found nothing (0) or failed (-1,
        // shown as 0): then the rank is newly found.
        return item.lupRank > 0 ? signCell(QStringLiteral("minus.png"), difference)
                                : signCell(QStringLiteral("plus.png"), difference);
    }
    if (current > 0)
        return signCell(QStringLiteral("plus.png"), -difference);
    // Dropped out of the results.
    return signCell(QStringLiteral("minus.png"), rankDepth - previous);
}

QString Report::signCell(const QString& signFile, int value) const
{
    return tr("<td><img src=\"%1\"/>%2</td>")
        .arg(ReportHtmlText::imageSource(imageFolderName(), signFile), QString::number(value));
}

void Report::noteArea(const QString& engineLanguage)
{
    const QString area = engineLanguage.section(QLatin1Char('_'), 0, 0);
    if (!reportAreas.contains(area))
        reportAreas.append(area);
}
