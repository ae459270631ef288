#include "dialogs/competitors/CompetitorRankTable.h"

#include "core/catalog/CatalogTables.h"
#include "core/catalog/EngineImages.h"
#include "core/catalog/EngineLabels.h"
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "dialogs/summary/SummaryTableItem.h"

#include <QColor>
#include <QCoreApplication>
#include <QIcon>

#include <iterator>

namespace {

const QLatin1String kEntrySeparator("( # )");
const QLatin1String kCompetitorHeader("compe");

// The window's texts, translated as the window's own.
QString notFoundText(int resultDepth)
{
    return QCoreApplication::translate("DialogCompetitorManager", "Not in %1").arg(resultDepth);
}

// A rank no check has looked for: the competitor's when its results carry
// no entry for it, the own rank when its row has no time yet.
QString notCheckedText()
{
    return QStringLiteral("-");
}

QString notCheckedTip()
{
    return QCoreApplication::translate("DialogCompetitorManager", "Not checked yet");
}

// Backgrounds of the own rank: by position for the bands below, orange for
// any other rank; "not found" (0) and "failed" (-1) are white.
struct RankBand
{
    int best;
    int worst;
    QColor colour;
};

const RankBand kRankBands[] = {
    {1, 10, QColor(62, 238, 87)},
    {11, 30, QColor(218, 242, 55)},
};
const QColor kOtherRankColour(241, 169, 44);

QColor backgroundOfRank(int rank)
{
    if (rank == 0 || rank == -1)
        return Qt::white;
    for (const RankBand& band : kRankBands) {
        if (rank >= band.best && rank <= band.worst)
            return band.colour;
    }
    return kOtherRankColour;
}

// The engine's place in the order Google, Yahoo, Bing, Ask, AOL; -1 for
// any other name.
int engineOrder(const QString& engineName)
{
    const int order = tabIndexForEngine(engineName);
    return engineName == QLatin1String(catalog::engineNames[order]) ? order : -1;
}

// The engine whose lower-case name the header text holds first, in engine
// order; the empty text for "Keywords" and "compe".
QString engineOfHeader(const QString& header)
{
    for (const char* name : catalog::engineNames) {
        const QString engine = QString::fromLatin1(name);
        if (header.contains(engine.toLower()))
            return engine;
    }
    return QString();
}

QStandardItem* headerItem(const QString& text)
{
    auto* item = new QStandardItem(text);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const QString engine = engineOfHeader(text);
    if (!engine.isEmpty())
        item->setIcon(iconForEngine(engine));
    return item;
}

QString engineKeyOf(const EngineItem& item)
{
    return item.engineName + QLatin1Char('_') + item.language;
}

QString dayOf(const QString& time)
{
    return time.section(QLatin1Char(' '), 0, 0);
}

} // namespace

CompetitorRankTable::CompetitorRankTable(const QStringList& engineKeys, const QString& competitor, int resultDepth,
                                         const QDate& today)
    : m_keys(shownKeys(engineKeys)), m_competitor(competitor), m_resultDepth(resultDepth), m_today(today)
{
    for (int pair = 0; pair < m_keys.size(); ++pair) {
        if (!m_pairOfKey.contains(m_keys.at(pair)))
            m_pairOfKey.insert(m_keys.at(pair), pair);
    }
}

QStringList CompetitorRankTable::shownKeys(const QStringList& engineKeys)
{
    QList<QStringList> keysByEngine(int(std::size(catalog::engineNames)));
    for (const QString& key : engineKeys) {
        const int order = engineOrder(key.section(QLatin1Char('_'), 0, 0));
        if (order >= 0)
            keysByEngine[order].append(key);
    }
    QStringList keys;
    for (const QStringList& engineKeysInOrder : keysByEngine)
        keys += engineKeysInOrder;
    return keys;
}

int CompetitorRankTable::columnCount() const
{
    return 1 + 2 * int(m_keys.size());
}

QList<QStandardItem*> CompetitorRankTable::headerItems(const QStringList& engineKeys)
{
    QList<QStandardItem*> headers{headerItem(QCoreApplication::translate("DialogCompetitorManager", "Keywords"))};
    for (const QString& key : shownKeys(engineKeys)) {
        headers.append(headerItem(simpleTextForEngine(key)));
        headers.append(headerItem(kCompetitorHeader));
    }
    return headers;
}

QList<QStandardItem*> CompetitorRankTable::rowFor(const Keyword& keyword) const
{
    QList<QStandardItem*> row(columnCount(), nullptr);
    int updated = 0;
    for (const EngineItem* item : keyword.engines()) {
        if (item->keywordId != keyword.name() || item->proUrl != keyword.projectUrl())
            continue;
        if (dayOf(item->nupTime) == m_today.toString(QStringLiteral("yyyy-MM-dd")))
            ++updated;
        // Each result goes under its own variant's columns, whatever order
        // the profile's keys have and whichever variants lack a row that day.
        const auto pair = m_pairOfKey.constFind(engineKeyOf(*item));
        if (pair == m_pairOfKey.constEnd())
            continue;
        const int column = 1 + 2 * pair.value();
        delete row[column];
        delete row[column + 1];
        row[column] = ownRankCell(*item);
        row[column + 1] = competitorCell(item->compe);
    }
    // A shown variant without a result that day was not checked: it says so
    // and counts against the keyword's update status, as in the summary.
    int total = int(keyword.enginesList().size());
    for (int column = 1; column < row.size(); column += 2) {
        if (row[column])
            continue;
        row[column] = notCheckedCell(Qt::AlignCenter);
        row[column + 1] = notCheckedCell(Qt::AlignRight | Qt::AlignVCenter);
        ++total;
    }
    row[0] = keywordCell(keyword.name(), updated, total);
    return row;
}

QString CompetitorRankTable::rankText(int rank, int resultDepth)
{
    if (rank == 0)
        return notFoundText(resultDepth);
    if (rank == -1)
        return QCoreApplication::translate("DialogCompetitorManager", "Update Failed");
    return QString::number(rank);
}

QString CompetitorRankTable::competitorPosition(const QStringList& entries, const QString& competitor, int resultDepth)
{
    for (const QString& entry : entries) {
        if (entry.section(kEntrySeparator, 0, 0) == competitor)
            return entry.section(kEntrySeparator, 1, 1);
    }
    // Results of checks made without competitor mode, or before the
    // competitor was added, carry no entry for it: nobody looked for it.
    return notCheckedText();
}

QStandardItem* CompetitorRankTable::notCheckedCell(Qt::Alignment alignment)
{
    auto* cell = new SummaryTableItem(notCheckedText());
    cell->setTextAlignment(alignment);
    cell->setToolTip(notCheckedTip());
    return cell;
}

QStandardItem* CompetitorRankTable::ownRankCell(const EngineItem& item) const
{
    if (!item.latestChecked())
        return notCheckedCell(Qt::AlignCenter);
    const int rank = item.nupRank;
    auto* cell = new SummaryTableItem(rankText(rank, m_resultDepth));
    cell->setTextAlignment(Qt::AlignCenter);
    cell->setBackground(backgroundOfRank(rank));
    if (rank == -1) {
        cell->setIcon(QIcon(QStringLiteral(":/notice.png")));
        cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return cell;
}

QStandardItem* CompetitorRankTable::competitorCell(const QStringList& entries) const
{
    auto* cell = new SummaryTableItem(QString());
    const QString position = competitorPosition(entries, m_competitor, m_resultDepth);
    cell->setMyText(position);
    if (position == notCheckedText())
        cell->setToolTip(notCheckedTip());
    cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return cell;
}

QStandardItem* CompetitorRankTable::keywordCell(const QString& name, int updated, int total)
{
    auto* cell = new SummaryTableItem(name);
    // No result at all is not "all updated".
    if (updated == total && total > 0)
        cell->setIcon(QIcon(QStringLiteral(":/allUpdated.png")));
    else if (updated == 0)
        cell->setIcon(QIcon(QStringLiteral(":/noUpdated.png")));
    else
        cell->setIcon(QIcon(QStringLiteral(":/partialUpdated.png")));
    return cell;
}
