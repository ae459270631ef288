/*
 * Presents the shown profile's or group's keywords as a Qt table model. Its columns are built on
 * each build from the first keyword's engine keys, and its cells are worked out lazily, row by
 * row, when a view asks for them. build() resets everything, lays out the columns, fills the rows
 * and queues best-rank lookups, which SummaryBestRanks answers later through takeBestRanks. A
 * row's cached cells are dropped (known set false) whenever the value mode or a stored result may
 * change them, and m_rowOfName is rebuilt after every reorder so that session signals find their
 * rows. Session signals either rebuild the table, clear it, mark it out of date or patch single
 * rows.
 */
#include "app/SummaryTableModel.h"

#include "core/ProgramClock.h"
#include "core/catalog/EngineImages.h"
#include "core/catalog/EngineLabels.h"
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/EngineKeyParts.h"
#include "core/store/SqlDb.h"
#include "dialogs/summary/SummaryTableItem.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>

namespace {

using Kind = SummaryTableModel::ColumnKind;

const QString difHeader = QStringLiteral("dif");
const QString bestHeader = QStringLiteral("Best");

// The engines whose variants get columns, in header order; each label names
// its engine in small letters, which chooses the header's icon.
const struct
{
    // The engine name as iconForEngine and EngineKeyParts take it.
    const char* engine;
    // The lower-case text searched for in a header label. The first entry that matches wins, so
    // this order also settles a label that contains two of these texts.
    const char* labelPart;
} headerEngines[] = {
    {"Google", "google"}, {"Yahoo", "yahoo"}, {"Bing", "bing"}, {"Ask", "ask"}, {"AOL", "aol"},
};

// The key of an item as the header names it: an empty area and language
// reads as "USA_English", as the keyword's own key list has it.
QString headerKeyOf(const EngineItem* item)
{
    return EngineKeyParts::keyOf(item->engineName,
                                 item->language.isEmpty() ? QStringLiteral("USA_English") : item->language);
}

// Unlike headerKeyOf, this keeps an empty language as it is. Both queueBestRanks and workOut use
// this form, so the keys in m_bestRank match the engineKey of the Best cells.
QString storedKeyOf(const EngineItem* item)
{
    return EngineKeyParts::keyOf(item->engineName, item->language);
}

QString bestKeyOf(const QString& keyword, const QString& engineKey)
{
    // A newline joins the two parts, so keyword "a" with key "b_c" becomes "a\nb_c". The parts
    // stay apart as long as the keyword holds no newline.
    return keyword + QLatin1Char('\n') + engineKey;
}

QString dayOf(const QString& checkTime)
{
    // Gives the part before the first space. A text with no space comes back whole, because
    // indexOf gives -1 and QString::left with -1 returns the whole string.
    return checkTime.left(checkTime.indexOf(QLatin1Char(' ')));
}

QString todayText()
{
    // Compared as text with dayOf of check times, so both must use the same date form.
    return ProgramClock::today().toString(Qt::ISODate);
}

QIcon headerIcon(const QString& label)
{
    for (const auto& entry : headerEngines) {
        if (label.contains(QLatin1String(entry.labelPart)))
            return iconForEngine(QLatin1String(entry.engine));
    }
    // A null icon makes headerData give no decoration for the column.
    return QIcon();
}

// The keys grouped by engine in header order, the key order kept within one
// engine; keys of other engines are left out.
QStringList inEngineOrder(const QStringList& keys)
{
    QStringList ordered;
    for (const auto& entry : headerEngines) {
        for (const QString& key : keys) {
            // A key already taken is not added again, so duplicate keys give one set of columns.
            if (EngineKeyParts::of(key).engineName == QLatin1String(entry.engine) && !ordered.contains(key))
                ordered.append(key);
        }
    }
    return ordered;
}

// The header texts are the main window's.
QString windowText(const char* text)
{
    return QCoreApplication::translate("MainWindow", text);
}

} // namespace

// The best-rank reader is owned by the model (its parent is this) and reads through the session's
// store.
SummaryTableModel::SummaryTableModel(ProfileSession* session, ProgramOptions* options, QObject* parent)
    : QAbstractTableModel(parent), m_session(session), m_options(options),
      m_bestRanks(new SummaryBestRanks(session->store(), this))
{
    // Each slice of ranks found is merged into m_bestRank.
    connect(m_bestRanks, &SummaryBestRanks::found, this, &SummaryTableModel::takeBestRanks);
    connect(session, &ProfileSession::profileReloaded, this, &SummaryTableModel::followProfileReloaded);
    connect(session, &ProfileSession::profileAboutToBeRemoved, this, &SummaryTableModel::followRemoval);
    connect(session, &ProfileSession::profileRenamed, this, &SummaryTableModel::followRename);
    // Every loaded object went.
    connect(session, &ProfileSession::profilesReset, this, &SummaryTableModel::clear);
    // A load of every result replaced the items the cells were read from.
    connect(session, &ProfileSession::resultsReady, this, [this] {
        // With nothing shown there is nothing to rebuild.
        if (!m_url.isEmpty())
            build();
    });
    connect(session, &ProfileSession::keywordsRegrouped, this,
            [this](KeywordProject* profile) { markOutOfDateIfShown(profile); });
    connect(session, &ProfileSession::groupRemoved, this,
            [this](KeywordProject* profile) { markOutOfDateIfShown(profile); });
    connect(session, &ProfileSession::extraInfoChanged, this, &SummaryTableModel::followExtraInfo);
}

SummaryTableModel::~SummaryTableModel() = default;

// --- What is shown ---

void SummaryTableModel::show(const QString& url, const QString& group)
{
    // Same profile and group, and nothing marked out of date: the existing table and its cached
    // cells stay.
    if (url == m_url && group == m_group && !m_outOfDate)
        return;
    m_url = url;
    m_group = group;
    build();
}

void SummaryTableModel::markOutOfDate()
{
    m_outOfDate = true;
}

void SummaryTableModel::clear()
{
    // Already empty: returning here avoids a needless model reset.
    if (m_url.isEmpty() && m_columns.empty())
        return;
    beginResetModel();
    // Stops the pending lookups, so no found slice for the old profile arrives after the reset.
    m_bestRanks->clear();
    m_url.clear();
    m_group.clear();
    m_columns.clear();
    m_rows.clear();
    m_rankColumnOfKey.clear();
    m_rowOfName.clear();
    m_bestRank.clear();
    endResetModel();
}

void SummaryTableModel::setValueMode(bool plain)
{
    if (plain == m_plainRanks)
        return;
    m_plainRanks = plain;
    // Rank looks depend on m_plainRanks, so every cached row is dropped. known is mutable, which
    // lets this const loop reset it.
    for (const Row& row : m_rows)
        row.known = false;
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QString SummaryTableModel::keywordAt(int row) const
{
    // A row out of range gives an empty name.
    return row >= 0 && row < rowCount() ? m_rows.at(row).name : QString();
}

SummaryTableModel::ColumnKind SummaryTableModel::kindOf(int column) const
{
    // An out-of-range column reads as Keyword, so workOut's check of column + 2 is false past the
    // last column.
    return column >= 0 && column < columnCount() ? m_columns.at(column).kind : Kind::Keyword;
}

bool SummaryTableModel::allCheckedToday() const
{
    // Nothing built counts as not checked.
    if (m_url.isEmpty())
        return false;
    const QString today = todayText();
    for (const Row& row : m_rows) {
        // Rows whose keyword object has gone are skipped. With no rows left, the answer is true.
        if (!row.keyword)
            continue;
        for (const EngineItem* item : row.keyword->enginesInKeyOrder(engineKeysOf(row.name))) {
            // One variant not checked today is enough for false.
            if (dayOf(item->nupTime) != today)
                return false;
        }
    }
    return true;
}

// --- Building ---

void SummaryTableModel::build()
{
    // Everything derived from the previous build is dropped inside one reset. Pending lookups stop
    // first, so their answers cannot be merged into the new table.
    beginResetModel();
    m_bestRanks->clear();
    m_outOfDate = false;
    m_columns.clear();
    m_rows.clear();
    m_rankColumnOfKey.clear();
    m_bestRank.clear();
    m_profileKeys.clear();
    // profile is null when no loaded profile has this url. Then only the keyword column is built,
    // and there are no rows.
    const KeywordProject* profile = m_session->profileByUrl(m_url);
    buildColumns(profile);
    if (profile && !profile->keywords().isEmpty()) {
        SqlDb* store = m_session->store();
        // Fetched only for a profile with keywords. Outside group-engine mode, engineKeysOf hands
        // these keys out.
        m_profileKeys = store->fullEngineListByProject(m_url);
        const bool showExtra = m_options->isShowExtraInfoInSummaryTable;
        // Extra texts are read only when their column is shown. A keyword without one shows an
        // empty text.
        const QHash<QString, QString> extras = showExtra ? store->extraInfoOfKeywords(m_url) : QHash<QString, QString>();
        const QList<Keyword*> keywords = keywordsShown(profile);
        m_rows.reserve(keywords.size());
        for (Keyword* keyword : keywords) {
            Row row;
            row.keyword = keyword;
            row.name = keyword->name();
            row.extraInfo = extras.value(row.name);
            m_rows.push_back(std::move(row));
        }
    }
    // The row index and the queued lookups both need the rows just filled.
    indexRows();
    queueBestRanks();
    endResetModel();
    // Started after the reset ends, so the views already see the new rows when slices arrive. The
    // timer's zero interval puts the first slice after this call returns.
    m_bestRanks->start();
}

void SummaryTableModel::buildColumns(const KeywordProject* profile)
{
    // The keyword column is always column 0, so a shown extra-information column is always column
    // 1, which followExtraInfo relies on.
    m_columns.push_back({Kind::Keyword, windowText(QT_TRANSLATE_NOOP("MainWindow", "Keywords")), QIcon()});
    // A profile without keywords shows an empty table under its own caption.
    if (!profile || profile->keywords().isEmpty())
        return;
    if (m_options->isShowExtraInfoInSummaryTable)
        m_columns.push_back({Kind::ExtraInfo, windowText(QT_TRANSLATE_NOOP("MainWindow", "Extra Info")), QIcon()});
    // The columns come from the first keyword's key list only, unless a group in group-engine mode
    // has a non-empty list of its own.
    QStringList keys = profile->keywords().constFirst()->fullEnginesList();
    if (m_options->isEnableGroupEngineMode && !m_group.isEmpty()) {
        const QStringList groupKeys = m_session->store()->engineListOfGroup(m_url, m_group);
        if (!groupKeys.isEmpty())
            keys = groupKeys;
    }
    for (const QString& key : inEngineOrder(keys)) {
        const QString label = simpleTextForEngine(key);
        // A key without a label gets no columns, so its items find no rank column and show
        // nothing.
        if (label.isEmpty())
            continue;
        // Each variant's cells go under its own header, whatever order the
        // keyword's items come in.
        m_rankColumnOfKey.insert(key, int(m_columns.size()));
        // Each variant takes adjacent columns: the rank, the change at +1 and, when shown, the
        // best rank at +2, and workOut writes by these offsets. With extra info and Best shown,
        // the first variant fills columns 2 to 4 and the second starts at 5.
        m_columns.push_back({Kind::Rank, label, headerIcon(label)});
        m_columns.push_back({Kind::Change, difHeader, QIcon()});
        if (m_options->isShowBestColumnInSummaryTable)
            m_columns.push_back({Kind::Best, bestHeader, QIcon()});
    }
}

QList<Keyword*> SummaryTableModel::keywordsShown(const KeywordProject* profile) const
{
    // Membership as the loaded keywords hold it, group names compared exactly.
    if (!m_group.isEmpty())
        return m_session->keywordsOfGroup(m_url, m_group);
    // In group-engine mode a profile's summary lists its ungrouped keywords only.
    if (m_options->isEnableGroupEngineMode)
        return m_session->keywordsOfGroup(m_url, QString());
    return profile->keywords();
}

QStringList SummaryTableModel::engineKeysOf(const QString& keyword) const
{
    if (!m_options->isEnableGroupEngineMode)
        return m_profileKeys;
    // In group-engine mode, each keyword's own keys come from the store, which is also given the
    // profile's keys.
    return m_session->store()->engineKeysOfKeyword(m_url, keyword, m_profileKeys);
}

void SummaryTableModel::indexRows()
{
    m_rowOfName.clear();
    // Walks backwards, so the earliest row of a repeated name is inserted last and is the one kept
    // in the hash.
    for (int row = int(m_rows.size()) - 1; row >= 0; --row)
        m_rowOfName.insert(m_rows.at(row).name, row);
}

void SummaryTableModel::queueBestRanks()
{
    // Without a Best column there are no lookups.
    if (!m_options->isShowBestColumnInSummaryTable)
        return;
    for (const Row& row : m_rows) {
        if (!row.keyword)
            continue;
        for (const EngineItem* item : row.keyword->enginesInKeyOrder(engineKeysOf(row.name))) {
            // Only items of this very keyword whose variant has a column are read. The stored key
            // is queued, matching the engineKey that workOut sets on Best cells.
            if (item->keywordId == row.name && m_rankColumnOfKey.contains(headerKeyOf(item)))
                m_bestRanks->add(m_url, row.name, storedKeyOf(item));
        }
    }
}

void SummaryTableModel::takeBestRanks(const QList<SummaryBestRanks::Found>& found)
{
    // A later answer for the same keyword and key replaces the earlier one.
    for (const SummaryBestRanks::Found& rank : found)
        m_bestRank.insert(bestKeyOf(rank.keyword, rank.engineKey), rank.best);
    // Only the display role changes. The whole table is named because the Best cells are spread
    // over the columns.
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

// --- Cells ---

void SummaryTableModel::workOut(const Row& row) const
{
    // Cached until known is cleared by setValueMode, showStoredResults or a rebuild.
    if (row.known)
        return;
    row.known = true;
    // Every cell starts absent. Only variants with a matching item get present cells.
    row.cells.assign(m_columns.size(), Cell());
    row.light.clear();
    // A keyword object that has gone leaves the row with its name and no cells.
    if (!row.keyword)
        return;
    const QString today = todayText();
    int checkedToday = 0;
    for (const EngineItem* item : row.keyword->enginesInKeyOrder(engineKeysOf(row.name))) {
        // Items of another keyword or of another profile are not shown in this row.
        if (item->keywordId != row.name || item->proUrl != row.keyword->projectUrl())
            continue;
        // Counted before the column check, so a variant checked today that has no column still
        // counts towards the row's status light.
        checkedToday += dayOf(item->nupTime) == today ? 1 : 0;
        const int column = m_rankColumnOfKey.value(headerKeyOf(item), -1);
        if (column < 0)
            continue;
        row.cells[column] = rankCell(item);
        row.cells[column + 1] = changeCell(item);
        // Best cells hold only the key. Their text is looked up in m_bestRank when a view asks for
        // it.
        if (kindOf(column + 2) == Kind::Best) {
            row.cells[column + 2].present = true;
            row.cells[column + 2].engineKey = storedKeyOf(item);
        }
    }
    // The total given is the keyword's whole engine list, not only the variants shown.
    row.light = RankCells::updateStatusIcon(checkedToday, int(row.keyword->enginesList().size()));
}

SummaryTableModel::Cell SummaryTableModel::rankCell(const EngineItem* item) const
{
    Cell cell;
    cell.present = true;
    // A variant with no latest check shows the not-checked look. Otherwise the rank is coloured by
    // its band, unless plain ranks were chosen.
    cell.look = item->latestChecked() ? RankCells::summaryRank(item->nupRank, m_options->getResultDepth(), !m_plainRanks)
                                      : RankCells::notChecked();
    return cell;
}

SummaryTableModel::Cell SummaryTableModel::changeCell(const EngineItem* item) const
{
    // A value of -1 compares with the previous check. Any other value asks the store for the rank
    // that many days before the latest check.
    const int days = m_options->customizedDifDays;
    int compared = item->lupRank;
    if (days != -1) {
        compared = m_session->store()->daysAgoRankValue(item->proUrl, item->keywordId, item->engineName,
                                                        item->language, item->nupTime, days);
        // No check on that day.
        if (compared == -2)
            compared = -1;
    }
    // Without a check now and one before there is no change to show.
    const bool compares = days != -1 || item->previousChecked();
    Cell cell;
    cell.present = true;
    cell.look = item->latestChecked() && compares
                    ? RankCells::summaryChange(item->nupRank, compared, item->lupRank, m_options->getResultDepth())
                    : RankCells::notChecked();
    return cell;
}

bool SummaryTableModel::hasCell(const Row& row, int column) const
{
    const Kind kind = kindOf(column);
    // Keyword and extra-information cells exist for every row and need no working out.
    if (kind == Kind::Keyword || kind == Kind::ExtraInfo)
        return true;
    workOut(row);
    return row.cells.at(column).present;
}

QVariant SummaryTableModel::cellData(const Row& row, int column, int role) const
{
    // Edit requests get the same text as display, so an editor opens on the shown value.
    const bool text = role == Qt::DisplayRole || role == Qt::EditRole;
    switch (kindOf(column)) {
    case Kind::Keyword:
        if (text)
            return row.name;
        if (role == Qt::DecorationRole) {
            workOut(row);
            return row.light.isEmpty() ? QVariant() : QVariant(RankCells::icon(row.light));
        }
        return QVariant();
    case Kind::ExtraInfo:
        if (text)
            return row.extraInfo;
        return role == Qt::TextAlignmentRole ? QVariant(int(Qt::AlignCenter)) : QVariant();
    case Kind::Best:
        if (!hasCell(row, column))
            return QVariant();
        // Empty until the lookup for this variant has answered.
        if (text)
            return m_bestRank.value(bestKeyOf(row.name, row.cells.at(column).engineKey));
        return role == Qt::TextAlignmentRole ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    case Kind::Rank:
    case Kind::Change:
        if (!hasCell(row, column))
            return QVariant();
        // EditRole is asked as DisplayRole.
        return RankCells::dataOf(row.cells.at(column).look, role == Qt::EditRole ? int(Qt::DisplayRole) : role);
    }
    return QVariant();
}

// --- The model's interface ---

int SummaryTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SummaryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant SummaryTableModel::data(const QModelIndex& index, int role) const
{
    // Rejects indexes of other models and rows out of range before m_rows is read.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    return cellData(m_rows.at(index.row()), index.column(), role);
}

QVariant SummaryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and unknown sections fall back to Qt's default header data.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const Column& column = m_columns.at(section);
    switch (role) {
    case Qt::DisplayRole:
        return column.header;
    case Qt::DecorationRole:
        // A null icon gives no decoration. That is the case for non-rank columns and for labels of
        // unknown engines.
        return column.icon.isNull() ? QVariant() : QVariant(column.icon);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

Qt::ItemFlags SummaryTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // The extra information is edited in place; the edit is stored through
    // the session by whoever commits the editor.
    return kindOf(index.column()) == Kind::ExtraInfo ? flags | Qt::ItemIsEditable : flags;
}

// --- Sorting ---

// Rank columns sort by number: cells without a number first, then the
// ranks, then "Not in ...", then "-"; the keyword column by the user's
// locale; rows without a cell in the column last, in either order.
void SummaryTableModel::sort(int column, Qt::SortOrder order)
{
    // With fewer than two rows or an invalid column there is nothing to reorder, and no layout
    // signals are sent.
    if (column < 0 || column >= columnCount() || m_rows.size() < 2)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const int count = int(m_rows.size());
    std::vector<int> numbers(count, 0);
    std::vector<int> sortable;
    std::vector<int> unsortable;
    for (int row = 0; row < count; ++row) {
        // hasCell works out every row, so sorting a large table computes all of its cells.
        if (!hasCell(m_rows.at(row), column)) {
            unsortable.push_back(row);
            continue;
        }
        sortable.push_back(row);
        if (column == 0)
            continue;
        // The shown text is parsed back into a number: change and best texts with rankValueOfText,
        // bare ranks with rankValueOfBareText.
        const QString text = cellData(m_rows.at(row), column, Qt::DisplayRole).toString();
        const Kind kind = kindOf(column);
        numbers[row] = kind == Kind::Change || kind == Kind::Best ? SummaryTableItem::rankValueOfText(text)
                                                                  : SummaryTableItem::rankValueOfBareText(text);
    }
    const auto less = [&](int left, int right) {
        if (column == 0)
            return QString::localeAwareCompare(m_rows.at(left).name, m_rows.at(right).name) < 0;
        return numbers[left] < numbers[right];
    };
    // stable_sort keeps the previous order of equal values. Descending order swaps the arguments
    // instead of reversing the result, so ties keep that order in both directions.
    if (order == Qt::AscendingOrder)
        std::stable_sort(sortable.begin(), sortable.end(), less);
    else
        std::stable_sort(sortable.begin(), sortable.end(), [&](int left, int right) { return less(right, left); });
    // Rows without a cell follow in their old order, whichever direction is chosen.
    sortable.insert(sortable.end(), unsortable.begin(), unsortable.end());

    std::vector<Row> sorted;
    sorted.reserve(count);
    // newRowOf maps each old row to its new place, which is used to move the persistent indexes.
    std::vector<int> newRowOf(count);
    for (int place = 0; place < count; ++place) {
        newRowOf[sortable[place]] = place;
        sorted.push_back(std::move(m_rows[sortable[place]]));
    }
    m_rows.swap(sorted);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before)
        after.append(index(newRowOf[old.row()], old.column()));
    // The views' selections and current items follow their rows.
    changePersistentIndexList(before, after);
    // Names now sit at new rows, so the lookup that session signals use is rebuilt.
    indexRows();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// --- Following the session ---

void SummaryTableModel::showStoredResults(const QList<EngineItem*>& items)
{
    QSet<int> changed;
    const bool best = m_options->isShowBestColumnInSummaryTable;
    for (const EngineItem* item : items) {
        // Results of other profiles, or of variants without a column, change nothing here.
        if (item->proUrl != m_url || !m_rankColumnOfKey.contains(headerKeyOf(item)))
            continue;
        // A repeated keyword name updates only its first row.
        const int row = m_rowOfName.value(item->keywordId, -1);
        if (row < 0)
            continue;
        if (best) {
            // Read at once from the store instead of being queued, so the Best text is current
            // when the row repaints.
            m_bestRank.insert(bestKeyOf(item->keywordId, storedKeyOf(item)),
                              m_bestRanks->bestRank(item->proUrl, item->keywordId, storedKeyOf(item)));
        }
        // The row is worked out again on the next request. The QSet sends one dataChanged per row,
        // however many of its items came.
        m_rows.at(row).known = false;
        changed.insert(row);
    }
    for (const int row : std::as_const(changed))
        emitRowChanged(row);
}

void SummaryTableModel::emitRowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void SummaryTableModel::markOutOfDateIfShown(const KeywordProject* profile)
{
    // Group membership matters to a group's summary and, in group-engine
    // mode, to the profile's list of ungrouped keywords. The keyword objects
    // stay, so the rows may wait for the table to be shown again (the view
    // that shows it asks for it again after such a change); a hidden table
    // is not built for nothing.
    if (profile && profile->url() == m_url && (!m_group.isEmpty() || m_options->isEnableGroupEngineMode))
        m_outOfDate = true;
}

void SummaryTableModel::followProfileReloaded(KeywordProject* profile)
{
    // The profile's keyword objects are new ones: the rows may not keep the old.
    if (profile->url() == m_url)
        build();
}

void SummaryTableModel::followRemoval(KeywordProject* profile)
{
    if (profile->url() == m_url)
        clear();
}

void SummaryTableModel::followRename(const QString& oldUrl, const QString& newUrl)
{
    // Only the url follows the rename. The rows keep their keyword objects, so nothing is rebuilt.
    if (m_url == oldUrl)
        m_url = newUrl;
}

void SummaryTableModel::followExtraInfo(KeywordProject* profile, const QString& keyword, const QString& text)
{
    // Column 1 is the extra-information column only when that column is shown. Otherwise there is
    // nothing to update.
    if (keyword.isEmpty() || profile->url() != m_url || kindOf(1) != Kind::ExtraInfo)
        return;
    const int row = m_rowOfName.value(keyword, -1);
    if (row < 0)
        return;
    m_rows.at(row).extraInfo = text;
    // Only the one cell is repainted.
    emit dataChanged(index(row, 1), index(row, 1));
}
