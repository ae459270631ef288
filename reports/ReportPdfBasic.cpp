// The basic keyword PDF report: the index page, then the rank table with one
// row per reported keyword and one column per engine variant of the profile,
// each cell holding the rank on its colour and the change beside it. The
// add-more-data variant puts everything on one tall page instead: for the
// report month and a number of earlier months, a month label and the same
// rows computed for that month.
#include "reports/Report.h"

#include "core/catalog/EngineLabels.h"
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/options/ProgramOptions.h"
#include "core/store/EngineKeyParts.h"
#include "core/store/OwnedObjects.h"
#include "core/store/SqlDb.h"
#include "reports/PageText.h"
#include "reports/PdfFile.h"
#include "reports/ReportRun.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QSet>
#include <QTextOption>

#include <algorithm>

namespace {

// The rank table, in points.
constexpr struct
{
    qreal left = 70;
    qreal top = 120;
    qreal firstRowTop = 150;
    int rowHeight = 28;
    int rowsPerPage = 20;
    int widthLess = 140; // the table is the page width less this
    int keywordWidth = 155;
    int textPoints = 10;
    qreal textInset = 2;
    // More engine variants than this are headed by their number.
    int maxNamedColumns = 6;
} kTable;

// A cell: the colour block and the change text within the column.
constexpr struct
{
    qreal blockInset = 1;
    qreal blockTop = 0.5;
    qreal blockHeight = 26.5;
    int changeRightInset = 3;
    // Between the rank's part and a change text that needs more than its half.
    qreal textGap = 2;
    // Texts shrink to fit a narrow column down to this share of their size.
    qreal leastScale = 0.4;
} kCell;

const QColor kUpColor(0, 255, 0);
const QColor kDownColor(255, 0, 0);

// The add-more-data page.
constexpr struct
{
    qreal width = 800;
    int rowsPerMonthFactor = 28;
    int rowsExtra = 56;
    int labelPoints = 13;
    qreal labelGap = 30;
    qreal bottomMargin = 30;
} kMoreData;
const QColor kMonthLabelColor(0, 0, 255);

// The pen of the add-more-data page: a month label moves it 30 down; a
// keyword row is drawn at it, after which it goes to the row's place counted
// from the first row, labels included.
class MoreDataCursor
{
public:
    qreal nextLabel()
    {
        ++m_rows;
        m_y += kMoreData.labelGap;
        m_bottom = std::max(m_bottom, m_y);
        return m_y;
    }
    qreal nextRow()
    {
        ++m_rows;
        const qreal top = m_y;
        m_bottom = std::max(m_bottom, top + kTable.rowHeight);
        m_y = kTable.firstRowTop + kTable.rowHeight * m_rows;
        return top;
    }
    qreal bottom() const { return m_bottom; }

private:
    qreal m_y = kTable.firstRowTop;
    int m_rows = 0;
    qreal m_bottom = kTable.firstRowTop;
};

const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

} // namespace

// The columns of the rank table and where the next row goes.
struct Report::BasicTable
{
    PdfFile* file = nullptr;
    QStringList engineKeys;
    QStringList headers;
    QList<int> widths;
    int columnWidth = 0;
    int rowsOnPage = 0;
    MoreDataCursor moreData;

    // The columns for a page width: the keyword column, then one per engine
    // variant sharing the rest. A profile without variants has the keyword
    // column alone.
    void setColumns(const QStringList& keys, int pageWidth)
    {
        engineKeys = keys;
        const qsizetype count = keys.size();
        columnWidth = count > 0 ? int((pageWidth - kTable.widthLess - kTable.keywordWidth) / count) : 0;
        const QString keywordText = ProgramOptions::instance()->keywordText;
        headers = QStringList{keywordText.isEmpty() ? QStringLiteral("Keyword") : keywordText};
        widths = QList<int>{kTable.keywordWidth};
        for (qsizetype k = 0; k < count; ++k) {
            headers << (count > kTable.maxNamedColumns ? Report::tr("#%1").arg(k + 1)
                                                       : simpleTextForEngine(keys.at(k)));
            widths << columnWidth;
        }
    }
    qreal columnLeft(qsizetype k) const { return kTable.left + kTable.keywordWidth + k * columnWidth; }
};

// Where a rank cell's parts go: the rank on its colour block in the left
// part, the change text right-aligned in the rest, whole and clear of the
// block however narrow the column.
struct Report::BasicCellLayout
{
    QFont rankFont;
    QFont changeFont;
    qreal rankWidth = 0;
    qreal changeLeft = 0;
    static BasicCellLayout fit(const QPainter& painter, const QString& rankText, const QString& changeText,
                               int columnWidth);
};

void Report::queueBasicReport(const QString& kind, const ProgressSlice& progress)
{
    m_run->then([this, kind, progress] {
        exportFileName = getReportFileName(QStringLiteral("PDF"), kind);
        const bool moreData = ProgramOptions::instance()->addMoreDataInReportForMonthsAgo;
        PdfFile* file = openPdfFile(exportFileName,
                                    moreData ? PdfFile::paperOfPoints(addMoreDataPaper()) : QPageSize(QPageSize::A4));
        if (!file)
            return;
        if (moreData) {
            queueBasicKeywordsAddMoreData(file, progress);
            return;
        }
        drawBasicIndexPage(*file);
        startFurnishedPage(*file);
        queueBasicKeywordsDetails(file, progress);
    });
}

QStringList Report::basicKeywordNames() const
{
    SqlDb* store = SqlDb::instance();
    const QSet<QString> chosen(exportKeywords.cbegin(), exportKeywords.cend());
    // In group-engine mode only the keywords outside every group get a row.
    const bool groupMode = ProgramOptions::instance()->isEnableGroupEngineMode;
    QSet<QString> outsideGroups;
    if (groupMode) {
        const QStringList names = store->keywordsListNotInGroup(m_runUrl);
        outsideGroups = QSet<QString>(names.cbegin(), names.cend());
    }
    QStringList names;
    const OwnedObjects<Keyword> keywords(store->keywordsInDbForProfile(m_runUrl));
    for (const Keyword* keyword : keywords) {
        const QString name = keyword->name();
        if ((groupMode && !outsideGroups.contains(name)) || !chosen.contains(name))
            continue;
        names << name;
    }
    return names;
}

void Report::queueBasicKeywordsDetails(PdfFile* file, const ProgressSlice& progress)
{
    auto table = std::make_shared<BasicTable>();
    table->file = file;
    table->setColumns(SqlDb::instance()->fullEngineListByProject(m_runUrl), pageWidth);
    const auto drawFrame = [this, table] {
        drawTable(table->file->painter(), QPointF(kTable.left, kTable.top), table->headers, table->widths,
                  pageWidth - kTable.widthLess, kTable.rowHeight, kTable.rowsPerPage);
    };
    drawFrame();
    const QStringList names = basicKeywordNames();
    for (qsizetype i = 0; i < names.size(); ++i) {
        m_run->then([this, table, drawFrame, name = names.at(i), i, count = names.size(), progress] {
            if (++table->rowsOnPage > kTable.rowsPerPage) {
                startFurnishedPage(*table->file);
                drawFrame();
                table->rowsOnPage = 1;
            }
            const qreal top = kTable.firstRowTop + kTable.rowHeight * (table->rowsOnPage - 1);
            drawBasicKeywordRow(*table, name, startDate, endDate, top);
            setProgress(progress, i + 1, count);
        });
    }
    m_run->then([file] { file->endPainting(); });
}

QSizeF Report::addMoreDataPaper() const
{
    // The height of the stored formula, unless the rows need more: a small
    // profile's rows would be cut off, a profile without keywords would get
    // no page at all.
    const ProgramOptions* options = ProgramOptions::instance();
    const int months = options->monthsAgoForAddMoreData;
    const qsizetype keywords = SqlDb::instance()->keywordsListInProfile(m_runUrl).size();
    const qreal formula = (months * qreal(kMoreData.rowsPerMonthFactor) + kMoreData.rowsExtra) * keywords;
    const qsizetype rows = basicKeywordNames().size();
    MoreDataCursor cursor;
    for (int month = 0; month <= months; ++month) {
        cursor.nextLabel();
        for (qsizetype row = 0; row < rows; ++row)
            cursor.nextRow();
    }
    return QSizeF(kMoreData.width, std::max(formula, cursor.bottom() + kMoreData.bottomMargin));
}

void Report::queueBasicKeywordsAddMoreData(PdfFile* file, const ProgressSlice& progress)
{
    auto table = std::make_shared<BasicTable>();
    table->file = file;
    table->setColumns(SqlDb::instance()->fullEngineListByProject(m_runUrl), pageWidth);
    const QStringList names = basicKeywordNames();
    const int months = ProgramOptions::instance()->monthsAgoForAddMoreData;
    for (int month = 0; month <= months; ++month) {
        m_run->then([this, table, names, month, months, progress] {
            const QDate start = startDate.addMonths(-month);
            const QDate end = endDate.addMonths(-month);
            QPainter& painter = table->file->painter();
            painter.save();
            painter.setFont(pageFont(painter, kMoreData.labelPoints, true));
            painter.setPen(kMonthLabelColor);
            painter.drawText(QPointF(kTable.left, table->moreData.nextLabel()),
                             start.toString(QStringLiteral("MMM yyyy")));
            painter.restore();
            for (const QString& name : names)
                drawBasicKeywordRow(*table, name, start, end, table->moreData.nextRow());
            setProgress(progress, month + 1, months + 1);
        });
    }
    m_run->then([file] { file->endPainting(); });
}

void Report::drawBasicKeywordRow(BasicTable& table, const QString& keywordName, const QDate& start, const QDate& end,
                                 qreal top)
{
    QPainter& painter = table.file->painter();
    painter.setFont(pageFont(painter, kTable.textPoints, false));
    painter.setPen(Qt::black);
    // A long keyword takes the row's lines, clear of the cell's sides, and
    // ends in "…".
    const QRectF keywordCell(kTable.left, top, kTable.keywordWidth, kTable.rowHeight);
    PageText::draw(painter, keywordCell.adjusted(kTable.textInset, 0, -kTable.textInset, 0), keywordName,
                   Qt::AlignCenter);

    // One cell per engine variant. Over several days a variant has several
    // results: the cell shows the latest.
    const OwnedObjects<EngineItem> rows(SqlDb::instance()->enginesInDateRange(
        m_runUrl, keywordName, start.toString(kDayFormat), end.addDays(1).toString(kDayFormat)));
    QHash<QString, const EngineItem*> latest;
    for (const EngineItem* row : rows)
        latest.insert(EngineKeyParts::keyOf(row->engineName, row->language), row);
    for (qsizetype k = 0; k < table.engineKeys.size(); ++k) {
        if (const EngineItem* item = latest.value(table.engineKeys.at(k)))
            drawBasicCell(painter, *item, table.columnLeft(k), top, table.columnWidth);
    }
}

int Report::changeForCell(const EngineItem& item) const
{
    if (customizeDifValue == -1)
        return calculateChangeValue(item.nupRank, item.lupRank);
    int earlier = SqlDb::instance()->daysAgoRankValue(item.proUrl, item.keywordId, item.engineName, item.language,
                                                      item.nupTime, customizeDifValue);
    // No row that day: as if the keyword had not been found then.
    if (earlier == -2)
        earlier = 0;
    return calculateChangeValue(item.nupRank, earlier);
}

void Report::drawBasicCell(QPainter& painter, const EngineItem& item, qreal x, qreal y, int columnWidth) const
{
    if (item.nupRank < topRank || item.nupRank > bottomRank)
        return;
    const int change = changeForCell(item);
    QString changeText;
    QColor changeColor;
    if (change != 0) {
        changeText = QString::number(change);
        changeColor = change > 0 ? kUpColor : kDownColor;
        if (change > 0)
            changeText.prepend(QLatin1Char('+'));
        // No earlier rank to compare with: the change is unknown; with no
        // earlier check at all there is none.
        if (item.lupRank == 0 || item.lupRank == -1) {
            changeText = item.previousChecked() ? QStringLiteral("X") : QStringLiteral("-");
            changeColor = Qt::black;
        }
    }
    const QString rankText = QString::number(item.nupRank);
    const BasicCellLayout layout = BasicCellLayout::fit(painter, rankText, changeText, columnWidth);

    painter.setFont(layout.rankFont);
    painter.setPen(Qt::black);
    if (!isHideColorBlockForBasic) {
        painter.fillRect(QRectF(x + kCell.blockInset, y + kCell.blockTop, layout.rankWidth - kCell.blockInset,
                                kCell.blockHeight),
                         colorForRank(item.nupRank));
    }
    painter.drawText(QRectF(x, y, layout.rankWidth, kTable.rowHeight), rankText, QTextOption(Qt::AlignCenter));
    if (changeText.isEmpty())
        return;
    painter.setFont(layout.changeFont);
    painter.setPen(changeColor);
    painter.drawText(QRectF(x + layout.changeLeft, y, columnWidth - layout.changeLeft - kCell.changeRightInset,
                            kTable.rowHeight),
                     changeText, QTextOption(Qt::AlignRight | Qt::AlignVCenter));
}

Report::BasicCellLayout Report::BasicCellLayout::fit(const QPainter& painter, const QString& rankText,
                                                     const QString& changeText, int columnWidth)
{
    BasicCellLayout layout;
    layout.rankFont = pageFont(painter, kTable.textPoints, false);
    layout.changeFont = pageFont(painter, kTable.textPoints, true);
    const int half = columnWidth / 2;
    layout.rankWidth = columnWidth - half;
    layout.changeLeft = half;
    if (changeText.isEmpty())
        return layout;
    // Measured on the page's own device: a point there is a unit.
    const auto widthOf = [&painter](const QFont& font, const QString& text) {
        return QFontMetricsF(font, painter.device()).horizontalAdvance(text);
    };
    qreal rankWidth = widthOf(layout.rankFont, rankText);
    qreal changeWidth = widthOf(layout.changeFont, changeText);
    const qreal room = columnWidth - kCell.blockInset - kCell.changeRightInset - kCell.textGap;
    // Too narrow a column for both at their size: both get smaller, so that
    // neither is drawn over the other or over the colour block.
    if (rankWidth + changeWidth > room) {
        const qreal scale = std::max(kCell.leastScale, room / (rankWidth + changeWidth));
        layout.rankFont.setPointSizeF(kTable.textPoints * scale);
        layout.changeFont.setPointSizeF(kTable.textPoints * scale);
        rankWidth = widthOf(layout.rankFont, rankText);
        changeWidth = widthOf(layout.changeFont, changeText);
    }
    // A change text wider than its half takes what it needs from the rank's
    // half: the colour block and the rank end before the change begins.
    const qreal changeStart = columnWidth - kCell.changeRightInset - changeWidth;
    if (changeStart - kCell.textGap < layout.changeLeft) {
        layout.changeLeft = std::max<qreal>(0, changeStart);
        layout.rankWidth = std::max<qreal>(0, changeStart - kCell.textGap);
    }
    return layout;
}
