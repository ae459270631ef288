#include "dialogs/competitors/DialogCompetitorManager.h"

#include "core/ProgramClock.h"
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/DamageWatch.h"
#include "core/store/OwnedObjects.h"
#include "core/store/SqlDb.h"
#include "dialogs/competitors/CompetitorEntry.h"
#include "dialogs/competitors/CompetitorRankTable.h"
#include "dialogs/summary/KeywordsSummaryTable.h"
#include "gui/MaximisedWindow.h"
#include "gui/ModalSeam.h"
#include "gui/ReadFailureLine.h"
#include "gui/StoreChange.h"
#include "gui/StoringTextPrompt.h"
#include "ui_DialogCompetitorManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QProgressDialog>
#include <QStandardItemModel>

namespace {

// Shown as it is, like the program's other fixed help texts.
const char kFeatureDescription[] =
    "Feature Description:<br>Competitor feature can detect the position of same keywords for your competitors URLs "
    "when you updating your keywords, this will increase the query times when updating, also means it might cause "
    "more \"Update Failed\" message in Quorvane.<br>How to use:<br>1. Add the competitor URL for a profile.<br>2. "
    "Enable the competitor feature: <br> go to \"Advanced\" settings page, check the box labeled \"Enable "
    "competitor mode\".";

const QLatin1String kDayFormat("yyyy-MM-dd");
const QLatin1String kEntrySeparator("( # )");

// One slice of the rebuild reads keywords for about this long before the
// window gets its events again.
constexpr int kFillSliceMs = 30;

// Column widths by header; any other header gets the variant width.
struct ColumnWidth
{
    const char* header;
    int width;
};
const ColumnWidth kNarrowColumns[] = {{"compe", 80}, {"Best", 80}};
constexpr int kVariantColumnWidth = 110;
const QLatin1String kExtraInfoHeader("Extra Info");

} // namespace

struct DialogCompetitorManager::TableFill
{
    QString profile;
    QString from;
    QString to;
    bool groupEngineMode = false;
    QStringList keywordsWithoutGroup;
    std::unique_ptr<CompetitorRankTable> table;
    OwnedObjects<Keyword> keywords;
    int next = 0;
    // A read of the table met damage in the data file.
    bool unread = false;
};

DialogCompetitorManager::DialogCompetitorManager(ProfileSession* session, QWidget* parent)
    : QDialog(parent), m_session(session), m_ui(new Ui_DialogCompetitorManager)
{
    m_ui->setupUi(this);
    m_ui->labelFeatureDescription->setText(QString::fromLatin1(kFeatureDescription));
    m_ui->pushButtonGenerateCompeQuickReport->hide();

    summaryModel = new QStandardItemModel(this);
    summaryTable = new KeywordsSummaryTable(summaryModel);
    summaryTable->verticalHeader()->show();
    m_ui->verticalLayoutTable->addWidget(summaryTable);
    m_ui->verticalFrameTable->setMinimumHeight(200);

    m_ui->splitter->setStretchFactor(0, 1);
    m_ui->splitter->setStretchFactor(1, 4);
    MaximisedWindow::ask(this);

    m_fillTimer.setSingleShot(true);
    m_fillTimer.setInterval(0);
    connect(&m_fillTimer, &QTimer::timeout, this, &DialogCompetitorManager::fillNextRows);

    // The day the program counts as today, not the wall clock's.
    m_ui->calendarWidget->setSelectedDate(ProgramClock::today());
    connectSelectors();
    fillProfileList();
}

DialogCompetitorManager::~DialogCompetitorManager()
{
    m_fillTimer.stop();
    m_fill.reset();
    hideBusy();
    delete m_ui;
}

bool DialogCompetitorManager::isRefreshing() const
{
    return m_fill != nullptr;
}

void DialogCompetitorManager::connectSelectors()
{
    // Every change of the current entry counts, also one between two
    // entries of the same text.
    connect(m_ui->comboBoxProfile, &QComboBox::currentIndexChanged, this,
            [this](int index) { slotProfileSelectionChanged(m_ui->comboBoxProfile->itemText(index)); });
    connect(m_ui->comboBoxCompetitorUrl, &QComboBox::currentIndexChanged, this,
            [this](int index) { slotCompetitorSelectionChanged(m_ui->comboBoxCompetitorUrl->itemText(index)); });
    connect(m_ui->calendarWidget, &QCalendarWidget::selectionChanged, this,
            &DialogCompetitorManager::slotDateSelectionChanged);
}

void DialogCompetitorManager::fillProfileList()
{
    m_ui->comboBoxProfile->clear();
    m_ui->comboBoxProfile->addItems(m_session->profileUrls());
}

void DialogCompetitorManager::fillCompetitorsListForProfile(const QString& profile)
{
    if (profile.isEmpty())
        return;
    m_ui->comboBoxCompetitorUrl->clear();
    const DamageWatch read;
    const QStringList competitors = SqlDb::instance()->competitorListOfProfile(profile);
    // A list that could not be read is shown as such, not as no competitors.
    if (!m_ui->labelReadFailure->tell(read, tr("The competitor URLs of the profile could not be read.")))
        m_ui->comboBoxCompetitorUrl->addItems(competitors);
}

QStringList DialogCompetitorManager::dateList()
{
    const DamageWatch read;
    QStringList days = SqlDb::instance()->compeDateListForProfile(m_ui->comboBoxProfile->currentText());
    m_ui->labelReadFailure->tell(read, tr("The days with competitor ranks could not be read."));
    days.removeDuplicates();
    return days;
}

void DialogCompetitorManager::fillHeadersForProfile(const QString&, const QStringList& engineKeys)
{
    summaryModel->clear();
    const QList<QStandardItem*> headers = CompetitorRankTable::headerItems(engineKeys);
    summaryModel->setColumnCount(int(headers.size()));
    for (int column = 0; column < headers.size(); ++column)
        summaryModel->setHorizontalHeaderItem(column, headers.at(column));
}

void DialogCompetitorManager::slotProfileSelectionChanged(const QString& profile)
{
    fillCompetitorsListForProfile(profile);
    refreshTableData();
}

void DialogCompetitorManager::slotCompetitorSelectionChanged(const QString&)
{
    refreshTableData();
}

void DialogCompetitorManager::slotDateSelectionChanged()
{
    refreshTableData();
}

void DialogCompetitorManager::refreshTableData()
{
    // A rebuild still running belongs to the old choice.
    m_fillTimer.stop();
    m_fill.reset();
    summaryTable->setSortingEnabled(false);
    summaryModel->clear();

    const QString profile = m_ui->comboBoxProfile->currentText();
    const QString competitor = m_ui->comboBoxCompetitorUrl->currentText();
    const QDate day = m_ui->calendarWidget->selectedDate();
    m_ui->calendarWidget->setNoteDateList(dateList());
    if (profile.isEmpty() || competitor.isEmpty()) {
        tellTableRead(false);
        hideBusy();
        return;
    }
    startFill(profile, competitor, day);
}

void DialogCompetitorManager::startFill(const QString& profile, const QString& competitor, const QDate& day)
{
    SqlDb* store = SqlDb::instance();
    ProgramOptions* options = ProgramOptions::instance();
    showBusy();

    m_fill = std::make_unique<TableFill>();
    m_fill->profile = profile;
    m_fill->from = day.toString(kDayFormat);
    m_fill->to = day.addDays(1).toString(kDayFormat);
    m_fill->groupEngineMode = options->isEnableGroupEngineMode;
    m_fill->keywordsWithoutGroup = m_session->keywordsInGroup(profile, QString());
    const DamageWatch reads;
    const QStringList engineKeys = store->fullEngineListByProject(profile);
    m_fill->table =
        std::make_unique<CompetitorRankTable>(engineKeys, competitor, options->getResultDepth(), ProgramClock::today());
    // The keywords in the store's order; each one's results of the day are
    // read when its row is made.
    m_fill->keywords.reset(store->keywordsInDbForProfile(profile));
    m_fill->unread = reads.metDamage();
    fillHeadersForProfile(profile, engineKeys);
    m_fillTimer.start();
}

void DialogCompetitorManager::fillNextRows()
{
    if (!m_fill)
        return;
    SqlDb* store = SqlDb::instance();
    QElapsedTimer slice;
    slice.start();
    // Each slice watches its own reads: other reads of the program may
    // come between two slices.
    const DamageWatch reads;
    while (!m_fill->unread && m_fill->next < m_fill->keywords.size()) {
        Keyword* keyword = m_fill->keywords.at(m_fill->next++);
        if (m_fill->groupEngineMode && !m_fill->keywordsWithoutGroup.contains(keyword->name()))
            continue;
        const OwnedObjects<EngineItem> results(
            store->enginesInDateRange(m_fill->profile, keyword->name(), m_fill->from, m_fill->to));
        // The first read that meets damage ends the fill.
        if (reads.metDamage()) {
            m_fill->unread = true;
            break;
        }
        keyword->clearEngines();
        keyword->setEngines(results.list());
        appendRowOf(*keyword);
        keyword->clearEngines();
        if (slice.elapsed() >= kFillSliceMs) {
            m_fillTimer.start();
            return;
        }
    }
    finishFill();
}

void DialogCompetitorManager::appendRowOf(const Keyword& keyword)
{
    const QList<QStandardItem*> cells = m_fill->table->rowFor(keyword);
    const int row = summaryModel->rowCount();
    summaryModel->appendRow(cells.first());
    for (int column = 1; column < cells.size(); ++column) {
        if (cells.at(column))
            summaryModel->setItem(row, column, cells.at(column));
    }
}

void DialogCompetitorManager::finishFill()
{
    // Rows read before the damage are not the profile's keywords of the
    // day: none is shown.
    if (m_fill->unread)
        summaryModel->removeRows(0, summaryModel->rowCount());
    tellTableRead(m_fill->unread);
    m_fill.reset();
    hideBusy();
    sizeColumns();
    summaryTable->setSortingEnabled(true);
}

void DialogCompetitorManager::tellTableRead(bool unread)
{
    m_ui->labelReadFailure->tell(unread, unread, tr("The ranks of the day could not be read."));
}

void DialogCompetitorManager::sizeColumns()
{
    // The keyword column at the width the user gave it, else at that of
    // the keywords, but never so wide that the ranks leave the view.
    summaryTable->fitKeywordColumn();
    for (int column = 1; column < summaryModel->columnCount(); ++column) {
        const QString header = summaryModel->horizontalHeaderItem(column)->text();
        int width = kVariantColumnWidth;
        if (header == kExtraInfoHeader)
            width = extraInfoColumnWidth;
        for (const ColumnWidth& narrow : kNarrowColumns) {
            if (header == QLatin1String(narrow.header))
                width = narrow.width;
        }
        summaryTable->setColumnWidth(column, width);
    }
}

void DialogCompetitorManager::showBusy()
{
    if (!m_busy) {
        m_busy = new QProgressDialog(tr("Quorvane is loading data from database now... please wait..."), QString(), 0,
                                     0, this);
        m_busy->setWindowTitle(tr("Loading Data"));
        m_busy->setWindowModality(Qt::WindowModal);
        m_busy->setAutoClose(true);
    }
    m_busy->show();
    if (!m_busyCursor) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_busyCursor = true;
    }
}

void DialogCompetitorManager::hideBusy()
{
    if (m_busyCursor) {
        QApplication::restoreOverrideCursor();
        m_busyCursor = false;
    }
    if (m_busy)
        m_busy->close();
}

bool DialogCompetitorManager::isKnownCompetitor(const QString& profile, const QString& competitor) const
{
    // The store keeps one entry per site in any letter case: a text that
    // differs only in case would not be stored, so it is refused here.
    for (const QString& stored : SqlDb::instance()->competitorListOfProfile(profile)) {
        if (stored.section(kEntrySeparator, 0, 0).compare(competitor, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void DialogCompetitorManager::on_pushButtonAddCompetitor_clicked()
{
    const QString profile = m_ui->comboBoxProfile->currentText();
    if (profile.isEmpty())
        return;
    const QString title = tr("Add Competitor URL");
    // Blanks alone name no site; they would be listed here but never stored.
    const auto refusedOutright = [&](const QString& typed) {
        const QString competitor = typed.trimmed();
        if (competitor.isEmpty())
            return true;
        if (isKnownCompetitor(profile, competitor)) {
            ModalSeam::information(this, title, tr("This competitor URL already exist, please enter a new one!"),
                                   QMessageBox::Ok);
            return true;
        }
        return CompetitorEntry::refusedAddress(this, title, competitor);
    };
    // Asked again, with what was typed, while the data file refuses it.
    QString competitor;
    if (!StoringTextPrompt::ask(this,
                                {title, tr("Please enter the competitor URL for profile <b>%1</b>").arg(profile), {}},
                                refusedOutright, [&](const QString& typed) {
                                    competitor = typed.trimmed();
                                    return CompetitorEntry::store(m_session, this, title, competitor, profile);
                                }))
        return;
    // The first competitor of the list becomes current and fills the table.
    m_ui->comboBoxCompetitorUrl->addItem(competitor);
}

void DialogCompetitorManager::on_pushButtonRemoveCompetitor_clicked()
{
    const QString profile = m_ui->comboBoxProfile->currentText();
    const QString title = tr("Remove Competitor URL");
    if (m_ui->comboBoxCompetitorUrl->count() == 0) {
        ModalSeam::information(this, title, tr("There is no competitor URL in profile <b>%1</b>!").arg(profile),
                               QMessageBox::Ok);
        return;
    }
    const QString competitor = m_ui->comboBoxCompetitorUrl->currentText();
    const QMessageBox::StandardButton answer = ModalSeam::information(
        this, title, tr("Are you sure you want to remove this competitor URL: %1").arg(competitor),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    if (!StoreChange::runOrWarn(m_session->store(), this, title, tr("The competitor URL could not be removed."),
                                [&] { return m_session->removeCompetitor(profile, competitor); }))
        return;
    m_ui->comboBoxCompetitorUrl->removeItem(m_ui->comboBoxCompetitorUrl->currentIndex());
}
