// The Options window: its pages and controls, loading the options into the
// controls, storing them on OK (down to the options file), Cancel, and the
// buttons that act on their own.

#include "core/options/ProgramOptions.h"
#include "dialogs/options/DialogOptions.h"
#include "gui/ModalSeam.h"
#include "platform/PlatformPaths.h"
#include "tests/support/DesktopOpenRecorder.h"
#include "tests/support/TemporaryHome.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextCodec>
#include <QTimeEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

namespace {

// One option the window edits: its value before the dialog opens and the
// value that the changes made by changeEveryControl() must store.
struct EditedOption
{
    // The option name without the "configuration/" prefix, which storedValue adds when it reads
    // the file.
    const char* key;
    // Set through setOptionValue before the dialog opens; cancelChangesNothing expects this value
    // back both in memory and on disk.
    QVariant initial;
    // The value the file must hold after changeEveryControl and OK. Its QVariant type decides how
    // sameValue compares it.
    QVariant changed;
};

// These three values are both the answers fed to the choosers in changeEveryControl and the
// expected values in editedOptions, so the two stay in step.
const QString kExportFolder = QStringLiteral("/srv/reports/ranks");
const QString kLogoFile = QStringLiteral("/srv/artwork/logo.png");
const QString kEncodingAfterChange = QStringLiteral("ISO-8859-1");

// Every option on the seven pages except the eleven report texts, which the
// report-text buttons write at once (they have their own test).
QList<EditedOption> editedOptions()
{
    // Each changed value follows from one step in changeEveryControl. resultDepth becomes 30
    // because entry 0 of "30|50|70|100" is chosen. checkForScheduleEvery becomes 7 from entry 6
    // ("Week"), and checkForUpdatesEvery becomes 8 from entry 1 ("Weekly"). sortKeywordsBy becomes
    // 0 when its box is checked. lastScheduleTime keeps its date part and takes the edited time
    // 21:15.
    return {
        {"runOnWindowsStartup", false, true},
        {"autoUpdateOnStartup", false, true},
        {"showPopupAfterProfilesAutoUpdated", true, false},
        {"popupMessageDisplayTime", 5, 42},
        {"checkKeywordDelay", 3, 17},
        {"resultDepth", 100, 30},
        {"minimizeToSystemTray", false, true},
        {"defaultDateRange", 1, 4},
        {"applayDelayIndex", 0, 1},
        {"sortProfileListBy", 0, 1},
        {"isUseAdvancedDelay", false, true},
        {"numberOfKeywordsInCycle", 50, 120},
        {"minutesOfPerCycle", 5, 30},
        {"isLoadLastCategory", false, true},
        {"autoExportProfilesData", false, true},
        {"autoExportProfilesDataBySchedule", false, true},
        {"autoExportLocation", QStringLiteral("/home/user/Documents"), kExportFolder},
        {"autoExportFormat", QStringLiteral("CSV"), QStringLiteral("HTML")},
        {"isUseSimpleNameForAutoReport", false, true},
        {"isAddWeekMonthColumnForAutoReport", false, true},
        {"scheduleEnabled", false, true},
        {"checkForScheduleEvery", 1, 7},
        {"lastScheduleTime", QStringLiteral("2026-03-01T08:30:00"), QStringLiteral("2026-03-01T21:15:00")},
        {"bingApiKey", QString(), QStringLiteral("bing-application-id")},
        {"googleApiKey", QString(), QStringLiteral("google-key")},
        {"yahooApiKey", QString(), QStringLiteral("yahoo-application-id")},
        {"isUseGoogleApi", false, true},
        {"isUseBingApi", false, true},
        {"isUseYahooApi", false, true},
        {"companyName", QStringLiteral("Old Company"), QStringLiteral("Acme Ranking Ltd")},
        {"companyEmail", QStringLiteral("old@company.test"), QStringLiteral("ranks@acme.test")},
        {"companyLogo", QStringLiteral(":quorvane.png"), kLogoFile},
        {"companyAddress", QString(), QStringLiteral("1 Main Street")},
        {"companyTelephone", QString(), QStringLiteral("+1 555 0100")},
        {"companyWebsite", QStringLiteral("www.old.test"), QStringLiteral("www.acme.test")},
        {"reportdateformat", 0, 2},
        {"isinsertlogo", false, true},
        {"reportEncoding", QStringLiteral("UTF-8"), kEncodingAfterChange},
        {"checkForUpdatesOnStartup", true, false},
        {"checkForUpdatesEvery", 0, 8},
        {"sortKeywordsBy", 99, 0},
        {"isEnableCompetitorMode", false, true},
        {"isEnableGroupEngineMode", false, true},
    };
}

// Report-text buttons and their options, in the order of the pages.
struct ReportText
{
    // Object name of the button on the report page that asks for the new text.
    const char* button;
    // Pointer to the ProgramOptions text field that this button writes.
    QString ProgramOptions::*option;
};

// Kept in the same order as textKeys in okStoresEveryOption, which pairs the two lists by index.
const ReportText kReportTexts[] = {
    {"pushButtonTel", &ProgramOptions::telText},
    {"pushButtonEmail", &ProgramOptions::emailText},
    {"pushButtonAddress", &ProgramOptions::addressText},
    {"pushButtonBasicKPRF", &ProgramOptions::kprfText},
    {"pushButtonBasicKPO", &ProgramOptions::kpoText},
    {"pushButtonBasicIT10", &ProgramOptions::inTop10Text},
    {"pushButtonBasicIT30", &ProgramOptions::inTop30Text},
    {"pushButtonBasicIT100", &ProgramOptions::inTop100Text},
    {"pushButtonBasicNI100", &ProgramOptions::notInTop100Text},
    {"pushButtonBasicSE", &ProgramOptions::seText},
    {"pushButtonBasicK", &ProgramOptions::keywordText},
};

// A single reader connection is shared by every storedValue call and removed only in
// cleanupTestCase.
const char kReaderConnection[] = "optionsdialog-reader";

} // namespace

class OptionsDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void pageShowsItsControls_data();
    void pageShowsItsControls();
    void formSettings();
    void tabOrder();
    void pageMenu();

    void okStoresEveryOption();
    void cancelChangesNothing();

    void unshowableValues_data();
    void unshowableValues();
    void scheduleTimeComposition_data();
    void scheduleTimeComposition();
    void encodingList();

    void reportTextButtons();
    void sortMessages();
    void dateFormatExample();
    void choosers();
    void signUpLinks_data();
    void signUpLinks();

private:
    // The page index goes straight to the dialog; -1 opens it on no page, as pageMenu checks. The
    // dialog is never exec()'d, so OK and Cancel clicks only set result().
    std::unique_ptr<DialogOptions> openDialog(int page = 0);
    // Searches all descendants by object name and warns when the name is missing. Callers
    // dereference the result without checking it.
    template <typename T> T* control(DialogOptions& dialog, const char* name);
    void changeEveryControl(DialogOptions& dialog);
    QVariant storedValue(const QString& key);
    void setInitialOptions();

    // Declared before m_options, so when the object is destroyed the options store goes before the
    // temporary home.
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<ProgramOptions> m_options;
};

void OptionsDialogTest::initTestCase()
{
    // Made before the options store, whose folder comes from PlatformPaths::optionsFolder() only
    // once the temporary home is in place.
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    // One option set for all tests, as in the program; each test starts from
    // the defaults.
    m_options = std::make_unique<ProgramOptions>(PlatformPaths::optionsFolder());
}

void OptionsDialogTest::cleanupTestCase()
{
    // The options store is released first, then the reader connection, once no handle to it is
    // left.
    m_options.reset();
    QSqlDatabase::removeDatabase(QString::fromLatin1(kReaderConnection));
}

void OptionsDialogTest::init()
{
    // Every by-name slot of the form must find its signal.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("No matching signal")));
    m_options->setDefault();
    // The schedule time is cleared on its own as well, so every test starts with an empty time.
    m_options->setLastScheduleTime(QString());
    ModalSeam::reset();
    // Strict mode is set after each reset. The seam then records any problems during the test as
    // errors, which cleanup turns into a failure.
    ModalSeam::setStrict(true);
}

void OptionsDialogTest::cleanup()
{
    // The errors are copied and the seam is reset before QVERIFY2, because a failing check returns
    // early and the next test would otherwise inherit the errors.
    const QStringList seamErrors = ModalSeam::errors();
    ModalSeam::reset();
    QVERIFY2(seamErrors.isEmpty(), qPrintable(seamErrors.join(QLatin1Char('\n'))));
}

std::unique_ptr<DialogOptions> OptionsDialogTest::openDialog(int page)
{
    auto dialog = std::make_unique<DialogOptions>(m_options.get(), page);
    return dialog;
}

template <typename T> T* OptionsDialogTest::control(DialogOptions& dialog, const char* name)
{
    T* widget = dialog.findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        qWarning("missing control %s", name);
    return widget;
}

void OptionsDialogTest::setInitialOptions()
{
    // setOptionValue reports failure for an unknown key; the key is named in the message so a
    // misspelled entry in editedOptions is easy to find.
    for (const EditedOption& option : editedOptions())
        QVERIFY2(m_options->setOptionValue(QString::fromLatin1(option.key), option.initial), option.key);
}

// Reads one option straight from the options file, through a connection of
// its own, so that only what reached the disk counts.
QVariant OptionsDialogTest::storedValue(const QString& key)
{
    const QString name = QString::fromLatin1(kReaderConnection);
    // Reuses the connection after the first call. Once it is open, the database name set below has
    // no effect, and reads keep going to the same file.
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(PlatformPaths::optionsFolder() + QStringLiteral("/settings.db"));
    // If the file cannot be opened, or the row is missing, the result is an invalid QVariant,
    // which sameValue never treats as a match.
    if (!db.isOpen() && !db.open())
        return QVariant();
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT value FROM settings WHERE key = ?"));
    // The key is bound as a parameter and prefixed with "configuration/", so callers pass only the
    // bare option name.
    query.addBindValue(QStringLiteral("configuration/") + key);
    if (!query.exec() || !query.next())
        return QVariant();
    return query.value(0);
}

// Compares a stored value with an expected one without caring how the file typed it. For bools,
// any non-zero number counts as true, so a stored 1 matches true and 0 matches false. Ints are
// compared as 64-bit numbers, and everything else as text. An invalid stored value never matches,
// not even an expected empty string.
bool sameValue(const QVariant& stored, const QVariant& expected)
{
    if (!stored.isValid())
        return false;
    switch (expected.typeId()) {
    case QMetaType::Bool:
        return stored.toLongLong() != 0 ? expected.toBool() : !expected.toBool();
    case QMetaType::Int:
        return stored.toLongLong() == expected.toInt();
    default:
        return stored.toString() == expected.toString();
    }
}

// ---------------------------------------------------------------------------
// Pages and form

void OptionsDialogTest::pageShowsItsControls_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("menuText");
    QTest::addColumn<QString>("pageName");
    // "object=text": a label's or button's text, a group's title, a combo
    // box's entries joined by "|", a spin box's range and suffix.
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("General")
        << 0 << "General"
        << "pageGeneral"
        << QStringList{
               "groupBoxCheckDelay=Check keywords delay:",
               "labelCheckKeywordDelay=Check next keyword delay:",
               "spinBoxCheckKeywordDelay=3..99 Seconds",
               "comboBoxApplyDelayOnEngine=Apply delay on Google|Apply delay on all search engines",
               "groupBoxAdvancedDelay=Advanced Delay",
               "labelNumberKeywordsCycle=Number of keyword items to process per cycle:",
               "spinBoxNumberKeywordsCycle=5..999",
               "labelNumberMinutesCycle=Number of minutes delay between cycles:",
               "spinBoxNumberMinuteCycle=1..99 minutes",
               "groupBoxResultDepth=Search results depth:",
               "labelResultDepth=Set rank results depth: ",
               "comboBoxResultDepth=30|50|70|100",
               "groupBoxDefaultDateRange=Default Date Range",
               "label=Set default date range:",
               "comboBoxDefaultDateRange=7d|1m|3m|6m|1y",
               "groupBoxProfileListSort=Profile List Sorted By",
               "lblProfileListSort=Sort profile list by:",
               "comboBoxProfileListSort=Profile Create Date|Alphabetically|Customized",
               "checkBoxIsLoadLastCategory=Only load the last selected category on program startup",
           };
    QTest::newRow("Automatic")
        << 1 << "Automatic"
        << "pageExport"
        << QStringList{
               "groupBoxBasicAutoSettings=Basic Automatic Settings:",
               "checkBoxAutoExportProfiles=Automatically export profiles data after profiles automatic update on "
               "program startup.",
               "checkBoxAutoExportProfilesBySchedule=Automatically export profiles data after profiles automatic "
               "update on schedule",
               "labelExportLocation=Export location:",
               "toolButtonExportLocation=...",
               "labelExportFormat=Export format:",
               "comboBoxExportFormat=CSV|PDF|HTML",
               "groupBoxAdvancedOptions=Advanced Options:",
               "checkBoxUseSimpleNameForAutoReport=Use simple file name for automatic export",
               "labelSimpleNameExample=<b>(Example: quorvane.example_report" +
                   QDate::currentDate().toString(QStringLiteral("MMdd")) + ")</b>",
               "checkBoxAddWeekMonthcolumnForDefaultReport=Add week and month change column in default export "
               "template",
           };
    QTest::newRow("Schedule") << 2 << "Schedule"
                              << "pageSchedule"
                              << QStringList{
                                     "groupBoxScheduleEnabled=Automatically update profiles on schedule time:",
                                     "labelScheduleDay=Update all profiles every:",
                                     "comboBoxScheduleDay=Day|2 Days|3 Days|4 Days|5 Days|6 Days|Week",
                                     "labelScheduleTime=Schedule time:",
                                 };
    QTest::newRow("API Key")
        << 3 << "API Key"
        << "pageApi"
        << QStringList{
               "labelIntro=Search Engine API Keys With search API Keys make sure you never violate search "
               "policies.<br>Important:Google API keys limit the number 1000 of searches one day.(Also only return "
               "64 results for a keyword)<br>Yahoo! API keys limit the number 5000 of searches one day.",
               "groupBoxUseGoogleApi=Use Google API",
               "labelGoogleApiKey=API key:",
               "commandLinkButtonCreateGoogleApiKey=Click here to get Google AJAX API key",
               "groupBoxUseYahooApi=Use Yahoo! API",
               "labelYahooApiKey=API key:",
               "commandLinkButtonCreateYahooAccount=Click here to create Yahoo! account for API key",
               "groupBoxUseBingApi=Use Bing API",
               "labelBingApiKey=API key:",
               "commandLinkButtonGetBingApiKey=Click here to get Bing API key",
           };
    QTest::newRow("Report")
        << 4 << "Report"
        << "pageReport"
        << QStringList{
               "groupBoxCompanyInfo=Company Profile:(Customize your company information for report here.)",
               "labelCompanyName=Company name:",
               "lblCompanyAddress=Company address:",
               "label_2=Telephone:",
               "lblWebsite=Website:",
               "labelCompanyEmail=Email address:",
               "labelCompanyLogo=Company logo:",
               "toolButtonChooseCompanyLogo=Choose logo",
               "groupBoxReportOptions=General Options:",
               "checkBoxIsInsertLogo=Insert company logo in report (Please choose your logo in company profile "
               "infomation settings first)",
               "labelDateFormat=Date format(in report):",
               "comboBoxDateFormat=ISO format|The United States format|The European format",
               "lblTelText_2=Tel",
               "lblEmailText_2=e-mail",
               "lblAddressText_2=Address",
               "lblTitleText=Keyword Position Report for",
               "lblOverviewText=Keyword Position Overview",
               "lblInTop10Text=In Top 10",
               "lblInTop30Text=In Top 30",
               "lblInTop100Text=In Top 100",
               "lblNotIn100Text=Not In 100",
               "lblSearchEngineText=Search Engine",
               "lblKeywordText=Keyword",
           };
    QTest::newRow("Updates") << 5 << "Updates"
                             << "pageUpdates"
                             << QStringList{
                                    "groupBoxCheckUpdatesStartup=Check for new versions on program startup",
                                    "labelCheckUpdatesDuration=Check updates duration:",
                                    "comboBoxCheckUpdatesDuration=Daily|Weekly",
                                };
    QTest::newRow("Advanced")
        << 6 << "Advanced"
        << "pageAdvanced"
        << QStringList{
               "checkBoxSortKeywordsByCreatedTime=Sort keywords by created time on startup (Requires relaunch)",
               "checkBoxEnableCompetitorMode=Enable competitor feature.",
               "checkBoxGroupEngineMode=Enable different Search Engine settings for groups in keywords update. "
               "(Requires relanuch)",
           };
}

// Brings forward the tab that holds the widget, so that it can be seen.
void showTabOf(QWidget* widget)
{
    // Walks from the widget up through its ancestors. A tab page's parent is the QTabWidget's
    // inner stack, whose parent is the QTabWidget itself, hence the two parentWidget() steps.
    // indexOf confirms that the child really is one of the tabs before it is made current.
    for (QWidget* child = widget; child && child->parentWidget(); child = child->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(child->parentWidget()->parentWidget())) {
            if (tabs->indexOf(child) >= 0)
                tabs->setCurrentWidget(child);
        }
    }
}

// Turns a control into the text the data rows expect. A spin box with range 3..99 and suffix "
// Seconds" gives "3..99 Seconds". Any other widget type gives an empty string, so a row naming one
// would have to expect nothing.
QString shownText(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        return group->title();
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items.join(QLatin1Char('|'));
    }
    if (auto* spin = qobject_cast<QSpinBox*>(widget))
        return QStringLiteral("%1..%2%3").arg(spin->minimum()).arg(spin->maximum()).arg(spin->suffix());
    return QString();
}

void OptionsDialogTest::pageShowsItsControls()
{
    QFETCH(int, page);
    QFETCH(QString, menuText);
    QFETCH(QString, pageName);
    QFETCH(QStringList, texts);

    auto dialog = openDialog(page);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));

    auto* stack = control<QStackedWidget>(*dialog, "stackedWidget");
    auto* tree = control<QTreeWidget>(*dialog, "treeWidget");
    QCOMPARE(stack->currentWidget()->objectName(), pageName);
    // The menu entry for the requested page must be current, bold and shown with an icon.
    QCOMPARE(tree->currentItem(), tree->topLevelItem(page));
    QCOMPARE(tree->currentItem()->text(0), menuText);
    QVERIFY(tree->currentItem()->font(0).bold());
    QVERIFY(!tree->currentItem()->icon(0).isNull());

    QWidget* pageWidget = stack->currentWidget();
    for (const QString& entry : texts) {
        // section(..., 1) takes everything after the first '=', so an expected text may itself
        // contain '='.
        const QString name = entry.section(QLatin1Char('='), 0, 0);
        const QString expected = entry.section(QLatin1Char('='), 1);
        auto* widget = pageWidget->findChild<QWidget*>(name);
        QVERIFY2(widget, qPrintable(name));
        QCOMPARE(shownText(widget), expected);
        // A control on a tab that is not current is not visible, so its tab is brought forward
        // before the visibility check.
        showTabOf(widget);
        // Every control named here can be seen on the page, none is cut to
        // nothing or below its smallest size by the layout.
        QVERIFY2(widget->isVisible(), qPrintable(name));
        // Both sides are checked against the control's minimum size hint, so a layout that
        // squeezes it below that size fails here.
        QVERIFY2(widget->width() >= widget->minimumSizeHint().width(), qPrintable(name));
        QVERIFY2(widget->height() >= widget->minimumSizeHint().height(), qPrintable(name));
    }
    // The page fits the window as it opens.
    QVERIFY2(stack->width() >= pageWidget->minimumSizeHint().width(),
             qPrintable(QStringLiteral("page needs %1 pixels").arg(pageWidget->minimumSizeHint().width())));
    auto* menuItem = tree->currentItem();
    // The current menu entry must end inside the tree's viewport, which has a maximum width of 180
    // as formSettings checks.
    QVERIFY(tree->visualItemRect(menuItem).right() <= tree->viewport()->width());

    // Every tab of the page paints; the pictures are kept for a look only
    // when a folder for them is given.
    const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
    const auto tabWidgets = pageWidget->findChildren<QTabWidget*>();
    // A page without tabs is grabbed once; on a page with tabs, only the first QTabWidget found
    // has its tabs cycled.
    const int tabCount = tabWidgets.isEmpty() ? 1 : tabWidgets.first()->count();
    for (int tab = 0; tab < tabCount; ++tab) {
        if (!tabWidgets.isEmpty())
            tabWidgets.first()->setCurrentIndex(tab);
        const QPixmap shot = dialog->grab();
        QVERIFY(!shot.isNull());
        if (!folder.isEmpty())
            QVERIFY(shot.save(QDir(folder).filePath(
                QStringLiteral("optionsdialog-page%1-%2-%3.png").arg(page).arg(pageName).arg(tab))));
    }
}

void OptionsDialogTest::formSettings()
{
    auto dialog = openDialog(0);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));

    QCOMPARE(dialog->windowTitle(), QStringLiteral("Options"));
    // The window opens at a fixed 865 by 500 with a United States English locale, independent of
    // the system locale.
    QCOMPARE(dialog->size(), QSize(865, 500));
    QCOMPARE(dialog->locale(), QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(control<QTreeWidget>(*dialog, "treeWidget")->maximumWidth(), 180);
    QVERIFY(control<QTreeWidget>(*dialog, "treeWidget")->isHeaderHidden());
    QCOMPARE(control<QTreeWidget>(*dialog, "treeWidget")->iconSize(), QSize(48, 48));

    // Hidden for good: the group of options without a use here, the encoding
    // list and the tab bar of the advanced page.
    QVERIFY(!control<QGroupBox>(*dialog, "groupBoxAppAutomatic")->isVisibleTo(dialog.get()));
    QVERIFY(!control<QGroupBox>(*dialog, "groupBoxReportEncoding")->isVisibleTo(dialog.get()));
    // The advanced page is made current, and a zero-sized first tab shows that its tab bar takes
    // no room.
    control<QStackedWidget>(*dialog, "stackedWidget")->setCurrentIndex(6);
    QTabBar* advancedTabs = control<QTabWidget>(*dialog, "tabWidgetAdvanced")->tabBar();
    QCOMPARE(advancedTabs->tabRect(0).size(), QSize(0, 0));

    // The three key fields never show a stored key in the clear.
    for (const char* name : {"lineEditGoogleApiKey", "lineEditYahooApiKey", "lineEditBingApiKey"})
        QCOMPARE(control<QLineEdit>(*dialog, name)->echoMode(), QLineEdit::PasswordEchoOnEdit);

    QVERIFY(control<QLineEdit>(*dialog, "lineEditExportFileLocation")->isReadOnly());
    QVERIFY(control<QPushButton>(*dialog, "pushButtonOk")->isDefault());
    // Only OK is the default button, so pressing Enter in a field accepts the window and never
    // cancels it.
    QVERIFY(!control<QPushButton>(*dialog, "pushButtonCancel")->autoDefault());
    QCOMPARE(control<QSpinBox>(*dialog, "spinBoxPopupMessageSecs")->suffix(), QStringLiteral("   Seconds"));
    QCOMPARE(control<QSpinBox>(*dialog, "spinBoxPopupMessageSecs")->maximum(), 3600);
    QCOMPARE(control<QToolButton>(*dialog, "toolButtonChooseCompanyLogo")->toolTip(),
             QStringLiteral("Choose logo image"));
    const QStringList reportTabs = {QStringLiteral("General"), QStringLiteral("Customize Company Text"),
                                    QStringLiteral("Customize Report Text")};
    auto* tabs = control<QTabWidget>(*dialog, "tabWidgetReport");
    QCOMPARE(tabs->count(), reportTabs.size());
    for (int i = 0; i < tabs->count(); ++i)
        QCOMPARE(tabs->tabText(i), reportTabs.at(i));
}

// Tab moves through the controls in the order the window is meant to have;
// widgets that take no keyboard focus by Tab are passed over.
void OptionsDialogTest::tabOrder()
{
    const QStringList order = {"treeWidget",
                               "checkBoxRunAppOnStartup",
                               "checkBoxAutoUpdateAllProfiles",
                               "checkBoxAutoPopupMessage",
                               "spinBoxPopupMessageSecs",
                               "checkBoxAutoMinimizeToTray",
                               "spinBoxCheckKeywordDelay",
                               "comboBoxApplyDelayOnEngine",
                               "comboBoxResultDepth",
                               "comboBoxDefaultDateRange",
                               "comboBoxProfileListSort",
                               "groupBoxScheduleEnabled",
                               "comboBoxScheduleDay",
                               "timeEditScheduleTime",
                               "groupBoxUseGoogleApi",
                               "lineEditGoogleApiKey",
                               "commandLinkButtonCreateGoogleApiKey",
                               "groupBoxUseYahooApi",
                               "lineEditYahooApiKey",
                               "commandLinkButtonCreateYahooAccount",
                               "groupBoxUseBingApi",
                               "lineEditBingApiKey",
                               "commandLinkButtonGetBingApiKey",
                               "groupBoxCheckUpdatesStartup",
                               "comboBoxCheckUpdatesDuration",
                               "pushButtonOk",
                               "pushButtonCancel"};
    auto dialog = openDialog(0);
    // Checks each pair of neighbours in the list. Following the focus chain from one must reach
    // the next before reaching anything else that takes Tab focus.
    for (int i = 0; i + 1 < order.size(); ++i) {
        QWidget* from = dialog->findChild<QWidget*>(order.at(i));
        QWidget* expected = dialog->findChild<QWidget*>(order.at(i + 1));
        QVERIFY(from && expected);
        QWidget* next = from->nextInFocusChain();
        // Inner parts of a control (a spin box's editor) follow the control.
        while (next != expected && next != from &&
               (next->focusProxy() || !(next->focusPolicy() & Qt::TabFocus) || from->isAncestorOf(next)))
            next = next->nextInFocusChain();
        QVERIFY2(next == expected, qPrintable(order.at(i) + QStringLiteral(" -> ") + next->objectName()));
    }
}

void OptionsDialogTest::pageMenu()
{
    // Opened on no page: the form's own page, nothing current, "General"
    // only marked.
    auto dialog = openDialog(-1);
    auto* stack = control<QStackedWidget>(*dialog, "stackedWidget");
    auto* tree = control<QTreeWidget>(*dialog, "treeWidget");
    // With no page asked for, the stack stays on the page set in the form, index 3.
    QCOMPARE(stack->currentIndex(), 3);
    QCOMPARE(tree->currentItem(), nullptr);
    QVERIFY(tree->topLevelItem(0)->isSelected());
    QCOMPARE(tree->topLevelItemCount(), 7);

    // Entry 0 is made current first, so that the move to entry 2 shows the bold mark moving off
    // the previous item.
    tree->setCurrentItem(tree->topLevelItem(0));
    tree->setCurrentItem(tree->topLevelItem(2));
    QCOMPARE(stack->currentIndex(), 2);
    QVERIFY(tree->topLevelItem(2)->font(0).bold());
    QVERIFY(!tree->topLevelItem(0)->font(0).bold());

    // OK remembers the page on screen; the caller reads it after Accepted.
    tree->setCurrentItem(tree->topLevelItem(5));
    // The click works without exec(): the dialog's result and the page last viewed are set
    // straight away.
    QTest::mouseClick(control<QPushButton>(*dialog, "pushButtonOk"), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->getLastPageViewed(), 5);

    auto cancelled = openDialog(4);
    QTest::mouseClick(control<QPushButton>(*cancelled, "pushButtonCancel"), Qt::LeftButton);
    QCOMPARE(cancelled->result(), int(QDialog::Rejected));
}

// ---------------------------------------------------------------------------
// Loading and storing

void OptionsDialogTest::changeEveryControl(DialogOptions& dialog)
{
    control<QCheckBox>(dialog, "checkBoxRunAppOnStartup")->setChecked(true);
    control<QCheckBox>(dialog, "checkBoxAutoUpdateAllProfiles")->setChecked(true);
    control<QCheckBox>(dialog, "checkBoxAutoPopupMessage")->setChecked(false);
    control<QSpinBox>(dialog, "spinBoxPopupMessageSecs")->setValue(42);
    control<QCheckBox>(dialog, "checkBoxAutoMinimizeToTray")->setChecked(true);
    control<QSpinBox>(dialog, "spinBoxCheckKeywordDelay")->setValue(17);
    control<QComboBox>(dialog, "comboBoxApplyDelayOnEngine")->setCurrentIndex(1);
    // Entry 0 of the depth list is "30", which is stored as the depth itself, not as the index.
    control<QComboBox>(dialog, "comboBoxResultDepth")->setCurrentIndex(0);
    // Entry 4 is "1y", and the date range is stored by index, so this becomes 4.
    control<QComboBox>(dialog, "comboBoxDefaultDateRange")->setCurrentIndex(4);
    ModalSeam::queueAnswer(QMessageBox::Ok); // the sort message
    control<QComboBox>(dialog, "comboBoxProfileListSort")->setCurrentIndex(1);
    control<QGroupBox>(dialog, "groupBoxAdvancedDelay")->setChecked(true);
    control<QSpinBox>(dialog, "spinBoxNumberKeywordsCycle")->setValue(120);
    control<QSpinBox>(dialog, "spinBoxNumberMinuteCycle")->setValue(30);
    control<QCheckBox>(dialog, "checkBoxIsLoadLastCategory")->setChecked(true);

    control<QCheckBox>(dialog, "checkBoxAutoExportProfiles")->setChecked(true);
    control<QCheckBox>(dialog, "checkBoxAutoExportProfilesBySchedule")->setChecked(true);
    ModalSeam::queueAnswer(kExportFolder);
    QTest::mouseClick(control<QToolButton>(dialog, "toolButtonExportLocation"), Qt::LeftButton);
    // Entry 2 is "HTML"; the export format is stored as its text.
    control<QComboBox>(dialog, "comboBoxExportFormat")->setCurrentIndex(2);
    control<QCheckBox>(dialog, "checkBoxUseSimpleNameForAutoReport")->setChecked(true);
    control<QCheckBox>(dialog, "checkBoxAddWeekMonthcolumnForDefaultReport")->setChecked(true);

    control<QGroupBox>(dialog, "groupBoxScheduleEnabled")->setChecked(true);
    // Entry 6 is "Week", and the schedule stores the entry index plus one, so this becomes 7.
    control<QComboBox>(dialog, "comboBoxScheduleDay")->setCurrentIndex(6);
    control<QTimeEdit>(dialog, "timeEditScheduleTime")->setTime(QTime(21, 15));

    control<QGroupBox>(dialog, "groupBoxUseGoogleApi")->setChecked(true);
    control<QLineEdit>(dialog, "lineEditGoogleApiKey")->setText(QStringLiteral("google-key"));
    control<QGroupBox>(dialog, "groupBoxUseYahooApi")->setChecked(true);
    control<QLineEdit>(dialog, "lineEditYahooApiKey")->setText(QStringLiteral("yahoo-application-id"));
    control<QGroupBox>(dialog, "groupBoxUseBingApi")->setChecked(true);
    control<QLineEdit>(dialog, "lineEditBingApiKey")->setText(QStringLiteral("bing-application-id"));

    control<QLineEdit>(dialog, "lineEditCompanyName")->setText(QStringLiteral("Acme Ranking Ltd"));
    control<QLineEdit>(dialog, "lineEditCompanyAddress")->setText(QStringLiteral("1 Main Street"));
    control<QLineEdit>(dialog, "lineEditTelephone")->setText(QStringLiteral("+1 555 0100"));
    control<QLineEdit>(dialog, "lineEditWebsite")->setText(QStringLiteral("www.acme.test"));
    control<QLineEdit>(dialog, "lineEditCompanyEmail")->setText(QStringLiteral("ranks@acme.test"));
    ModalSeam::queueAnswer(kLogoFile);
    QTest::mouseClick(control<QToolButton>(dialog, "toolButtonChooseCompanyLogo"), Qt::LeftButton);
    control<QCheckBox>(dialog, "checkBoxIsInsertLogo")->setChecked(true);
    control<QComboBox>(dialog, "comboBoxDateFormat")->setCurrentIndex(2);
    auto* encodings = control<QComboBox>(dialog, "comboBoxReportEncodingList");
    // The codec's own canonical name for Latin-1. Each entry in the list is that name, optionally
    // followed by " / alias" parts.
    const QString latin1 = QString::fromLatin1(QTextCodec::codecForName("ISO-8859-1")->name());
    int latin1Entry = -1;
    for (int i = 0; i < encodings->count() && latin1Entry < 0; ++i) {
        // The " / " after the name keeps a longer name that starts the same way, such as
        // ISO-8859-15, from matching.
        if (encodings->itemText(i) == latin1 || encodings->itemText(i).startsWith(latin1 + QStringLiteral(" / ")))
            latin1Entry = i;
    }
    QVERIFY(latin1Entry >= 0);
    encodings->setCurrentIndex(latin1Entry);

    control<QGroupBox>(dialog, "groupBoxCheckUpdatesStartup")->setChecked(false);
    // Entry 1 is "Weekly", which is stored as 8 days.
    control<QComboBox>(dialog, "comboBoxCheckUpdatesDuration")->setCurrentIndex(1);

    // A checked box stores 0 for sortKeywordsBy, against 99 in editedOptions before the change.
    control<QCheckBox>(dialog, "checkBoxSortKeywordsByCreatedTime")->setChecked(true);
    control<QCheckBox>(dialog, "checkBoxEnableCompetitorMode")->setChecked(true);
    control<QCheckBox>(dialog, "checkBoxGroupEngineMode")->setChecked(true);
}

void OptionsDialogTest::okStoresEveryOption()
{
    setInitialOptions();
    auto dialog = openDialog(0);
    changeEveryControl(*dialog);
    // Each of the eleven report-text buttons gets its own answer. Its new text is "New " plus the
    // button's name, so every stored text can be told apart.
    for (const ReportText& text : kReportTexts) {
        ModalSeam::queueAnswer(QStringLiteral("New ") + QString::fromLatin1(text.button));
        QTest::mouseClick(control<QPushButton>(*dialog, text.button), Qt::LeftButton);
    }
    // Zero answers left means each button asked exactly once and used its own answer.
    QCOMPARE(ModalSeam::pendingAnswers(), 0);

    // Page 4 is made current before OK, so getLastPageViewed has a page other than the one the
    // dialog opened on to report.
    control<QTreeWidget>(*dialog, "treeWidget")
        ->setCurrentItem(control<QTreeWidget>(*dialog, "treeWidget")->topLevelItem(4));
    QTest::mouseClick(control<QPushButton>(*dialog, "pushButtonOk"), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->getLastPageViewed(), 4);

    // What the main window does after an accepted run.
    m_options->save();
    for (const EditedOption& option : editedOptions()) {
        const QVariant stored = storedValue(QString::fromLatin1(option.key));
        QVERIFY2(sameValue(stored, option.changed),
                 qPrintable(QStringLiteral("%1: stored %2, expected %3")
                                .arg(QString::fromLatin1(option.key), stored.toString(), option.changed.toString())));
    }
    const QStringList textKeys = {"telText",         "emailText",   "addressText", "kprfText",
                                  "kpoText",         "inTop10Text", "inTop30Text", "inTop100Text",
                                  "notInTop100Text", "seText",      "keywordText"};
    // Index i of textKeys names the option written by kReportTexts[i], so both lists must keep the
    // same order.
    for (int i = 0; i < textKeys.size(); ++i)
        QCOMPARE(storedValue(textKeys.at(i)).toString(),
                 QStringLiteral("New ") + QString::fromLatin1(kReportTexts[i].button));
}

void OptionsDialogTest::cancelChangesNothing()
{
    setInitialOptions();
    // The initial values are written to the file first, so that the reads from disk afterwards can
    // tell whether Cancel leaked anything.
    m_options->save();
    auto dialog = openDialog(2);
    // The report-text buttons are not pressed here, because they write at once, even on Cancel, as
    // reportTextButtons checks.
    changeEveryControl(*dialog);
    QTest::mouseClick(control<QPushButton>(*dialog, "pushButtonCancel"), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Rejected));

    // Saving again after Cancel must write back the initial values, both in memory and in the
    // file.
    m_options->save();
    for (const EditedOption& option : editedOptions()) {
        const QString key = QString::fromLatin1(option.key);
        QVERIFY2(sameValue(m_options->optionValue(key), option.initial), option.key);
        QVERIFY2(sameValue(storedValue(key), option.initial), option.key);
    }
}

void OptionsDialogTest::unshowableValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("loaded");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QVariant>("stored");

    // A depth the list lacks would store 0 and make the checks send nothing.
    QTest::newRow("depth 40") << "resultDepth" << QVariant(40) << "comboBoxResultDepth"
                              << "100" << QVariant(100);
    QTest::newRow("depth 0") << "resultDepth" << QVariant(0) << "comboBoxResultDepth"
                             << "100" << QVariant(100);
    // 70 is one of the entries of "30|50|70|100", so it is shown and kept as it is.
    QTest::newRow("depth 70") << "resultDepth" << QVariant(70) << "comboBoxResultDepth"
                              << "70" << QVariant(70);

    // Update interval in days: a week or more reads as "Weekly" (8), less as
    // "Daily" (0); the default 1 must not turn into 8.
    QTest::newRow("updates default 1") << "checkForUpdatesEvery" << QVariant(1) << "comboBoxCheckUpdatesDuration"
                                       << "Daily" << QVariant(0);
    QTest::newRow("updates 0") << "checkForUpdatesEvery" << QVariant(0) << "comboBoxCheckUpdatesDuration"
                               << "Daily" << QVariant(0);
    QTest::newRow("updates 3") << "checkForUpdatesEvery" << QVariant(3) << "comboBoxCheckUpdatesDuration"
                               << "Daily" << QVariant(0);
    QTest::newRow("updates 7") << "checkForUpdatesEvery" << QVariant(7) << "comboBoxCheckUpdatesDuration"
                               << "Weekly" << QVariant(8);
    QTest::newRow("updates 8") << "checkForUpdatesEvery" << QVariant(8) << "comboBoxCheckUpdatesDuration"
                               << "Weekly" << QVariant(8);
    QTest::newRow("updates 30") << "checkForUpdatesEvery" << QVariant(30) << "comboBoxCheckUpdatesDuration"
                                << "Weekly" << QVariant(8);

    // Index lists without an entry for the value keep the value.
    QTest::newRow("date range 9") << "defaultDateRange" << QVariant(9) << "comboBoxDefaultDateRange"
                                  << "" << QVariant(9);
    QTest::newRow("schedule every 0") << "checkForScheduleEvery" << QVariant(0) << "comboBoxScheduleDay"
                                      << "" << QVariant(0);
    QTest::newRow("schedule every 7") << "checkForScheduleEvery" << QVariant(7) << "comboBoxScheduleDay"
                                      << "Week" << QVariant(7);
    // Export formats match by exact text: "PDF" is found, while "pdf" selects no entry and is
    // stored unchanged.
    QTest::newRow("format pdf") << "autoExportFormat" << QVariant(QStringLiteral("PDF")) << "comboBoxExportFormat"
                                << "PDF" << QVariant(QStringLiteral("PDF"));
    QTest::newRow("format unknown") << "autoExportFormat" << QVariant(QStringLiteral("pdf")) << "comboBoxExportFormat"
                                    << "" << QVariant(QStringLiteral("pdf"));

    // Spin boxes hold their range: the nearest bound is shown and stored.
    QTest::newRow("delay 1") << "checkKeywordDelay" << QVariant(1) << "spinBoxCheckKeywordDelay"
                             << "3" << QVariant(3);
    QTest::newRow("cycle 2") << "numberOfKeywordsInCycle" << QVariant(2) << "spinBoxNumberKeywordsCycle"
                             << "5" << QVariant(5);

    QTest::newRow("sort keywords 99") << "sortKeywordsBy" << QVariant(99) << "checkBoxSortKeywordsByCreatedTime"
                                      << "false" << QVariant(99);
    // Only the value 0 checks the box. An unchecked box stores 99, so a loaded 5 is saved back as
    // 99, while a loaded 99 stays 99.
    QTest::newRow("sort keywords 0") << "sortKeywordsBy" << QVariant(0) << "checkBoxSortKeywordsByCreatedTime"
                                     << "true" << QVariant(0);
    QTest::newRow("sort keywords 5") << "sortKeywordsBy" << QVariant(5) << "checkBoxSortKeywordsByCreatedTime"
                                     << "false" << QVariant(99);

    // An encoding is stored under its codec's own name; a name without a
    // codec gives way to the system's codec.
    const QString localeCodec = QString::fromLatin1(QTextCodec::codecForLocale()->name());
    QTest::newRow("encoding alias") << "reportEncoding" << QVariant(QStringLiteral("latin1"))
                                    << "comboBoxReportEncodingList"
                                    << "ISO-8859-1" << QVariant(QStringLiteral("ISO-8859-1"));
    // Because this row depends on the machine's locale codec, its expected text is read from
    // QTextCodec at run time.
    QTest::newRow("encoding without codec") << "reportEncoding" << QVariant(QStringLiteral("StandardEncoding"))
                                            << "comboBoxReportEncodingList" << localeCodec << QVariant(localeCodec);
}

// Reduces a control to the text that the "shown" column expects. A combo box gives the part before
// the first " / ", so encoding entries compare by codec name alone. A combo box with no current
// entry gives an empty string, matching the rows whose shown text is empty.
QString controlState(QWidget* widget)
{
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->currentIndex() < 0 ? QString() : combo->currentText().section(QStringLiteral(" / "), 0, 0);
    if (auto* spin = qobject_cast<QSpinBox*>(widget))
        return QString::number(spin->value());
    if (auto* check = qobject_cast<QCheckBox*>(widget))
        return check->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}

void OptionsDialogTest::unshowableValues()
{
    QFETCH(QString, key);
    QFETCH(QVariant, loaded);
    QFETCH(QString, control);
    QFETCH(QString, shown);
    QFETCH(QVariant, stored);

    // The value is set only in memory; after OK, the check reads it back from memory, not from the
    // file.
    QVERIFY(m_options->setOptionValue(key, loaded));
    auto dialog = openDialog(0);
    QCOMPARE(controlState(dialog->findChild<QWidget*>(control)), shown);

    QTest::mouseClick(this->control<QPushButton>(*dialog, "pushButtonOk"), Qt::LeftButton);
    QVERIFY2(sameValue(m_options->optionValue(key), stored),
             qPrintable(QStringLiteral("stored %1").arg(m_options->optionValue(key).toString())));
}

void OptionsDialogTest::scheduleTimeComposition_data()
{
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<int>("periodEntry");
    // An invalid QTime means the time edit is left as loaded, so only the period entry changes.
    QTest::addColumn<QTime>("edited"); // invalid: left as loaded
    QTest::addColumn<QTime>("shown");
    QTest::addColumn<QString>("stored");

    // The Schedule list runs "Day", "2 Days", "3 Days", ..., so entry 2 means three days. When the
    // loaded time cannot be used, the stored date is today plus the chosen period, shown at 12:00
    // unless the time is edited.
    const QString inThreeDays = QDate::currentDate().addDays(3).toString(Qt::ISODate);
    QTest::newRow("time changed") << "2026-03-01T08:30:00" << 0 << QTime(21, 15) << QTime(8, 30)
                                  << "2026-03-01T21:15:00";
    // A readable loaded time keeps its date even when the period changes to entry 4; only the time
    // part would follow an edit.
    QTest::newRow("time kept, period changed")
        << "2026-03-01T08:30:00" << 4 << QTime() << QTime(8, 30) << "2026-03-01T08:30:00";
    QTest::newRow("empty") << "" << 2 << QTime() << QTime(12, 0) << inThreeDays + "T12:00:00";
    QTest::newRow("unreadable") << "next tuesday" << 2 << QTime(6, 45) << QTime(12, 0) << inThreeDays + "T06:45:00";
}

void OptionsDialogTest::scheduleTimeComposition()
{
    QFETCH(QString, loaded);
    QFETCH(int, periodEntry);
    QFETCH(QTime, edited);
    QFETCH(QTime, shown);
    QFETCH(QString, stored);

    m_options->setLastScheduleTime(loaded);
    auto dialog = openDialog(2);
    auto* timeEdit = control<QTimeEdit>(*dialog, "timeEditScheduleTime");
    QCOMPARE(timeEdit->time(), shown);
    control<QComboBox>(*dialog, "comboBoxScheduleDay")->setCurrentIndex(periodEntry);
    if (edited.isValid())
        timeEdit->setTime(edited);
    QTest::mouseClick(control<QPushButton>(*dialog, "pushButtonOk"), Qt::LeftButton);
    QCOMPARE(m_options->getLastScheduleTime(), stored);
}

// Every codec Qt has, by number: the non-negative numbers ascending, then the
// negative ones; each entry names the codec and its aliases.
void OptionsDialogTest::encodingList()
{
    // The expected list is built straight from QTextCodec, independent of the dialog, and then
    // compared entry by entry.
    QList<int> nonNegative;
    QList<int> negative;
    for (int mib : QTextCodec::availableMibs())
        (mib >= 0 ? nonNegative : negative) << mib;
    std::sort(nonNegative.begin(), nonNegative.end());
    std::sort(negative.begin(), negative.end());
    QStringList expected;
    for (int mib : nonNegative + negative) {
        QTextCodec* codec = QTextCodec::codecForMib(mib);
        QString entry = QString::fromLatin1(codec->name());
        for (const QByteArray& alias : codec->aliases())
            entry += QStringLiteral(" / ") + QString::fromLatin1(alias);
        expected << entry;
    }

    // A non-default encoding is chosen, so the check on the current entry shows that loading
    // really selects the stored codec.
    m_options->setReportEncoding(QStringLiteral("UTF-16LE"));
    auto dialog = openDialog(4);
    auto* list = control<QComboBox>(*dialog, "comboBoxReportEncodingList");
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    QCOMPARE(entries, expected);
    QCOMPARE(list->currentText().section(QStringLiteral(" / "), 0, 0), QStringLiteral("UTF-16LE"));
}

// ---------------------------------------------------------------------------
// Buttons that act on their own

void OptionsDialogTest::reportTextButtons()
{
    // Set directly on the options before the dialog opens, which is how the check below can tell
    // the option's text apart from the form's caption.
    m_options->kprfText = QStringLiteral("Keyword Position Report For");
    m_options->telText = QStringLiteral("Tel");
    auto dialog = openDialog(4);
    auto* kprf = control<QPushButton>(*dialog, "pushButtonBasicKPRF");
    // The caption is the option's text, not the form's.
    QCOMPARE(kprf->text(), QStringLiteral("Keyword Position Report For"));

    // The answer has spaces at both ends; both the button caption and the option must keep only
    // the trimmed text.
    ModalSeam::queueAnswer(QStringLiteral("  Rank Report for  "));
    QTest::mouseClick(kprf, Qt::LeftButton);
    const ModalSeam::Call asked = ModalSeam::lastCall();
    QCOMPARE(asked.kind, ModalSeam::Kind::Text);
    QCOMPARE(asked.title, QStringLiteral("Enter a New Value"));
    QCOMPARE(asked.text, QStringLiteral("Please enter a new value: "));
    QCOMPARE(kprf->text(), QStringLiteral("Rank Report for"));
    QCOMPARE(m_options->kprfText, QStringLiteral("Rank Report for"));

    // Cancelling the text prompt leaves both the caption and the option unchanged.
    ModalSeam::queueAnswer(QMessageBox::Cancel);
    QTest::mouseClick(kprf, Qt::LeftButton);
    QCOMPARE(kprf->text(), QStringLiteral("Rank Report for"));
    QCOMPARE(m_options->kprfText, QStringLiteral("Rank Report for"));

    // Written at once: Cancel of the window keeps the new text.
    ModalSeam::queueAnswer(QStringLiteral("Phone"));
    QTest::mouseClick(control<QPushButton>(*dialog, "pushButtonTel"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(*dialog, "pushButtonCancel"), Qt::LeftButton);
    // Saving after the window's Cancel shows that the texts written by the buttons reached the
    // file anyway.
    m_options->save();
    QCOMPARE(storedValue(QStringLiteral("telText")).toString(), QStringLiteral("Phone"));
    QCOMPARE(storedValue(QStringLiteral("kprfText")).toString(), QStringLiteral("Rank Report for"));
}

void OptionsDialogTest::sortMessages()
{
    // The list starts on "Customized" (2). Loading it into the combo box shows no message, so the
    // seam records no calls before the first change.
    m_options->setSortProfileListBy(2);
    auto dialog = openDialog(0);
    QVERIFY(ModalSeam::calls().isEmpty()); // loading shows nothing

    auto* sort = control<QComboBox>(*dialog, "comboBoxProfileListSort");
    // Each change of the sort choice shows exactly one information box, answered by the Ok queued
    // just before it. Moving to index 0 or 1 shows the restart note, and moving to 2 shows the
    // customizing tip.
    ModalSeam::queueAnswer(QMessageBox::Ok);
    sort->setCurrentIndex(0);
    ModalSeam::queueAnswer(QMessageBox::Ok);
    sort->setCurrentIndex(1);
    ModalSeam::queueAnswer(QMessageBox::Ok);
    sort->setCurrentIndex(2);

    const QList<ModalSeam::Call> calls = ModalSeam::calls();
    QCOMPARE(calls.size(), 3);
    for (const ModalSeam::Call& call : calls)
        QCOMPARE(call.kind, ModalSeam::Kind::Information);
    QCOMPARE(calls.at(0).title, QStringLiteral("Sort Settings Changed"));
    QCOMPARE(calls.at(0).text, QStringLiteral("If the sort settings changed from Customized to the other settings, "
                                              "then you need manually restart Quorvane to get the profiles list in "
                                              "right order!"));
    QCOMPARE(calls.at(1).title, QStringLiteral("Sort Settings Changed"));
    QCOMPARE(calls.at(2).title, QStringLiteral("Sort by Customized"));
    QCOMPARE(calls.at(2).text, QStringLiteral("You could customize the profiles and keywords order by clicking menu "
                                              "<b>Tools -> Manage Profiles and Keywords Order</b> on main window."));
}

void OptionsDialogTest::dateFormatExample()
{
    // Format 1 is the United States format. The example label follows each change of the combo box
    // at once, using today's date.
    m_options->setReportDateFormat(1);
    auto dialog = openDialog(4);
    auto* example = control<QLabel>(*dialog, "labelDateFormatExample");
    const QDate today = QDate::currentDate();
    QCOMPARE(example->text(), "Example: " + today.toString(QStringLiteral("MM-dd-yyyy")));

    auto* format = control<QComboBox>(*dialog, "comboBoxDateFormat");
    format->setCurrentIndex(2);
    QCOMPARE(example->text(), "Example: " + today.toString(QStringLiteral("dd-MM-yyyy")));
    format->setCurrentIndex(0);
    QCOMPARE(example->text(), "Example: " + today.toString(QStringLiteral("yyyy-MM-dd")));
}

void OptionsDialogTest::choosers()
{
    m_options->setAutoExportLocation(QStringLiteral("/srv/old"));
    m_options->setCompanyLogo(QStringLiteral("/srv/artwork/old/logo.png"));
    auto dialog = openDialog(1);
    auto* location = control<QLineEdit>(*dialog, "lineEditExportFileLocation");
    auto* logo = control<QLineEdit>(*dialog, "lineEditLogo");

    // When the folder chooser is cancelled, the field keeps the stored location; the chooser opens
    // in the current working directory, not in that location.
    ModalSeam::queueAnswer(QMessageBox::Cancel);
    QTest::mouseClick(control<QToolButton>(*dialog, "toolButtonExportLocation"), Qt::LeftButton);
    QCOMPARE(location->text(), QStringLiteral("/srv/old"));
    ModalSeam::Call asked = ModalSeam::lastCall();
    QCOMPARE(asked.kind, ModalSeam::Kind::ExistingDirectory);
    QCOMPARE(asked.title, QStringLiteral("Select Export Directory"));
    QCOMPARE(asked.directory, QDir::currentPath());

    ModalSeam::queueAnswer(QStringLiteral("/srv/new"));
    QTest::mouseClick(control<QToolButton>(*dialog, "toolButtonExportLocation"), Qt::LeftButton);
    QCOMPARE(location->text(), QStringLiteral("/srv/new"));

    // The logo chooser starts in the folder of the stored logo, also after a
    // new logo was chosen in this run.
    for (const QString& answer : {QStringLiteral("/tmp/first.png"), QString()}) {
        if (answer.isEmpty())
            ModalSeam::queueAnswer(QMessageBox::Cancel);
        else
            ModalSeam::queueAnswer(answer);
        QTest::mouseClick(control<QToolButton>(*dialog, "toolButtonChooseCompanyLogo"), Qt::LeftButton);
        asked = ModalSeam::lastCall();
        QCOMPARE(asked.kind, ModalSeam::Kind::OpenFileName);
        QCOMPARE(asked.title, QStringLiteral("Choose Logo"));
        QCOMPARE(asked.directory, QStringLiteral("/srv/artwork/old"));
        QCOMPARE(asked.filter, QStringLiteral("Images (*.png *.jpeg *.jpg)"));
        QCOMPARE(logo->text(), QStringLiteral("/tmp/first.png"));
    }
}

void OptionsDialogTest::signUpLinks_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("Google") << "commandLinkButtonCreateGoogleApiKey";
    QTest::newRow("Yahoo") << "commandLinkButtonCreateYahooAccount";
    QTest::newRow("Bing") << "commandLinkButtonGetBingApiKey";
}

void OptionsDialogTest::signUpLinks()
{
    QFETCH(QString, button);
    // The recorder counts the URLs opened while it exists; one click must produce exactly one,
    // using https and naming a host.
    DesktopOpenRecorder browser;
    auto dialog = openDialog(3);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // The link belongs to its group: usable only with the interface turned on.
    auto* link = dialog->findChild<QCommandLinkButton*>(button);
    QVERIFY(!link->isEnabled());
    // The link's direct parent is expected to be its group box; checking the group enables the
    // link before the click.
    qobject_cast<QGroupBox*>(link->parentWidget())->setChecked(true);
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(browser.count(), 1);
    QCOMPARE(browser.last().scheme(), QStringLiteral("https"));
    QVERIFY(!browser.last().host().isEmpty());
}

// Unlike the settings-store test, this one creates widgets, so it needs the full GUI application
// main.
QTEST_MAIN(OptionsDialogTest)
#include "tst_optionsdialog.moc"
