// The profile PDF report: an A3 document with a title page (and the profile's
// average rank chart when asked for), then, for each engine variant of the
// profile, a section of pages listing every stored result of the period row
// by row: keyword, date, rank, optionally the week and month changes, and the
// address found.
#include "reports/Report.h"

#include "core/catalog/EngineLabels.h"
#include "core/model/EngineItem.h"
#include "core/options/ProgramOptions.h"
#include "core/store/OwnedObjects.h"
#include "core/store/SqlDb.h"
#include "reports/PageText.h"
#include "reports/PdfFile.h"
#include "reports/ReportChart.h"
#include "reports/ReportRun.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QTextOption>

#include <algorithm>

namespace {

// The ruled grid of a section page, in points.
constexpr struct
{
    qreal left = 70;
    qreal right = 723;
    qreal top = 148;
    qreal bottom = 988;
    int rowHeight = 28;
    int rows = 30;
    // The header band starts a point left of the grid.
    QRectF headerBand{69, 127, 655, 21};
    qreal headerHeight = 20;
    qreal penWidth = 0.1;
    // Row r of a page (from 1) has its top at rowOrigin + rowHeight * r.
    qreal rowOrigin = 120;
    // The address cell leaves this much at the right of the page.
    int addressRightInset = 70;
    // A keyword keeps this far from its cell's sides.
    qreal textInset = 2;
} kGrid;

// The grid's columns before the address; the week and month change columns
// only with their option.
constexpr struct
{
    const char* header;
    qreal left;
    qreal width;
    bool changeColumn;
} kColumns[] = {
    {"Keyword", 70, 130, false}, {"Date", 200, 70, false}, {"Rank", 270, 35, false},
    {"WC", 305, 35, true},       {"MC", 340, 35, true},
};

constexpr qreal kAddressLeft = 305;
constexpr qreal kAddressLeftWithChanges = 375;

const QPointF kSectionTitle(102, 70);
constexpr int kSectionTitlePoints = 15;
// The title keeps this far from the page header's logo and company name.
constexpr qreal kSectionTitleGap = 10;
// The top of the title's line under the header rule (at 100).
constexpr qreal kSectionTitleUnderRule = 104;

const QColor kUpColor(0, 255, 0);
const QColor kDownColor(255, 0, 0);

} // namespace

// The sections of the profile report and where the next row goes; the row
// counter and the flags carry on from one section to the next.
struct Report::ProfileSections
{
    PdfFile* file = nullptr;
    QStringList engineKeys;
    bool withChanges = false;
    int row = 1;
    bool isFirstRow = true;
    bool isSectionEnd = false;
    // The section being drawn.
    OwnedObjects<EngineItem> rows;
    QString lastKeyword;
    qsizetype rowsDone = 0;
};

void Report::queueProfileReport()
{
    if (insertAverageRankGraph) {
        m_run->then([this] {
            m_averageChart = ReportChart::makeScene(startDate.daysTo(endDate), ChartScene::SixMonths);
            m_averageChart->generateProfileAverageData(m_runUrl.trimmed(), startDate, endDate, topRank, bottomRank);
        });
    }
    m_run->then([this] {
        exportFileName = getReportFileName(QStringLiteral("PDF"), QString());
        PdfFile* file = openPdfFile(exportFileName, QPageSize(QPageSize::A3));
        if (!file)
            return;
        drawTopBottomLines(file->painter());
        drawLogoAndName(file->painter());
        drawIndexPage(file->painter());
        m_averageChart.reset();
        auto sections = std::make_shared<ProfileSections>();
        sections->file = file;
        sections->engineKeys = SqlDb::instance()->fullEngineListByProject(m_runUrl);
        sections->withChanges = ProgramOptions::instance()->getIsAddWeekMonthColumnForAutoReport();
        setProgress({0, 1000, 1000 * (sections->engineKeys.size() + 1)}, 1, 1);
        for (int section = 0; section < sections->engineKeys.size(); ++section)
            queueProfileSection(sections, section);
        m_run->then([file] { file->endPainting(); });
    });
}

void Report::queueProfileSection(const std::shared_ptr<ProfileSections>& sections, int section)
{
    m_run->then([this, sections, section] {
        const QString key = sections->engineKeys.at(section);
        QList<EngineItem*> rows =
            SqlDb::instance()->enginesInProfileBySearchEngine(m_runUrl, periodFrom(), periodTo(), key);
        sortKeywordRunsByTime(rows);
        sections->rows.reset(rows);
        sections->lastKeyword.clear();
        sections->rowsDone = 0;
        drawProfileRows(sections, section, 0);
    });
}

void Report::drawProfileRows(const std::shared_ptr<ProfileSections>& sections, int section, qsizetype from)
{
    // One page of rows per step: a section of a year holds many thousands.
    const qsizetype count = sections->rows.size();
    const qsizetype to = std::min(count, from + kGrid.rows);
    const QString title = simpleTextForEngine(sections->engineKeys.at(section));
    PdfFile& file = *sections->file;
    QPainter& painter = file.painter();
    for (qsizetype i = from; i < to; ++i) {
        const EngineItem& item = *sections->rows.at(i);
        if (sections->isFirstRow) {
            startProfileSectionPage(*sections, title);
            sections->isFirstRow = false;
        } else if (sections->row > kGrid.rows || sections->isSectionEnd) {
            startProfileSectionPage(*sections, title);
            sections->row = 1;
        }
        const qreal y = kGrid.rowOrigin + kGrid.rowHeight * sections->row;
        ++sections->rowsDone;
        QTextOption option(Qt::AlignCenter);
        option.setWrapMode(QTextOption::WordWrap);
        // The keyword and the address stay inside their cells: a long one
        // takes the lines the row has and ends in "…".
        if (item.keywordId != sections->lastKeyword) {
            sections->lastKeyword = item.keywordId;
            const QRectF cell(kColumns[0].left, y, kColumns[0].width, kGrid.rowHeight);
            PageText::draw(painter, cell.adjusted(kGrid.textInset, 0, -kGrid.textInset, 0), item.keywordId,
                           Qt::AlignCenter);
        }
        painter.drawText(QRectF(kColumns[1].left, y, kColumns[1].width, kGrid.rowHeight),
                         item.nupTime.section(QLatin1Char(' '), 0, 0), option);
        painter.drawText(QRectF(kColumns[2].left, y, kColumns[2].width, kGrid.rowHeight), QString::number(item.nupRank),
                         option);
        if (sections->withChanges)
            drawChangeColumns(painter, item, y);
        const qreal left = sections->withChanges ? kAddressLeftWithChanges : kAddressLeft;
        const qreal width = pageWidth - left - kGrid.addressRightInset;
        // An address wider than its cell starts at the cell's left edge.
        const bool wide = painter.fontMetrics().horizontalAdvance(item.nupUrl) > width;
        PageText::draw(painter, QRectF(left, y, width, kGrid.rowHeight), item.nupUrl,
                       wide ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        ++sections->row;
        sections->isSectionEnd = sections->rowsDone == count;
    }
    // The title page is the first thousandth of the progress, each section one more.
    const qsizetype parts = sections->engineKeys.size() + 1;
    setProgress({1000 * (section + 1), 1000, 1000 * parts}, to, count);
    if (to < count) {
        m_run->then([this, sections, section, to] { drawProfileRows(sections, section, to); });
        return;
    }
    sections->rows.reset();
}

void Report::startProfileSectionPage(ProfileSections& sections, const QString& title)
{
    startFurnishedPage(*sections.file);
    QPainter& painter = sections.file->painter();
    drawKeywordsTable(painter);
    painter.save();
    // The title keeps clear of the logo and the company name: in its place,
    // or right of a logo reaching past it, when it fits there whole; else on
    // its own line under the header rule, above the grid. A title too long
    // for that line ends in "…".
    const QRectF logo = logoBox(painter);
    const qreal nameLeft = companyNameBox(painter).left();
    painter.setFont(pageFont(painter, kSectionTitlePoints, true));
    const qreal besideLeft =
        logo.isEmpty() ? kSectionTitle.x() : std::max(kSectionTitle.x(), logo.right() + kSectionTitleGap);
    const QRectF beside(QPointF(besideLeft, kSectionTitle.y()),
                        QPointF(nameLeft - kSectionTitleGap, kGrid.headerBand.top()));
    const QRectF underRule(QPointF(kGrid.left, kSectionTitleUnderRule), QPointF(kGrid.right, kGrid.headerBand.top()));
    const bool fitsBeside = QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(title) <= beside.width();
    const QRectF place = fitsBeside ? beside : underRule;
    painter.drawText(place, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     PageText::elided(painter, title, place.width()));
    painter.restore();
}

void Report::drawKeywordsTable(QPainter& painter)
{
    painter.setPen(QPen(Qt::black, kGrid.penWidth));
    for (int line = 0; line <= kGrid.rows; ++line) {
        const qreal y = kGrid.top + kGrid.rowHeight * line;
        painter.drawLine(QPointF(kGrid.left, y), QPointF(kGrid.right, y));
    }
    const bool withChanges = ProgramOptions::instance()->getIsAddWeekMonthColumnForAutoReport();
    QList<qreal> verticals;
    painter.save();
    painter.fillRect(kGrid.headerBand, Qt::lightGray);
    const QTextOption centred(Qt::AlignCenter);
    for (const auto& column : kColumns) {
        if (column.changeColumn && !withChanges)
            continue;
        verticals << column.left;
        // The band begins a point left of the grid, and so does its first header.
        const qreal headerLeft = verticals.size() == 1 ? kGrid.headerBand.left() : column.left;
        painter.drawText(
            QRectF(headerLeft, kGrid.headerBand.top(), column.left + column.width - headerLeft, kGrid.headerHeight),
            QString::fromLatin1(column.header), centred);
    }
    const qreal addressLeft = withChanges ? kAddressLeftWithChanges : kAddressLeft;
    painter.drawText(QRectF(addressLeft, kGrid.headerBand.top(), kGrid.right - addressLeft, kGrid.headerHeight),
                     QStringLiteral("URL"), centred);
    painter.restore();
    verticals << addressLeft << kGrid.right;
    for (const qreal x : verticals)
        painter.drawLine(QPointF(x, kGrid.top), QPointF(x, kGrid.bottom));
}

void Report::drawChangeColumns(QPainter& painter, const EngineItem& item, qreal y) const
{
    // Against the first result a week, and a month, before the row's day.
    const QString reference = item.nupTime.section(QLatin1Char(' '), 0, 0) + QStringLiteral(" 00:00:00");
    const SqlDb* store = SqlDb::instance();
    const int earlier[] = {
        store->weekAgoRankValue(item.proUrl, item.keywordId, item.engineName, item.language, reference),
        store->monthAgoRankValue(item.proUrl, item.keywordId, item.engineName, item.language, reference),
    };
    const qreal lefts[] = {kColumns[3].left, kColumns[4].left};
    painter.save();
    QFont font(painter.font().family());
    font.setBold(true);
    painter.setFont(font);
    for (int i = 0; i < 2; ++i) {
        const int change = calculateChangeValue(item.nupRank, earlier[i]);
        painter.setPen(change > 0 ? kUpColor : change < 0 ? kDownColor : QColor(Qt::black));
        const QString text = earlier[i] == -1 ? QString() : QString::number(change);
        painter.drawText(QRectF(lefts[i], y, kColumns[3 + i].width, kGrid.rowHeight), text,
                         QTextOption(Qt::AlignCenter));
    }
    painter.restore();
}
