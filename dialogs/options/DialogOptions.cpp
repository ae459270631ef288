/*
 * Edits the program's options page by page. The constructor builds the left menu from kMenuPages,
 * fills the codec list, and loads every widget from ProgramOptions. OK writes the widgets back
 * through setOptionsValues before accepting. The menu tree and the stacked widget share indices,
 * so the current menu entry picks the page and is drawn bold. Several index combo boxes map to
 * stored numbers with an offset, or leave the stored value alone when it is not listed. The report
 * caption buttons are the exception: each writes its caption into the options as soon as it is
 * edited.
 */
#include "dialogs/options/DialogOptions.h"

#include "core/ProgramClock.h"
#include "ui_DialogOptions.h"

#include "core/options/ProgramOptions.h"
#include "gui/ModalSeam.h"
#include "platform/DesktopOpener.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <QTextCodec>
#include <QTreeWidgetItem>

#include <algorithm>
#include <functional>

namespace {

// The menu entries in page order; page i of the stack belongs to entry i.
struct MenuPage
{
    // Marked with QT_TRANSLATE_NOOP in the DialogOptions context, so that tr() in createMenu finds
    // the translation at run time.
    const char* text;
    // A Qt resource path, given to QIcon as it is.
    const char* icon;
};

// Seven entries. createMenu makes one top-level tree item per entry, so this order must match the
// order of the stack's pages.
const MenuPage kMenuPages[] = {
    {QT_TRANSLATE_NOOP("DialogOptions", "General"), ":options.png"},
    {QT_TRANSLATE_NOOP("DialogOptions", "Automatic"), ":export48.png"},
    {QT_TRANSLATE_NOOP("DialogOptions", "Schedule"), ":schedule.png"},
    {QT_TRANSLATE_NOOP("DialogOptions", "API Key"), ":key.png"},
    {QT_TRANSLATE_NOOP("DialogOptions", "Report"), ":report.png"},
    {QT_TRANSLATE_NOOP("DialogOptions", "Updates"), ":Download.png"},
    {QT_TRANSLATE_NOOP("DialogOptions", "Advanced"), ":advanced.png"},
};

// Neutral sample site for the simple-file-name example.
constexpr char kExampleSiteName[] = "quorvane.example";

// The result depths the page offers; the last one is the default.
constexpr int kDefaultResultDepth = 100;

// What "Daily" and "Weekly" store: the update check adds the value in days
// to the date of the last check.
constexpr int kCheckUpdatesDaily = 0;
// Weekly is stored as 8, and any stored value of kFirstWeeklyValue or more loads as "Weekly"
// again, so the choice survives a load and store.
constexpr int kCheckUpdatesWeekly = 8;
constexpr int kFirstWeeklyValue = 7;

// The checkbox loads checked only for a stored 0. Unchecked stores 99, so any other stored value
// becomes 99 on the next OK.
constexpr int kSortKeywordsByCreatedTime = 0;
constexpr int kSortKeywordsOtherwise = 99;

// Row of the customized entry in the profile sort list; showSortByCustomizedMsg compares against
// it.
constexpr int kSortCustomized = 2;

// Keeps the page menu narrow so the stack gets the rest of the width.
constexpr int kMenuMaximumWidth = 180;
// Classic font weights, which fontWeight turns into QFont weights.
constexpr int kBoldWeight = 75;
constexpr int kNormalWeight = 50;

// Qt 6 fonts take weights on the 1..1000 scale; the menu's bold and normal
// are the classic 75 and 50.
QFont::Weight fontWeight(int classicWeight)
{
    // Only two weights come out: 75 or more gives QFont::Bold, and anything below, such as 50,
    // gives QFont::Normal.
    return classicWeight >= kBoldWeight ? QFont::Bold : QFont::Normal;
}

void setItemWeight(QTreeWidgetItem* item, int classicWeight)
{
    // The item's font is copied so that only its weight changes while family and size stay.
    QFont font = item->font(0);
    font.setWeight(fontWeight(classicWeight));
    item->setFont(0, font);
}

// Codec numbers ascending, the non-negative ones before the negative ones.
QList<int> orderedCodecNumbers()
{
    QList<int> numbers = QTextCodec::availableMibs();
    std::sort(numbers.begin(), numbers.end());
    // stable_partition keeps the ascending order within each half. Example: {-5, 106, 3, -1} sorts
    // to -5, -1, 3, 106 and comes out as 3, 106, -5, -1.
    std::stable_partition(numbers.begin(), numbers.end(), [](int mib) { return mib >= 0; });
    return numbers;
}

QString codecEntryText(QTextCodec* codec)
{
    // The entry shows the codec name followed by each alias, joined with " / ".
    QString text = QString::fromLatin1(codec->name());
    const QList<QByteArray> aliases = codec->aliases();
    for (const QByteArray& alias : aliases)
        text += QStringLiteral(" / ") + QString::fromLatin1(alias);
    return text;
}

// An index combo box without a current entry leaves its option as it was,
// so that a stored value the list cannot show is never replaced by -1.
void storeIndex(const QComboBox* comboBox, int offset, const std::function<void(int)>& store)
{
    // The offset turns a list row into the stored number; the schedule days pass 1, so row 0
    // stores 1.
    if (comboBox->currentIndex() >= 0)
        store(comboBox->currentIndex() + offset);
}

} // namespace

// lastPage picks the page to open on; -1 leaves the stack on the form's own page.
DialogOptions::DialogOptions(ProgramOptions* options, int lastPage, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_ui(std::make_unique<Ui_DialogOptions>()), options(options), lastPageViewed(lastPage)
{
    m_ui->setupUi(this);

    resize(865, 500);
    m_ui->treeWidget->setMaximumWidth(kMenuMaximumWidth);
    // The pointing-hand cursor is set on the viewport, where the items are drawn.
    m_ui->treeWidget->viewport()->setCursor(Qt::PointingHandCursor);

    // Options without a use on this platform: loaded and stored so that
    // their values survive, but not shown.
    m_ui->groupBoxAppAutomatic->hide();

    m_ui->labelIntro->setText(tr(
        "Search Engine API Keys With search API Keys make sure you never violate search policies.<br>Important:Google "
        "API keys limit the number 1000 of searches one day.(Also only return 64 results for a keyword)<br>Yahoo! API "
        "keys limit the number 5000 of searches one day."));

    // The advanced page has one tab; hiding its bar lets the tab fill the page.
    m_ui->tabWidgetAdvanced->setStyleSheet(QStringLiteral("QTabBar::tab{width: 0;height: 0;}"));

    // Only hidden: the encoding list is still filled, and its choice is still stored on OK.
    m_ui->groupBoxReportEncoding->hide();

    // The menu is built first, so setInitialOptionsValues records in lastPageViewed the page that
    // createMenu leaves current.
    createMenu();

    // Fills codecs and the combo box together; storeReportEncoding relies on their rows matching.
    loadEncodingListForReport();
    setInitialOptionsValues();

    // setCurrentIndex emits no currentIndexChanged when the stored format is already row 0, so the
    // example label is filled here directly.
    on_comboBoxDateFormat_currentIndexChanged(options->getReportDateFormat());
    showSimpleNameExample();
    showReportTextCaptions();

    // Connected last, so that loading the list never shows the sort message.
    connect(m_ui->comboBoxProfileListSort, &QComboBox::currentIndexChanged, this,
            &DialogOptions::showSortByCustomizedMsg);
}

DialogOptions::~DialogOptions() = default;

// The page open at the last OK, or the page the window opened on if OK was never pressed.
int DialogOptions::getLastPageViewed()
{
    return lastPageViewed;
}

void DialogOptions::createMenu()
{
    QTreeWidget* tree = m_ui->treeWidget;
    tree->header()->hide();
    // Connected before the items exist, so the setCurrentItem below already switches the page and
    // bolds the entry.
    connect(tree, &QTreeWidget::currentItemChanged, this, &DialogOptions::menuCurrentItemChanged);

    for (const MenuPage& page : kMenuPages) {
        auto* item = new QTreeWidgetItem(tree);
        item->setText(0, tr(page.text));
        item->setIcon(0, QIcon(QString::fromLatin1(page.icon)));
        // The first entry is only marked selected; it is not made current, so it is not bolded.
        if (tree->topLevelItemCount() == 1)
            item->setSelected(true);
    }

    // -1 keeps the stack's own page. A page number without a tree item leaves the menu with no
    // current entry.
    if (lastPageViewed != -1) {
        m_ui->stackedWidget->setCurrentIndex(lastPageViewed);
        if (QTreeWidgetItem* item = tree->topLevelItem(lastPageViewed))
            tree->setCurrentItem(item);
    }
}

void DialogOptions::menuCurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    // The item's top-level row is its page number, because the items were created in kMenuPages
    // order.
    m_ui->stackedWidget->setCurrentIndex(m_ui->treeWidget->indexOfTopLevelItem(current));
    if (current)
        setItemWeight(current, kBoldWeight);
    if (previous)
        setItemWeight(previous, kNormalWeight);
}

void DialogOptions::on_pushButtonOk_clicked()
{
    // Stores before accepting, so the caller sees the new values once exec returns Accepted.
    setOptionsValues();
    accept();
}

void DialogOptions::on_pushButtonCancel_clicked()
{
    // Nothing from the pages is stored here, but captions edited with the caption buttons are
    // already in the options.
    reject();
}

void DialogOptions::loadEncodingListForReport()
{
    // The stored name is looked up first. An unknown name falls back to the locale codec, which
    // then selects its entry if it is listed.
    QTextCodec* preferred = QTextCodec::codecForName(options->getReportEncoding().toLatin1());
    if (!preferred)
        preferred = QTextCodec::codecForLocale();

    QComboBox* list = m_ui->comboBoxReportEncodingList;
    const QList<int> numbers = orderedCodecNumbers();
    for (int mib : numbers) {
        QTextCodec* codec = QTextCodec::codecForMib(mib);
        // A number without a codec gets neither an entry nor a slot in codecs, which keeps the two
        // in step row for row.
        if (!codec)
            continue;
        codecs.append(codec);
        list->addItem(codecEntryText(codec));
        // Compared by pointer, so the entry whose codec is the object found above becomes current.
        if (codec == preferred)
            list->setCurrentIndex(list->count() - 1);
    }
}

void DialogOptions::loadResultDepth()
{
    // The stored depth is matched against the entries' text, exactly and case-sensitively.
    const int index = m_ui->comboBoxResultDepth->findText(QString::number(options->getResultDepth()),
                                                          Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A depth the list does not offer would leave no entry and store 0, which
    // makes the checks send no request: show the default depth instead.
    m_ui->comboBoxResultDepth->setCurrentIndex(
        index >= 0 ? index : m_ui->comboBoxResultDepth->findText(QString::number(kDefaultResultDepth)));
}

void DialogOptions::setInitialOptionsValues()
{
    // Read after createMenu, so it is the page the window opened on.
    lastPageViewed = m_ui->stackedWidget->currentIndex();

    m_ui->checkBoxRunAppOnStartup->setChecked(options->getRunOnWindowsStartup());
    m_ui->checkBoxAutoUpdateAllProfiles->setChecked(options->getAutoUpdateOnStartup());
    m_ui->checkBoxAutoPopupMessage->setChecked(options->getShowPopupAfterProfilesAutoUpdated());
    m_ui->spinBoxPopupMessageSecs->setValue(options->getPopupMessageDisplayTime());
    m_ui->spinBoxCheckKeywordDelay->setValue(options->getCheckKeywordDelay());
    loadResultDepth();
    m_ui->checkBoxAutoMinimizeToTray->setChecked(options->getIsAutoMinimizeToSystemTray());
    // These boxes take the stored number as a row. A number outside the list leaves no current
    // entry, and storeIndex then keeps the stored value.
    m_ui->comboBoxDefaultDateRange->setCurrentIndex(options->getDefaultDateRange());
    m_ui->comboBoxApplyDelayOnEngine->setCurrentIndex(options->getApplyDelayIndex());
    m_ui->comboBoxProfileListSort->setCurrentIndex(options->getSortProfileListBy());
    m_ui->groupBoxAdvancedDelay->setChecked(options->isUseAdvancedDelay);
    m_ui->spinBoxNumberKeywordsCycle->setValue(options->numberOfKeywordsInCycle);
    m_ui->spinBoxNumberMinuteCycle->setValue(options->minutesOfPerCycle);
    m_ui->checkBoxIsLoadLastCategory->setChecked(options->isLoadLastCategory);

    m_ui->checkBoxAutoExportProfiles->setChecked(options->getAutoExportProfilesData());
    m_ui->checkBoxAutoExportProfilesBySchedule->setChecked(options->getAutoExportProfilesDataBySchedule());
    m_ui->lineEditExportFileLocation->setText(options->getAutoExportLocation());
    // A stored format that is not listed gives -1 and no current entry, and setOptionsValues then
    // leaves the format as it was.
    m_ui->comboBoxExportFormat->setCurrentIndex(m_ui->comboBoxExportFormat->findText(
        options->getAutoExportFormat(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    m_ui->checkBoxUseSimpleNameForAutoReport->setChecked(options->getIsUseSimpleNameForAutoReport());
    m_ui->checkBoxAddWeekMonthcolumnForDefaultReport->setChecked(options->getIsAddWeekMonthColumnForAutoReport());

    m_ui->groupBoxScheduleEnabled->setChecked(options->getIsScheduleEnabled());
    // Stored periods count from 1 and rows from 0, so a stored 3 selects row 2.
    m_ui->comboBoxScheduleDay->setCurrentIndex(options->getCheckForScheduleEvery() - 1);
    // Only the time of the stored schedule start is shown; composedScheduleTime keeps its date.
    const QDateTime scheduled = QDateTime::fromString(options->getLastScheduleTime(), Qt::ISODate);
    if (scheduled.isValid())
        m_ui->timeEditScheduleTime->setTime(scheduled.time());

    m_ui->lineEditBingApiKey->setText(options->getBingApi());
    m_ui->lineEditGoogleApiKey->setText(options->getGoogleApi());
    m_ui->lineEditYahooApiKey->setText(options->getYahooApi());
    m_ui->groupBoxUseGoogleApi->setChecked(options->getIsUseGoogleApi());
    m_ui->groupBoxUseBingApi->setChecked(options->getIsUseBingApi());
    m_ui->groupBoxUseYahooApi->setChecked(options->getIsUseYahooApi());

    m_ui->lineEditCompanyName->setText(options->getCompanyName());
    m_ui->lineEditCompanyEmail->setText(options->getCompanyEmail());
    m_ui->lineEditLogo->setText(options->getCompanyLogo());
    m_ui->lineEditCompanyAddress->setText(options->getCompanyAddress());
    m_ui->lineEditTelephone->setText(options->getCompanyTelephone());
    m_ui->lineEditWebsite->setText(options->getCompanyWebsite());
    m_ui->comboBoxDateFormat->setCurrentIndex(options->getReportDateFormat());
    m_ui->checkBoxIsInsertLogo->setChecked(options->getIsInsertCompanyLogo());

    m_ui->groupBoxCheckUpdatesStartup->setChecked(options->getCheckForUpdatesOnStartup());
    // Every value below a week (the default 1 among them) reads as "Daily".
    m_ui->comboBoxCheckUpdatesDuration->setCurrentIndex(options->getCheckForUpdatesEvery() >= kFirstWeeklyValue ? 1
                                                                                                                : 0);

    m_ui->checkBoxSortKeywordsByCreatedTime->setChecked(options->sortKeywordsBy == kSortKeywordsByCreatedTime);
    m_ui->checkBoxEnableCompetitorMode->setChecked(options->isEnableCompetitorMode);
    m_ui->checkBoxGroupEngineMode->setChecked(options->isEnableGroupEngineMode);
}

void DialogOptions::storeResultDepth()
{
    bool isNumber = false;
    // The depth comes from the entry's text, not its row; text that is not a number leaves the
    // stored depth unchanged.
    const int depth = m_ui->comboBoxResultDepth->currentText().toInt(&isNumber);
    if (isNumber)
        options->setResultDepth(depth);
}

QString DialogOptions::composedScheduleTime() const
{
    const QDateTime stored = QDateTime::fromString(options->getLastScheduleTime(), Qt::ISODate);
    const int periodIndex = m_ui->comboBoxScheduleDay->currentIndex();
    // Row 0 means every 1 day; with no current row, the stored period is used.
    const int periodDays = periodIndex >= 0 ? periodIndex + 1 : options->getCheckForScheduleEvery();

    // Without a valid stored start, the next run is one period from now; for example, row 2 puts
    // it three days ahead.
    QDateTime start = stored.isValid() ? stored : ProgramClock::now().addDays(periodDays);
    const QTime edited = m_ui->timeEditScheduleTime->time();
    // A valid stored start keeps its date and time unless the edited time differs, in which case
    // only the time is replaced.
    if (!stored.isValid() || edited != stored.time())
        start.setTime(edited);
    return start.toString(Qt::ISODate);
}

void DialogOptions::storeReportEncoding()
{
    const int index = m_ui->comboBoxReportEncodingList->currentIndex();
    // The combo row indexes codecs directly, which works because both were filled together.
    if (index >= 0 && index < codecs.size())
        options->setReportEncoding(QString::fromLatin1(codecs.at(index)->name()));
}

void DialogOptions::setOptionsValues()
{
    // The flag stays off for all the setters below and is turned back on only after the last one.
    options->setCanSendUpdateSignal(false);

    options->setRunOnWindowsStartup(m_ui->checkBoxRunAppOnStartup->isChecked());
    options->setAutoUpdateOnStartup(m_ui->checkBoxAutoUpdateAllProfiles->isChecked());
    options->setShowPopupAfterProfilesAutoUpdated(m_ui->checkBoxAutoPopupMessage->isChecked());
    options->setPopupMessageDisplayTime(m_ui->spinBoxPopupMessageSecs->value());
    options->setCheckKeywordDelay(m_ui->spinBoxCheckKeywordDelay->value());
    storeResultDepth();
    options->setIsAutoMinimizeToSystemTray(m_ui->checkBoxAutoMinimizeToTray->isChecked());
    // Each of these index boxes stores its row with no offset; with no current row, the stored
    // value stays.
    storeIndex(m_ui->comboBoxDefaultDateRange, 0, [this](int value) { options->setDefaultDateRange(value); });
    storeIndex(m_ui->comboBoxApplyDelayOnEngine, 0, [this](int value) { options->setApplyDelayIndex(value); });
    storeIndex(m_ui->comboBoxProfileListSort, 0, [this](int value) { options->setSortProfileListBy(value); });
    options->isUseAdvancedDelay = m_ui->groupBoxAdvancedDelay->isChecked();
    options->numberOfKeywordsInCycle = m_ui->spinBoxNumberKeywordsCycle->value();
    options->minutesOfPerCycle = m_ui->spinBoxNumberMinuteCycle->value();
    options->isLoadLastCategory = m_ui->checkBoxIsLoadLastCategory->isChecked();

    options->setAutoExportProfilesData(m_ui->checkBoxAutoExportProfiles->isChecked());
    options->setAutoExportProfilesDataBySchedule(m_ui->checkBoxAutoExportProfilesBySchedule->isChecked());
    options->setAutoExportLocation(m_ui->lineEditExportFileLocation->text());
    // Follows the same rule as storeIndex, but the export format is stored as its text.
    if (m_ui->comboBoxExportFormat->currentIndex() >= 0)
        options->setAutoExportFormat(m_ui->comboBoxExportFormat->currentText());
    options->setIsUseSimpleNameForAutoReport(m_ui->checkBoxUseSimpleNameForAutoReport->isChecked());
    options->setIsAddWeekMonthColumnForAutoReport(m_ui->checkBoxAddWeekMonthcolumnForDefaultReport->isChecked());

    options->setScheduleEnabled(m_ui->groupBoxScheduleEnabled->isChecked());
    // Offset 1 turns row 0 into a period of 1 day, the reverse of the minus one used when loading.
    storeIndex(m_ui->comboBoxScheduleDay, 1, [this](int value) { options->setCheckForScheduleEvery(value); });
    // composedScheduleTime reads the period from the combo box itself, not from the value just
    // stored.
    options->setLastScheduleTime(composedScheduleTime());

    options->setBingApi(m_ui->lineEditBingApiKey->text());
    options->setGoogleApi(m_ui->lineEditGoogleApiKey->text());
    options->setYahooApi(m_ui->lineEditYahooApiKey->text());
    options->setIsUseGoogleApi(m_ui->groupBoxUseGoogleApi->isChecked());
    options->setIsUseBingApi(m_ui->groupBoxUseBingApi->isChecked());
    options->setIsUseYahooApi(m_ui->groupBoxUseYahooApi->isChecked());

    options->setCompanyName(m_ui->lineEditCompanyName->text());
    options->setCompanyEmail(m_ui->lineEditCompanyEmail->text());
    options->setCompanyLogo(m_ui->lineEditLogo->text());
    options->setCompanyAddress(m_ui->lineEditCompanyAddress->text());
    options->setCompanyTelephone(m_ui->lineEditTelephone->text());
    options->setCompanyWebsite(m_ui->lineEditWebsite->text());
    storeIndex(m_ui->comboBoxDateFormat, 0, [this](int value) { options->setReportDateFormat(value); });
    options->setIsInsertCompanyLogo(m_ui->checkBoxIsInsertLogo->isChecked());
    storeReportEncoding();

    options->setCheckForUpdatesOnStartup(m_ui->groupBoxCheckUpdatesStartup->isChecked());
    // Only two values are written back: row 1 gives 8, and any other row gives 0.
    options->setCheckForUpdatesEvery(m_ui->comboBoxCheckUpdatesDuration->currentIndex() == 1 ? kCheckUpdatesWeekly
                                                                                             : kCheckUpdatesDaily);

    options->sortKeywordsBy =
        m_ui->checkBoxSortKeywordsByCreatedTime->isChecked() ? kSortKeywordsByCreatedTime : kSortKeywordsOtherwise;
    options->isEnableCompetitorMode = m_ui->checkBoxEnableCompetitorMode->isChecked();
    options->isEnableGroupEngineMode = m_ui->checkBoxGroupEngineMode->isChecked();

    options->setCanSendUpdateSignal(true);
    // getLastPageViewed hands out the page open at this OK from now on.
    lastPageViewed = m_ui->stackedWidget->currentIndex();
}

QString DialogOptions::customizedText(const QString& current)
{
    bool accepted = false;
    const QString entered = ModalSeam::getText(this, tr("Enter a New Value"), tr("Please enter a new value: "),
                                               QLineEdit::Normal, current, &accepted);
    // Cancel keeps the current text. An accepted text is trimmed, so one made only of blanks gives
    // an empty caption.
    return accepted ? entered.trimmed() : current;
}

void DialogOptions::editReportText(QPushButton* button, QString& option)
{
    // The option field is written at once, not on OK, so Cancel on this window does not undo it.
    const QString text = customizedText(button->text());
    button->setText(text);
    option = text;
}

void DialogOptions::showReportTextCaptions()
{
    // The buttons show the captions themselves, so editing starts from the caption in use.
    m_ui->pushButtonTel->setText(options->telText);
    m_ui->pushButtonEmail->setText(options->emailText);
    m_ui->pushButtonAddress->setText(options->addressText);
    m_ui->pushButtonBasicKPRF->setText(options->kprfText);
    m_ui->pushButtonBasicKPO->setText(options->kpoText);
    m_ui->pushButtonBasicIT10->setText(options->inTop10Text);
    m_ui->pushButtonBasicIT30->setText(options->inTop30Text);
    m_ui->pushButtonBasicIT100->setText(options->inTop100Text);
    m_ui->pushButtonBasicNI100->setText(options->notInTop100Text);
    m_ui->pushButtonBasicSE->setText(options->seText);
    m_ui->pushButtonBasicK->setText(options->keywordText);
}

void DialogOptions::on_pushButtonTel_clicked()
{
    // Every caption button follows this pattern, editing its own caption field in place.
    editReportText(m_ui->pushButtonTel, options->telText);
}

void DialogOptions::on_pushButtonEmail_clicked()
{
    editReportText(m_ui->pushButtonEmail, options->emailText);
}

void DialogOptions::on_pushButtonAddress_clicked()
{
    editReportText(m_ui->pushButtonAddress, options->addressText);
}

void DialogOptions::on_pushButtonBasicKPRF_clicked()
{
    editReportText(m_ui->pushButtonBasicKPRF, options->kprfText);
}

void DialogOptions::on_pushButtonBasicKPO_clicked()
{
    editReportText(m_ui->pushButtonBasicKPO, options->kpoText);
}

void DialogOptions::on_pushButtonBasicIT10_clicked()
{
    editReportText(m_ui->pushButtonBasicIT10, options->inTop10Text);
}

void DialogOptions::on_pushButtonBasicIT30_clicked()
{
    editReportText(m_ui->pushButtonBasicIT30, options->inTop30Text);
}

void DialogOptions::on_pushButtonBasicIT100_clicked()
{
    editReportText(m_ui->pushButtonBasicIT100, options->inTop100Text);
}

void DialogOptions::on_pushButtonBasicNI100_clicked()
{
    editReportText(m_ui->pushButtonBasicNI100, options->notInTop100Text);
}

void DialogOptions::on_pushButtonBasicSE_clicked()
{
    editReportText(m_ui->pushButtonBasicSE, options->seText);
}

void DialogOptions::on_pushButtonBasicK_clicked()
{
    editReportText(m_ui->pushButtonBasicK, options->keywordText);
}

void DialogOptions::on_comboBoxDateFormat_currentIndexChanged(int index)
{
    QString format;
    // Rows 1 and 2 have their own formats; row 0, -1 and any other value show the year-first
    // format.
    switch (index) {
    case 1:
        format = QStringLiteral("MM-dd-yyyy");
        break;
    case 2:
        format = QStringLiteral("dd-MM-yyyy");
        break;
    default:
        format = QStringLiteral("yyyy-MM-dd");
        break;
    }
    // The example is ProgramClock's today in the chosen format.
    m_ui->labelDateFormatExample->setText(tr("Example: ") + ProgramClock::today().toString(format));
}

void DialogOptions::showSimpleNameExample()
{
    // The sample name is the example site, then "_report", then today's month and day as four
    // digits.
    const QString sample = QString::fromLatin1(kExampleSiteName) + QStringLiteral("_report") +
                           ProgramClock::today().toString(QStringLiteral("MMdd"));
    // The sample is escaped because the label shows it as rich text inside the bold markup.
    m_ui->labelSimpleNameExample->setText(QStringLiteral("<b>(") + tr("Example: ") + sample.toHtmlEscaped() +
                                          QStringLiteral(")</b>"));
}

void DialogOptions::on_toolButtonExportLocation_clicked()
{
    // Starts from the process's current folder, not the stored export location.
    const QString folder =
        ModalSeam::getExistingDirectory(this, tr("Select Export Directory"), QDir::currentPath(),
                                        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // A cancelled chooser returns an empty name, which leaves the line edit as it was; the folder
    // is stored only on OK.
    if (!folder.isEmpty())
        m_ui->lineEditExportFileLocation->setText(folder);
}

void DialogOptions::on_toolButtonChooseCompanyLogo_clicked()
{
    // The stored option, not the line edit, gives the start folder.
    const QString logo = options->getCompanyLogo();
    const QString startFolder = logo.isEmpty() ? QDir::currentPath() : QFileInfo(logo).absolutePath();
    const QString file =
        ModalSeam::getOpenFileName(this, tr("Choose Logo"), startFolder, tr("Images (*.png *.jpeg *.jpg)"));
    // A cancelled chooser leaves the logo path as it was; the path is stored only on OK.
    if (!file.isEmpty())
        m_ui->lineEditLogo->setText(file);
}

void DialogOptions::openSignUpPage(const QString& address)
{
    // The callers' addresses go through tr(), so a translation may replace them.
    DesktopOpener::openWebAddress(QUrl(address));
}

void DialogOptions::on_commandLinkButtonCreateGoogleApiKey_clicked()
{
    openSignUpPage(tr("https://developers.google.com/custom-search/v1/introduction"));
}

void DialogOptions::on_commandLinkButtonCreateYahooAccount_clicked()
{
    openSignUpPage(tr("https://developer.yahoo.com/apps/create/"));
}

void DialogOptions::on_commandLinkButtonGetBingApiKey_clicked()
{
    openSignUpPage(tr("https://www.microsoft.com/en-us/bing/apis/bing-web-search-api"));
}

void DialogOptions::showSortByCustomizedMsg(int index)
{
    // Row 2 explains where to set the custom order and any other row warns about a restart. -1, as
    // while the list is cleared, shows nothing.
    if (index == kSortCustomized) {
        ModalSeam::information(this, tr("Sort by Customized"),
                               tr("You could customize the profiles and keywords order by clicking menu <b>Tools -> "
                                  "Manage Profiles and Keywords Order</b> on main window."));
    } else if (index >= 0) {
        ModalSeam::information(this, tr("Sort Settings Changed"),
                               tr("If the sort settings changed from Customized to the other settings, then you need "
                                  "manually restart Quorvane to get the profiles list in right order!"));
    }
}
