#include "dialogs/compare/DialogCompareRank.h"

#include "charts/ChartRanges.h"
#include "charts/ChartScene.h"
#include "charts/ChartView.h"
#include "core/ProgramClock.h"
#include "core/catalog/EngineImages.h"
#include "core/catalog/EngineLabels.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/DamageWatch.h"
#include "core/store/SqlDb.h"
#include "gui/MaximisedWindow.h"
#include "gui/ReadFailureLine.h"
#include "gui/VerticalScrollArea.h"
#include "ui_DialogCompareRank.h"

#include <QListWidgetItem>

#include <algorithm>
#include <iterator>

namespace {

const QLatin1String kAllVariants("All");
// The least height at which the chart shows its dates and a scale of a
// hundred ranks, every other rank labelled, with a legend beside the plot:
// the date band and the margins above and below the plot take 80 pixels.
constexpr int kLeastChartHeight = 160;

} // namespace

DialogCompareRank::DialogCompareRank(ProfileSession* session, QWidget* parent)
    : QDialog(parent), m_ui(new Ui_DialogCompareRank), m_session(session)
{
    m_ui->setupUi(this);
    m_ui->splitter->setStretchFactor(0, 1);
    m_ui->splitter->setStretchFactor(1, 6);

    chartView = new ChartView(m_ui->groupBoxKeywordCompare);
    chartScene = new ChartScene(this);
    chartView->setChartScene(chartScene);
    connect(chartScene, &ChartScene::chartRead, this, [this](bool unread) {
        m_ui->labelReadFailure->tell(unread, unread, tr("The ranks of the keyword could not be read."));
    });
    m_ui->verticalLayoutChart->addWidget(scrollingChart());
    keepHintWhole();
    MaximisedWindow::ask(this);

    // Filled before the connections: filling looks up nothing yet.
    m_ui->comboBoxProfile->addItems(m_session->profileUrls());
    connectSelectors();
    dateRange = DateRange(ProgramOptions::instance()->getDefaultDateRange());
    emitProfileSelectionChanged(m_ui->comboBoxProfile->currentText());
}

DialogCompareRank::~DialogCompareRank()
{
    delete m_ui;
}

QWidget* DialogCompareRank::scrollingChart()
{
    // The chart keeps room for its scale of ranks, its dates and its legend;
    // in a window lower than that (a small screen, large fonts) it scrolls
    // instead of being squeezed, and the window's smallest size stays small.
    chartView->setMinimumHeight(kLeastChartHeight);
    auto* area = new VerticalScrollArea(m_ui->groupBoxKeywordCompare);
    area->setWidget(chartView);
    return area;
}

void DialogCompareRank::keepHintWhole()
{
    // The hint wraps beside the lists, which may be as low as a few lines:
    // however narrow the window, the hint keeps the width in which its lines
    // fit beside them, one line spared for what wrapping leaves at the ends.
    QLabel* hint = m_ui->labelInfo;
    const QFontMetrics metrics(hint->font());
    const int lines = qMax(2, m_ui->listWidgetSEs->minimumSizeHint().height() / metrics.lineSpacing());
    hint->setMinimumWidth(metrics.horizontalAdvance(hint->text()) / (lines - 1));
}

void DialogCompareRank::connectSelectors()
{
    connect(m_ui->lineEditManuallyEnter, &QLineEdit::textEdited, this, &DialogCompareRank::emitKeywordSelectionChanged);
    // Every change of the current entry counts, also one to an entry of the
    // same text, and the change to no entry (an empty text) while clearing.
    connect(m_ui->comboBoxProfile, &QComboBox::currentIndexChanged, this,
            [this](int index) { emitProfileSelectionChanged(m_ui->comboBoxProfile->itemText(index)); });
    connect(m_ui->comboBoxKeyword, &QComboBox::currentIndexChanged, this,
            [this](int index) { emitKeywordSelectionChanged(m_ui->comboBoxKeyword->itemText(index)); });
    connect(m_ui->listWidgetSEs, &QListWidget::currentRowChanged, this, &DialogCompareRank::slotShowLineForSE);
}

void DialogCompareRank::chooseKeyword(const QString& profile, const QString& keyword)
{
    const int profileIndex = m_ui->comboBoxProfile->findText(profile, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (profileIndex < 0)
        return;
    m_ui->comboBoxProfile->setCurrentIndex(profileIndex);
    const int keywordIndex = m_ui->comboBoxKeyword->findText(keyword, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (keywordIndex >= 0)
        m_ui->comboBoxKeyword->setCurrentIndex(keywordIndex);
}

void DialogCompareRank::emitProfileSelectionChanged(const QString&)
{
    m_ui->comboBoxKeyword->clear();
    m_ui->comboBoxKeyword->addItems(m_session->keywordNames(m_ui->comboBoxProfile->currentText()));
}

void DialogCompareRank::emitKeywordSelectionChanged(const QString& keywordName)
{
    fillProfilesWithSameKeyword(keywordName);
}

void DialogCompareRank::fillProfilesWithSameKeyword(const QString& keyword)
{
    currentKeyword = keyword;
    m_ui->listWidgetProfiles->clear();
    m_ui->listWidgetSEs->clear();
    const QStringList profiles = m_session->profilesWithKeyword(keyword);
    if (profiles.size() < 2) {
        // The chart of the last comparison stays.
        m_ui->lblKeywordSelected->setTextOf(tr("Keyword \"<b>%1</b>\" does not appear in more that 2 profiles"),
                                            {keyword});
        return;
    }
    m_ui->lblKeywordSelected->setTextOf(tr("<b>%1</b>"), {keyword});
    m_ui->listWidgetProfiles->addItems(profiles);
    fillEnginesWithProfiles(profiles);
}

QStringList DialogCompareRank::commonEngineKeys(const QStringList& profiles)
{
    SqlDb* store = SqlDb::instance();
    QList<QStringList> keysOfProfiles;
    for (const QString& profile : profiles)
        keysOfProfiles.append(store->fullEngineListByProject(profile));
    QStringList common;
    for (const QString& key : keysOfProfiles.first()) {
        // Exact text: keys that differ in letter case are other variants.
        const bool everywhere = std::all_of(keysOfProfiles.cbegin(), keysOfProfiles.cend(),
                                            [&key](const QStringList& keys) { return keys.contains(key); });
        if (everywhere)
            common.append(key);
    }
    return common;
}

void DialogCompareRank::fillEnginesWithProfiles(QStringList profiles)
{
    m_ui->listWidgetSEs->clear();
    const DamageWatch variantsRead;
    const QStringList common = commonEngineKeys(profiles);
    // Variants read in part are not the ones the profiles share: none is
    // listed, and no chart drawn of them.
    if (m_ui->labelReadFailure->tell(variantsRead, tr("The search engines of the profiles could not be read.")))
        chartScene->clearChart();
    if (common.isEmpty() || variantsRead.metDamage())
        return;

    auto* all = new QListWidgetItem(tr("All"), m_ui->listWidgetSEs);
    all->setData(Qt::UserRole, QString(kAllVariants));
    for (const QString& key : common) {
        auto* item = new QListWidgetItem(iconForEngine(key.section(QLatin1Char('_'), 0, 0)), simpleTextForEngine(key),
                                         m_ui->listWidgetSEs);
        item->setData(Qt::UserRole, key);
    }

    const QDate start = startDateForRange(dateRange);
    chartScene->clear();
    chartScene->generateProfilesForSameKeyword(profiles, common, currentKeyword, start, ProgramClock::today(), 0,
                                               ProgramOptions::instance()->getResultDepth());
}

void DialogCompareRank::slotShowLineForSE(int row)
{
    if (row < 0)
        return;
    const QString key = m_ui->listWidgetSEs->item(row)->data(Qt::UserRole).toString();
    if (key == kAllVariants)
        chartScene->showAllLines();
    else
        chartScene->showThisLine(key);
}

QDate DialogCompareRank::startDateForRange(DateRange range)
{
    ChartRanges::markChosen(this, range);
    return ChartRanges::startDate(range, ProgramClock::today());
}

void DialogCompareRank::changeDateRange(DateRange range)
{
    ChartRanges::markNone(this);
    dateRange = range;
    fillProfilesWithSameKeyword(currentKeyword);
}

void DialogCompareRank::on_toolButtonSevenDays_clicked()
{
    changeDateRange(SevenDays);
}

void DialogCompareRank::on_toolButtonOneMonth_clicked()
{
    changeDateRange(OneMonth);
}

void DialogCompareRank::on_toolButtonThreeMonths_clicked()
{
    changeDateRange(ThreeMonths);
}

void DialogCompareRank::on_toolButtonSixMonths_clicked()
{
    changeDateRange(SixMonths);
}

void DialogCompareRank::on_toolButtonOneYear_clicked()
{
    changeDateRange(OneYear);
}
