#pragma once

#include "core/StoreProblem.h"
#include "core/options/CheckOptions.h"
#include "core/options/OptionDescriptor.h"

#include <QDate>
#include <QDir>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>

#include <atomic>
#include <utility>
#include <vector>

class QSettings;

namespace Core {
class SettingsDatabase;
}

// The whole configuration of the program: 82 stored options plus a few
// members that live only for the run. One instance exists, reached through
// instance(); it is loaded by its users (instance() does not load) and saves
// itself a last time when destroyed.
//
// Every stored option is described by one row of optionTable(), which drives
// the defaults, load, save and the legacy import.
//
// Threads: the options belong to the GUI thread. Rank-check workers on pool
// threads may call the accessors, which are guarded by a lock, but the public
// members are not guarded: a check takes snapshot() on the GUI thread and its
// workers read that copy.
class ProgramOptions : public QObject
{
    Q_OBJECT

public:
    // Builds the option set over the options folder (its store "settings.db"
    // lives there). Normally only instance() calls it.
    explicit ProgramOptions(const QString& folder);
    // Saves every option, then closes the store.
    ~ProgramOptions() override;

    // The option set of the run, created (not loaded) on the first call over
    // PlatformPaths::optionsFolder(). It is created only on the application's
    // thread: on any other thread, when no set exists (before the first call
    // or after destroyInstance()), this returns nullptr instead of building a
    // set, with its store and SQL connection, on a worker thread at exit.
    // On the application's thread it never returns nullptr.
    static ProgramOptions* instance();
    // Deletes the option set (which saves first); nothing when there is none.
    static void destroyInstance();
    // Deletes the option set without saving it: for a run that ends before
    // it could have changed anything (a launch that hands its command line
    // to the running program), so that the store is left as it was.
    static void discardInstance();

    // Gives every option its default, then reads the store.
    void load();
    // Writes all 82 options into the store, in save order.
    void save();
    // Gives every option its default; lastScheduleTime keeps its value.
    void setDefault();

    // The options the rank checks read, copied at once. Call it on the GUI
    // thread (it reads public members).
    CheckOptions snapshot() const;

    // The option table, in load order.
    static const std::vector<OptionDescriptor>& optionTable();
    // The row of key (without "configuration/"), or nullptr.
    static const OptionDescriptor* findOption(const QString& key);
    // Generic access to an option by its key, as a variant of its type;
    // an unknown key gives an invalid variant / false.
    QVariant optionValue(const QString& key) const;
    bool setOptionValue(const QString& key, const QVariant& value);

    // Folders.
    QString getApplicationPath() const;
    QString getLanguagesPath() const;
    QString getUpdateToolsPath() const;
    // With true, the languages folder + "/" + the file name; else the name.
    QString getLanguageFile(bool withFolder) const;
    // Absolute folder of the older options file, without a trailing "/".
    QString getOptionsPath() const;
    int getOptionsFormat() const { return 0; }

    // Fill the options in memory from the option stores of older
    // installations; nothing is written until the next save().
    void loadOptionsForOldVistaOr7();
    void loadOptionsForOldXP();

    void sendUpdateSignal();
    void setCanSendUpdateSignal(bool canSend);

    bool getVistaUpdatesMessage() const { return read(vistaUpdatesMessage); }
    void setVistaUpdatesMessage(bool value) { write(vistaUpdatesMessage, value); }

    // Accessors: each reads or assigns its option and does nothing else.
    QString getDataFilePath() const { return read(dataFilePath); }
    void setDataFilePath(QString value) { write(dataFilePath, std::move(value)); }
    void setLanguageFile(QString value) { write(languageFile, std::move(value)); }
    bool getRunOnWindowsStartup() const { return read(runOnWindowsStartup); }
    void setRunOnWindowsStartup(bool value) { write(runOnWindowsStartup, value); }
    bool getAutoUpdateOnStartup() const { return read(autoUpdateOnStartup); }
    void setAutoUpdateOnStartup(bool value) { write(autoUpdateOnStartup, value); }
    bool getShowPopupAfterProfilesAutoUpdated() const { return read(showPopupAfterProfilesAutoUpdated); }
    void setShowPopupAfterProfilesAutoUpdated(bool value) { write(showPopupAfterProfilesAutoUpdated, value); }
    int getPopupMessageDisplayTime() const { return read(popupMessageDisplayTime); }
    void setPopupMessageDisplayTime(int value) { write(popupMessageDisplayTime, value); }
    int getCheckKeywordDelay() const { return read(checkKeywordDelay); }
    void setCheckKeywordDelay(int value) { write(checkKeywordDelay, value); }
    int getResultDepth() const { return read(resultDepth); }
    void setResultDepth(int value) { write(resultDepth, value); }
    int getDefaultDateRange() const { return read(defaultDateRange); }
    void setDefaultDateRange(int value) { write(defaultDateRange, value); }
    int getApplyDelayIndex() const { return read(applayDelayIndex); }
    void setApplyDelayIndex(int value) { write(applayDelayIndex, value); }
    int getSortProfileListBy() const { return read(sortProfileListBy); }
    void setSortProfileListBy(int value) { write(sortProfileListBy, value); }
    bool getAutoExportProfilesData() const { return read(autoExportProfilesData); }
    void setAutoExportProfilesData(bool value) { write(autoExportProfilesData, value); }
    bool getAutoExportProfilesDataBySchedule() const { return read(autoExportProfilesDataBySchedule); }
    void setAutoExportProfilesDataBySchedule(bool value) { write(autoExportProfilesDataBySchedule, value); }
    QString getAutoExportLocation() const { return read(autoExportLocation); }
    void setAutoExportLocation(QString value) { write(autoExportLocation, std::move(value)); }
    QString getAutoExportFormat() const { return read(autoExportFormat); }
    void setAutoExportFormat(QString value) { write(autoExportFormat, std::move(value)); }
    bool getIsUseSimpleNameForAutoReport() const { return read(isUseSimpleNameForAutoReport); }
    void setIsUseSimpleNameForAutoReport(bool value) { write(isUseSimpleNameForAutoReport, value); }
    bool getIsAddWeekMonthColumnForAutoReport() const { return read(isAddWeekMonthColumnForAutoReport); }
    void setIsAddWeekMonthColumnForAutoReport(bool value) { write(isAddWeekMonthColumnForAutoReport, value); }
    QDate getLastUpdate() const { return read(lastUpdate); }
    void setLastUpdate(QDate value) { write(lastUpdate, value); }
    bool getCheckForUpdatesOnStartup() const { return read(checkForUpdatesOnStartup); }
    void setCheckForUpdatesOnStartup(bool value) { write(checkForUpdatesOnStartup, value); }
    int getCheckForUpdatesEvery() const { return read(checkForUpdatesEvery); }
    void setCheckForUpdatesEvery(int value) { write(checkForUpdatesEvery, value); }
    int getCheckForScheduleEvery() const { return read(checkForScheduleEvery); }
    void setCheckForScheduleEvery(int value) { write(checkForScheduleEvery, value); }
    bool getIsScheduleEnabled() const { return read(scheduleEnabled); }
    void setScheduleEnabled(bool value) { write(scheduleEnabled, value); }
    QString getLastScheduleTime() const { return read(lastScheduleTime); }
    void setLastScheduleTime(const QString& value) { write(lastScheduleTime, value); }
    QString getStyleFile() const { return read(styleFile); }
    void setStyleFile(QString value) { write(styleFile, std::move(value)); }
    bool getIsGraphBelowTable() const { return read(isGraphBelowTable); }
    void setIsGraphBelowTable(bool value) { write(isGraphBelowTable, value); }
    QString getBingApi() const { return read(bingApiKey); }
    void setBingApi(QString value) { write(bingApiKey, std::move(value)); }
    QString getGoogleApi() const { return read(googleApiKey); }
    void setGoogleApi(QString value) { write(googleApiKey, std::move(value)); }
    QString getYahooApi() const { return read(yahooApiKey); }
    void setYahooApi(QString value) { write(yahooApiKey, std::move(value)); }
    bool getIsUseGoogleApi() const { return read(isUseGoogleApi); }
    void setIsUseGoogleApi(bool value) { write(isUseGoogleApi, value); }
    bool getIsUseBingApi() const { return read(isUseBingApi); }
    void setIsUseBingApi(bool value) { write(isUseBingApi, value); }
    bool getIsUseYahooApi() const { return read(isUseYahooApi); }
    void setIsUseYahooApi(bool value) { write(isUseYahooApi, value); }
    QString getCompanyName() const { return read(companyName); }
    void setCompanyName(QString value) { write(companyName, std::move(value)); }
    QString getCompanyEmail() const { return read(companyEmail); }
    void setCompanyEmail(QString value) { write(companyEmail, std::move(value)); }
    QString getCompanyLogo() const { return read(companyLogo); }
    void setCompanyLogo(QString value) { write(companyLogo, std::move(value)); }
    QString getCompanyAddress() const { return read(companyAddress); }
    void setCompanyAddress(QString value) { write(companyAddress, std::move(value)); }
    QString getCompanyTelephone() const { return read(companyTelephone); }
    void setCompanyTelephone(QString value) { write(companyTelephone, std::move(value)); }
    QString getCompanyWebsite() const { return read(companyWebsite); }
    void setCompanyWebsite(QString value) { write(companyWebsite, std::move(value)); }
    int getReportDateFormat() const { return read(reportdateformat); }
    void setReportDateFormat(int value) { write(reportdateformat, value); }
    bool getIsInsertCompanyLogo() const { return read(isinsertlogo); }
    void setIsInsertCompanyLogo(bool value) { write(isinsertlogo, value); }
    QString getReportEncoding() const { return read(reportEncoding); }
    void setReportEncoding(QString value) { write(reportEncoding, std::move(value)); }
    QString getPdfExportMode() const { return read(pdfExportMode); }
    void setPdfExportMode(QString value) { write(pdfExportMode, std::move(value)); }
    bool getIsProxyMode() const { return read(isProxyMode); }
    void setIsProxyMode(bool value) { write(isProxyMode, value); }
    bool getIsUseFreeProxy() const { return read(isUseFreeProxy); }
    void setIsUseFreeProxy(bool value) { write(isUseFreeProxy, value); }
    bool getIsAutoMinimizeToSystemTray() const { return read(minimizeToSystemTray); }
    void setIsAutoMinimizeToSystemTray(bool value) { write(minimizeToSystemTray, value); }

    // Options that other classes read and assign directly, on the GUI thread.
    bool generateSingleReportForEachGroup = false;
    bool addMoreDataInReportForMonthsAgo = false;
    int monthsAgoForAddMoreData = 1;
    bool graphUseCustomizedPageSize = false;
    int graphPageWidth = 850;
    int graphPageHeight = 1000;
    bool isEnableGroupEngineMode = false;
    bool isEnableCompetitorMode = false;
    int sortKeywordsBy = 99;
    bool isShowBestColumnInSummaryTable = false;
    bool isShowVerticalHeader = false;
    bool isUseAdvancedDelay = false;
    int numberOfKeywordsInCycle = 50;
    int minutesOfPerCycle = 5;
    bool isShowExtraInfoInSummaryTable = false;
    int customizedDifDays = -1;
    QString lastCategory;
    bool isLoadLastCategory = false;
    QString addressText;
    QString telText;
    QString emailText;
    QString kprfText;
    QString kpoText;
    QString seText;
    QString inTop10Text;
    QString inTop30Text;
    QString inTop100Text;
    QString notInTop100Text;
    QString keywordText;
    bool isShowRankNumberInGraph = false;

signals:
    void optionsLoadBefore();
    void optionsLoadAfter();
    void optionsSaveBefore();
    void optionsSaveAfter();
    void optionsUpdated();

private:
    static void deleteInstance(bool saveFirst);
    // Tells the user why the options were not saved.
    void tellOptionsUnsaved(StoreProblem::Kind problem);
    // Every option as save() writes it, in save order.
    QList<QPair<QString, QVariant>> valuesToSave() const;

    template <typename T> T read(const T& member) const
    {
        QMutexLocker lock(&m_lock);
        return member;
    }
    template <typename T> void write(T& member, T value)
    {
        QMutexLocker lock(&m_lock);
        member = std::move(value);
    }

    QVariant fieldValue(const OptionDescriptor& option) const;
    void assignField(const OptionDescriptor& option, const QVariant& value);
    void importFrom(QSettings& source);

    Core::SettingsDatabase* settingsDatabase = nullptr;

    // Options reached through the accessors only.
    QString dataFilePath;
    QString languageFile;
    bool installAutomaticallyUpdates = true;
    QDate lastUpdate;
    bool isUseSimpleNameForAutoReport = false;
    bool isAddWeekMonthColumnForAutoReport = false;
    QString pdfExportMode;
    QString reportEncoding;
    int sortProfileListBy = 0;
    int applayDelayIndex = 0;
    int defaultDateRange = 1;
    bool isinsertlogo = false;
    int reportdateformat = 0;
    QString companyAddress;
    QString companyTelephone;
    QString companyWebsite;
    QString companyName;
    QString companyEmail;
    QString companyLogo;
    bool isProxyMode = false;
    bool isUseFreeProxy = false;
    int resultDepth = 100;
    int checkKeywordDelay = 3;
    QString styleFile;
    bool isGraphBelowTable = false;
    bool runOnWindowsStartup = false;
    bool autoUpdateOnStartup = false;
    bool showPopupAfterProfilesAutoUpdated = true;
    int popupMessageDisplayTime = 5;
    bool autoExportProfilesData = false;
    bool autoExportProfilesDataBySchedule = false;
    QString autoExportLocation;
    QString autoExportFormat;
    bool isUseGoogleApi = false;
    bool isUseBingApi = false;
    bool isUseYahooApi = false;
    QString bingApiKey;
    QString googleApiKey;
    QString yahooApiKey;
    bool checkForUpdatesOnStartup = true;
    int checkForUpdatesEvery = 1;
    int checkForScheduleEvery = 1;
    bool displayBugReport = true;
    bool firstTime = true;
    bool stayOnTop = false;
    bool minimizeToSystemTray = false;
    int mainWindowHeight = 0;
    int mainWindowWidth = 0;
    bool mainWinowMaximized = false;
    bool displayWelcomeMessage = true;
    bool scheduleEnabled = false;
    QString lastScheduleTime;

    // Not stored.
    bool vistaUpdatesMessage = false;
    QDir applicationDir;
    QString optionsFile;
    bool canSendUpdateSignal = true;

    // Guards the options behind the accessors against workers reading them
    // while the GUI thread assigns.
    mutable QMutex m_lock;
    // Cleared by discardInstance(): the set then goes without a last save.
    bool m_saveWhenDestroyed = true;
    // What the last save() wrote or tried to write. The last save as the set
    // goes is left out when nothing changed since: the window's close has
    // just saved, and a second try at a file another program holds would
    // make the end wait twice as long for nothing new.
    QList<QPair<QString, QVariant>> m_lastSaveAttempt;
    // The user was told that the options could not be saved; cleared by the
    // next save that succeeds. Saves may come from a worker thread.
    std::atomic<bool> m_toldOptionsUnsaved{false};
};
