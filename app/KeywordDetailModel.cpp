/*
 * A table model of one keyword's results per search engine and area. Each row is a snapshot of
 * cells built by rowOf() from an EngineItem, together with the engine name and language used to
 * find the row again. The keyword is also held by its profile url and name, so the model can
 * rebuild from the session's new objects after a reload or a new set of results. After each
 * rebuild or row update, bestRanksRead() tells whether any best rank could not be read.
 */
#include "app/KeywordDetailModel.h"

#include "core/ProgramClock.h"
#include "core/catalog/EngineImages.h"
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/DamageWatch.h"
#include "core/store/EngineKeyParts.h"
#include "core/store/SqlDb.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// The headers, in column order; the texts are the main window's.
const char* const headers[KeywordDetailModel::ColumnCount] = {
    QT_TRANSLATE_NOOP("MainWindow", "Search Engine"), QT_TRANSLATE_NOOP("MainWindow", "Area"),
    QT_TRANSLATE_NOOP("MainWindow", "Current Rank"),  QT_TRANSLATE_NOOP("MainWindow", "Previous Rank"),
    QT_TRANSLATE_NOOP("MainWindow", "Change"),        QT_TRANSLATE_NOOP("MainWindow", "Best"),
    QT_TRANSLATE_NOOP("MainWindow", "Update Time"),   QT_TRANSLATE_NOOP("MainWindow", "URL"),
};

RankCells::Look centred(const QString& text)
{
    RankCells::Look look;
    look.text = text;
    look.alignment = Qt::AlignCenter;
    return look;
}

} // namespace

KeywordDetailModel::KeywordDetailModel(ProfileSession* session, ProgramOptions* options, QObject* parent)
    : QAbstractTableModel(parent), m_session(session), m_options(options)
{
    // Without a session, no signal is followed.
    if (!session)
        return;
    connect(session, &ProfileSession::profileReloaded, this, &KeywordDetailModel::followProfileReloaded);
    connect(session, &ProfileSession::profileAboutToBeRemoved, this, &KeywordDetailModel::followRemoval);
    connect(session, &ProfileSession::profileRenamed, this, &KeywordDetailModel::followRename);
    // Every loaded object went; the window shows a keyword again once the
    // results are in.
    connect(session, &ProfileSession::profilesReset, this, &KeywordDetailModel::clear);
    connect(session, &ProfileSession::resultsReady, this, &KeywordDetailModel::followResultsReady);
}

KeywordDetailModel::~KeywordDetailModel() = default;

// --- What is shown ---

void KeywordDetailModel::show(Keyword* keyword)
{
    build(keyword);
}

Keyword* KeywordDetailModel::keyword() const
{
    return m_keyword;
}

void KeywordDetailModel::clear()
{
    // Nothing is reset when nothing is shown, so views are spared a needless reset.
    if (m_rows.empty() && m_url.isEmpty())
        return;
    build(nullptr);
}

// Every call resets the whole model. The url and name become the identity used by the follow
// slots.
void KeywordDetailModel::build(Keyword* keyword)
{
    beginResetModel();
    m_keyword = keyword;
    m_url = keyword ? keyword->projectUrl() : QString();
    m_name = keyword ? keyword->name() : QString();
    m_rows.clear();
    if (keyword) {
        const QList<EngineItem*> items = keyword->engines();
        m_rows.reserve(items.size());
        for (const EngineItem* item : items)
            m_rows.push_back(rowOf(item));
    }
    endResetModel();
    // This is emitted after every rebuild, including an empty one, which reports false.
    emit bestRanksRead(bestRanksUnread());
}

KeywordDetailModel::Row KeywordDetailModel::rowOf(const EngineItem* item) const
{
    const int depth = m_options->getResultDepth();
    Row row;
    row.engineName = item->engineName;
    row.storedLanguage = item->language;
    // The shown language falls back to USA_English, but the stored one stays as it is, possibly
    // empty. rowOfVariant() and the best-rank key match on the stored language.
    row.shownLanguage = item->language.isEmpty() ? QStringLiteral("USA_English") : item->language;

    RankCells::Look& engine = row.cells[EngineColumn];
    engine = centred(item->engineName);
    engine.icon = iconLocationInRes(item->engineName);
    row.cells[AreaColumn] = areaCell(row.shownLanguage);

    const bool checked = item->latestChecked();
    const bool checkedBefore = item->previousChecked();
    if (checked)
        row.latestDay = ProgramClock::dayOfTimeText(item->nupTime);
    row.cells[CurrentRankColumn] =
        checked ? RankCells::detailCurrentRank(item->nupRank, depth) : RankCells::notChecked();
    row.cells[PreviousRankColumn] =
        checkedBefore ? RankCells::detailPreviousRank(item->lupRank, depth) : RankCells::notChecked();
    // A change is shown only when both the latest and the previous check exist.
    row.cells[ChangeColumn] = checked && checkedBefore ? RankCells::detailChange(item->lupRank, item->nupRank, depth)
                                                       : RankCells::notChecked();
    // The watch spans only the best-rank query, so the row records whether that read met damage.
    const DamageWatch bestRead;
    row.cells[BestColumn] = centred(m_session->store()->highestRankForEngine(
        item->proUrl, item->keywordId, EngineKeyParts::keyOf(item->engineName, item->language)));
    row.bestUnread = bestRead.metDamage();
    row.cells[UpdateTimeColumn] = centred(item->nupTime);
    RankCells::Look& url = row.cells[UrlColumn];
    url.text = item->nupUrl;
    url.foreground = Qt::blue;
    return row;
}

RankCells::Look KeywordDetailModel::areaCell(const QString& shownLanguage) const
{
    RankCells::Look look = centred(QString());
    look.toolTip = shownLanguage;
    // The area is the part before the first underscore, for example "USA" from "USA_English". With
    // no such part, it is empty.
    const QString area = shownLanguage.split(QLatin1Char('_'), Qt::SkipEmptyParts).value(0);
    // An area the catalog does not know shows no flag.
    if (!iconForAera(area).isNull())
        look.icon = iconLocationForArea(area);
    return look;
}

// --- The model's interface ---

int KeywordDetailModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: any valid parent has no rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int KeywordDetailModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant KeywordDetailModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    const Row& row = m_rows.at(index.row());
    // The area column offers both languages beside its cell: UserRole gives the shown one and
    // storedLanguageRole the raw one.
    if (index.column() == AreaColumn && role == Qt::UserRole)
        return row.shownLanguage;
    if (index.column() == AreaColumn && role == storedLanguageRole)
        return row.storedLanguage;
    // EditRole reads like DisplayRole.
    return RankCells::dataOf(row.cells.at(index.column()), role == Qt::EditRole ? int(Qt::DisplayRole) : role);
}

QVariant KeywordDetailModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers, other roles and sections out of range are left to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QCoreApplication::translate("MainWindow", headers[section]);
}

Qt::ItemFlags KeywordDetailModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

// --- Following the session ---

void KeywordDetailModel::showStoredResults(const QList<EngineItem*>& items)
{
    bool changed = false;
    for (const EngineItem* item : items) {
        // Only items of the shown keyword are taken, matched by profile url and keyword name.
        // Nothing matches while no keyword is shown.
        if (m_url.isEmpty() || item->proUrl != m_url || item->keywordId != m_name)
            continue;
        // An item for an engine and area with no row is skipped; rows are not added here.
        const int row = rowOfVariant(item);
        if (row < 0)
            continue;
        m_rows[row] = rowOf(item);
        changed = true;
        // One dataChanged per updated row; the row count stays the same.
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    }
    if (changed)
        emit bestRanksRead(bestRanksUnread());
}

bool KeywordDetailModel::allCheckedToday() const
{
    // False while nothing is shown. With a keyword shown that has no engine rows, all_of gives
    // true.
    if (m_url.isEmpty())
        return false;
    const QDate today = ProgramClock::today();
    return std::all_of(m_rows.cbegin(), m_rows.cend(), [&](const Row& row) { return row.latestDay == today; });
}

bool KeywordDetailModel::bestRanksUnread() const
{
    return std::any_of(m_rows.cbegin(), m_rows.cend(), [](const Row& row) { return row.bestUnread; });
}

int KeywordDetailModel::rowOfVariant(const EngineItem* item) const
{
    for (int row = 0; row < rowCount(); ++row) {
        const Row& shown = m_rows.at(row);
        if (shown.engineName == item->engineName && shown.storedLanguage == item->language)
            return row;
    }
    return -1;
}

void KeywordDetailModel::followProfileReloaded(KeywordProject* profile)
{
    // Keywords added or removed beside it leave the keyword's object and its
    // rows as they are; read again, the profile has new objects (the keyword
    // may be gone) and the rows are read from them.
    if (m_url.isEmpty() || profile->url() != m_url || m_keyword)
        return;
    // A null keyword from the session empties the model.
    build(m_session->keyword(m_url, m_name));
}

void KeywordDetailModel::followRemoval(KeywordProject* profile)
{
    // clear() does nothing when the model is already empty.
    if (profile->url() == m_url)
        clear();
}

void KeywordDetailModel::followRename(const QString& oldUrl, const QString& newUrl)
{
    // Only the url is updated; the rows and the keyword object stay as they are.
    if (!m_url.isEmpty() && m_url == oldUrl)
        m_url = newUrl;
}

void KeywordDetailModel::followResultsReady()
{
    // The model is rebuilt from the session's current objects, found by url and name.
    if (!m_url.isEmpty())
        build(m_session->keyword(m_url, m_name));
}
