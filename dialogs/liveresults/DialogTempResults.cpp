#include "dialogs/liveresults/DialogTempResults.h"

#include "core/catalog/EngineImages.h"
#include "core/catalog/EngineLabels.h"
#include "core/checking/KeywordService.h"
#include "core/session/ProfileSession.h"
#include "core/store/DamageWatch.h"
#include "core/store/SqlDb.h"
#include "dialogs/liveresults/OwnSiteMatcher.h"
#include "gui/MaximisedWindow.h"
#include "gui/ReadFailureLine.h"
#include "platform/DesktopOpener.h"
#include "ui_DialogTempResults.h"

#include <QColor>
#include <QUrl>

namespace {

// The only record of which rows are the site's own.
const QColor kOwnRowColour(Qt::yellow);

} // namespace

DialogTempResults::DialogTempResults(ProfileSession* session, QWidget* parent)
    : QDialog(parent), m_ui(new Ui_DialogTempResults), m_session(session)
{
    m_ui->setupUi(this);
    m_ui->progressBar->hide();
    m_ui->pushButtonGetResults->setDefault(true);
    MaximisedWindow::ask(this);

    keywordService = createService();
    connect(m_ui->radioButtonAllResults, &QRadioButton::toggled, this, &DialogTempResults::filterResults);
    connect(m_ui->radioButtonSelfResults, &QRadioButton::toggled, this, &DialogTempResults::filterResults);
    connect(m_ui->comboBoxProfile, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QString profile = m_ui->comboBoxProfile->itemText(index);
        loadEngines(profile);
        loadKeywords(profile);
    });
    connect(m_ui->tableWidgetResults, &QTableWidget::itemDoubleClicked, this, &DialogTempResults::openResultAddress);
    connect(this, &QDialog::finished, this, &DialogTempResults::giveUpFetch);
    loadProfiles();
}

DialogTempResults::~DialogTempResults()
{
    delete m_ui;
}

KeywordService* DialogTempResults::createService()
{
    auto* service = new KeywordService(this);
    connect(service, &KeywordService::keywordCheckFinished, this, &DialogTempResults::handleKeywordServiceFinished);
    return service;
}

void DialogTempResults::loadProfiles()
{
    m_ui->comboBoxProfile->clear();
    m_ui->comboBoxProfile->addItems(m_session->profileUrls());
}

void DialogTempResults::loadEngines(const QString& proUrl)
{
    if (proUrl.isEmpty())
        return;
    const DamageWatch read;
    const QStringList keys = SqlDb::instance()->enginesForProfile(proUrl).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // No engine to choose is then not a profile without engines.
    m_ui->labelReadFailure->tell(read, tr("The search engines of the profile could not be read."));
    m_ui->comboBoxSearchEngine->clear();
    // The fetch takes its engine from the label's host part.
    for (const QString& key : keys)
        m_ui->comboBoxSearchEngine->addItem(iconForEngine(key.section(QLatin1Char('_'), 0, 0)),
                                            simpleTextForEngine(key));
}

void DialogTempResults::loadKeywords(const QString& proUrl)
{
    if (proUrl.isEmpty())
        return;
    m_ui->comboBoxKeyword->clear();
    m_ui->comboBoxKeyword->addItems(m_session->keywordNames(proUrl));
}

void DialogTempResults::on_pushButtonGetResults_clicked()
{
    const QString keyword = m_ui->comboBoxKeyword->currentText();
    const QString engine = m_ui->comboBoxSearchEngine->currentText().section(QLatin1Char(' '), 0, 0);
    setFetching(true);
    // The pages load in nested event loops and the list arrives inside this
    // call. The window may be closed, or go away altogether, before the call
    // returns: nothing may follow it here.
    keywordService->getTempResultsForKeyword(keyword, engine);
}

void DialogTempResults::setFetching(bool fetching)
{
    m_fetching = fetching;
    m_ui->comboBoxProfile->setEnabled(!fetching);
    m_ui->comboBoxKeyword->setEnabled(!fetching);
    m_ui->comboBoxSearchEngine->setEnabled(!fetching);
    // A second fetch inside the first one's wait would nest without end.
    m_ui->pushButtonGetResults->setEnabled(!fetching);
    if (fetching) {
        m_ui->progressBar->setRange(0, 0);
        m_ui->progressBar->setValue(0);
    }
    m_ui->progressBar->setVisible(fetching);
}

void DialogTempResults::giveUpFetch()
{
    if (!m_fetching)
        return;
    // The running fetch ends after its current page once its service is
    // gone, and reports nothing; a new service serves the next fetch.
    delete keywordService;
    keywordService = createService();
    setFetching(false);
}

void DialogTempResults::handleKeywordServiceFinished(const QStringList& results)
{
    setFetching(false);
    // A fetch that found nothing keeps the rows of the last one.
    if (results.isEmpty())
        return;
    listResults(results);
}

void DialogTempResults::listResults(const QStringList& results)
{
    QTableWidget* table = m_ui->tableWidgetResults;
    table->clear();
    table->setColumnCount(1);
    table->setRowCount(int(results.size()));
    table->setHorizontalHeaderLabels({tr("URL")});
    const OwnSiteMatcher ownSite(m_ui->comboBoxProfile->currentText());
    for (int row = 0; row < results.size(); ++row) {
        auto* item = new QTableWidgetItem(results.at(row));
        if (ownSite.isOwnAddress(results.at(row)))
            item->setBackground(kOwnRowColour);
        table->setItem(row, 0, item);
    }
    table->resizeColumnToContents(0);
    // Rows keep the visibility of the row that had their place before: the
    // chosen filter has to be applied to the new list.
    filterResults();
}

void DialogTempResults::filterResults()
{
    QTableWidget* table = m_ui->tableWidgetResults;
    const bool ownOnly = m_ui->radioButtonSelfResults->isChecked();
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* item = table->item(row, 0);
        const bool own = item && item->background().color() == kOwnRowColour;
        table->setRowHidden(row, ownOnly && !own);
    }
}

void DialogTempResults::openResultAddress(QTableWidgetItem* item)
{
    // Addresses come from the engines' pages: only web addresses open.
    // Addresses listed without a scheme ("www.example.com/") are web ones.
    DesktopOpener::openFoundAddress(item->text());
}
