/*
 * Keeps every stored program option as a member of ProgramOptions and drives loading, saving,
 * defaults and legacy import from one table of OptionDescriptor rows, each tying a key to a typed
 * member pointer. Members are read and written through fieldValue and assignField, which visit
 * that pointer under m_lock. load() applies defaults and then reads each row from the
 * SettingsDatabase store; save() writes all rows in save order in one call and records them, so
 * the destructor can skip an unchanged save. One instance is published through an atomic pointer,
 * and it is created and deleted only on the application thread.
 */
#include "core/options/ProgramOptions.h"

#include "core/UserPrompter.h"
#include "core/options/LanguageManager.h"
#include "core/options/SettingsDatabase.h"
#include "net/TextHelpers.h"
#include "platform/PlatformPaths.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QSettings>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <climits>

namespace {

using Type = OptionDescriptor::Type;
using Access = OptionDescriptor::Access;
using Default = OptionDescriptor::Default;

// Saving and the rows loaded with the group open both use this group, and storeKey() builds whole
// keys with the same prefix.
const QString kGroup = QStringLiteral("configuration");
const QString kStoreName = QStringLiteral("settings");
// Joined to the options folder in the constructor and read only by loadOptionsForOldXP.
const QString kOldOptionsFileName = QStringLiteral("com.Quorvane.config.plist");
// The organisation and application under which the main window keeps its
// window settings: the older installations kept their options there too.
const QString kSettingsOrganisation = QStringLiteral("Quorvane");
const QString kSettingsApplication = QStringLiteral("Quorvane");

// Rows from this place on (in load order) are read with the group open.
constexpr int kFirstRowLoadedInGroup = 69;

// Stored with release and read with acquire, so a thread that sees the pointer also sees the
// finished construction.
std::atomic<ProgramOptions*> programOptionsInstance{nullptr};
// True only while deleteInstance deletes the set, so any code reached from the destructor's save
// that calls instance() gets nullptr instead of a new set.
std::atomic<bool> instanceBeingDestroyed{false};

// Before the application object exists every thread counts, so instance() can be used that early.
bool onApplicationThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return !application || QThread::currentThread() == application->thread();
}

// Keeps T out of deduction for the value parameter, so T comes from the member pointer alone and
// the value converts to it.
template <typename T> struct Identity
{
    using type = T;
};

// Defined only for the four member types of OptionDescriptor::Field; a row for a member of any
// other type does not build.
template <typename T> constexpr Type typeOf();
template <> constexpr Type typeOf<bool>()
{
    return Type::Bool;
}
template <> constexpr Type typeOf<int>()
{
    return Type::Int;
}
template <> constexpr Type typeOf<QString>()
{
    return Type::Text;
}
template <> constexpr Type typeOf<QDate>()
{
    return Type::Date;
}

template <typename T>
OptionDescriptor makeOption(const QString& key, T ProgramOptions::*field, Default kind, const QVariant& fixed,
                            QVariant (*compute)(), int saveOrder, bool legacy, Access access)
{
    OptionDescriptor option;
    option.key = key;
    option.type = typeOf<T>();
    option.defaultKind = kind;
    option.defaultValue = fixed;
    option.computeDefault = compute;
    option.saveOrder = saveOrder;
    // Both flags are set in optionTable after all rows exist; until then loadKey is the whole
    // store key, e.g. "configuration/resultDepth".
    option.loadedInGroup = false;
    option.loadKey = option.storeKey();
    option.legacyImport = legacy;
    option.access = access;
    option.secret = false;
    option.field = field;
    return option;
}

template <typename T>
OptionDescriptor fixedOption(const QString& key, T ProgramOptions::*field, const typename Identity<T>::type& value,
                             int saveOrder, bool legacy, Access access)
{
    // The default is held in the member's own type, e.g. an int 100 for resultDepth.
    return makeOption(key, field, Default::Fixed, QVariant::fromValue(value), nullptr, saveOrder, legacy, access);
}

template <typename T>
OptionDescriptor computedOption(const QString& key, T ProgramOptions::*field, QVariant (*compute)(), int saveOrder,
                                bool legacy, Access access)
{
    // No fixed value: setDefault calls compute at every load.
    return makeOption(key, field, Default::Computed, QVariant(), compute, saveOrder, legacy, access);
}

QVariant defaultDataFilePath()
{
    return PlatformPaths::dataFolder() + QStringLiteral("/data.db");
}

QVariant defaultLanguageFile()
{
    // Scans the languages folder on each call, so a language added later changes the default at
    // the next load.
    return LanguageManager::getDefaultUserLanguage(PlatformPaths::languagesFolder());
}

QVariant defaultAutoExportLocation()
{
    // The program's own folder is not writable once installed.
    return PlatformPaths::documentsFolder();
}

// The variant conversion of the option's type. A value that does not fit
// still replaces the option: text that is no number gives 0, text that is no
// date a null date. An integer beyond the 32-bit range gives 0 as well rather
// than a truncated number.
QVariant convertedTo(Type type, const QVariant& value)
{
    switch (type) {
    case Type::Bool:
        return value.toBool();
    // "42" gives 42; "4000000000" converts to a long long but exceeds INT_MAX and gives 0; "abc"
    // fails the conversion and gives 0.
    case Type::Int: {
        bool ok = false;
        const qlonglong number = value.toLongLong(&ok);
        if (!ok || number < INT_MIN || number > INT_MAX)
            return 0;
        return static_cast<int>(number);
    }
    case Type::Text:
        return value.toString();
    case Type::Date:
        return value.toDate();
    }
    return QVariant();
}

// "folder/name" without doubling a trailing "/".
QString inFolder(const QString& folder, const QString& name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

} // namespace

// Keys stay exactly as the stores hold them, odd spellings included.
#define QV_FIXED(name, value, save, legacy, access)                                                                    \
    fixedOption(QStringLiteral(#name), &ProgramOptions::name, value, save, legacy, Access::access)
// #name turns the member name into the key, so renaming a member also renames its stored key, and
// stores written earlier no longer match it.
#define QV_COMPUTED(name, compute, save, legacy, access)                                                               \
    computedOption(QStringLiteral(#name), &ProgramOptions::name, compute, save, legacy, Access::access)

// Built once on the first call and never changed, so the pointers that findOption, setDefault and
// valuesToSave keep into it stay valid for the whole run.
const std::vector<OptionDescriptor>& ProgramOptions::optionTable()
{
    static const std::vector<OptionDescriptor> table = [] {
        const bool legacy = true;
        const bool notLegacy = false;
        // The order of these rows is the load order and decides which rows are read in the group;
        // saveOrder is separate, e.g. lastUpdate is the 22nd row but the fourth to be saved.
        std::vector<OptionDescriptor> rows = {
            QV_COMPUTED(dataFilePath, defaultDataFilePath, 1, legacy, Accessors),
            QV_COMPUTED(languageFile, defaultLanguageFile, 2, legacy, Accessors),
            QV_FIXED(installAutomaticallyUpdates, true, 3, legacy, Carried),
            QV_FIXED(runOnWindowsStartup, false, 5, legacy, Accessors),
            QV_FIXED(autoUpdateOnStartup, false, 6, legacy, Accessors),
            QV_FIXED(showPopupAfterProfilesAutoUpdated, true, 7, legacy, Accessors),
            QV_FIXED(popupMessageDisplayTime, 5, 8, legacy, Accessors),
            QV_FIXED(checkKeywordDelay, 3, 9, legacy, Accessors),
            QV_FIXED(resultDepth, 100, 10, legacy, Accessors),
            QV_FIXED(defaultDateRange, 1, 11, legacy, Accessors),
            QV_FIXED(applayDelayIndex, 0, 12, legacy, Accessors),
            QV_FIXED(sortProfileListBy, 0, 13, legacy, Accessors),
            QV_FIXED(isUseAdvancedDelay, false, 14, notLegacy, PublicMember),
            QV_FIXED(numberOfKeywordsInCycle, 50, 15, notLegacy, PublicMember),
            QV_FIXED(minutesOfPerCycle, 5, 16, notLegacy, PublicMember),
            QV_FIXED(autoExportProfilesData, false, 18, legacy, Accessors),
            QV_FIXED(autoExportProfilesDataBySchedule, false, 19, legacy, Accessors),
            QV_COMPUTED(autoExportLocation, defaultAutoExportLocation, 20, legacy, Accessors),
            QV_FIXED(autoExportFormat, QStringLiteral("CSV"), 21, legacy, Accessors),
            QV_FIXED(isUseSimpleNameForAutoReport, false, 22, legacy, Accessors),
            QV_FIXED(isAddWeekMonthColumnForAutoReport, false, 23, legacy, Accessors),
            QV_FIXED(lastUpdate, QDate(2007, 1, 1), 4, legacy, Accessors),
            QV_FIXED(checkForUpdatesOnStartup, true, 30, legacy, Accessors),
            QV_FIXED(checkForUpdatesEvery, 1, 31, legacy, Accessors),
            QV_FIXED(checkForScheduleEvery, 1, 32, legacy, Accessors),
            QV_FIXED(scheduleEnabled, false, 33, legacy, Accessors),
            makeOption(QStringLiteral("lastScheduleTime"), &ProgramOptions::lastScheduleTime, Default::Kept, QVariant(),
                       nullptr, 34, legacy, Access::Accessors),
            QV_FIXED(styleFile, QStringLiteral(":styles/default/default-style.txt"), 35, legacy, Accessors),
            QV_FIXED(isGraphBelowTable, false, 36, legacy, Accessors),
            QV_FIXED(bingApiKey, QStringLiteral(""), 24, legacy, Accessors),
            QV_FIXED(googleApiKey, QStringLiteral(""), 25, legacy, Accessors),
            QV_FIXED(yahooApiKey, QStringLiteral(""), 26, legacy, Accessors),
            QV_FIXED(isUseGoogleApi, false, 27, legacy, Accessors),
            QV_FIXED(isUseBingApi, false, 28, legacy, Accessors),
            QV_FIXED(isUseYahooApi, false, 29, legacy, Accessors),
            QV_FIXED(companyName, QStringLiteral("Quorvane"), 37, legacy, Accessors),
            QV_FIXED(companyEmail, QStringLiteral("support@quorvane.example"), 38, legacy, Accessors),
            QV_FIXED(companyLogo, QStringLiteral(":quorvane.png"), 39, legacy, Accessors),
            QV_FIXED(companyAddress, QStringLiteral(""), 40, legacy, Accessors),
            QV_FIXED(companyTelephone, QStringLiteral(""), 41, legacy, Accessors),
            QV_FIXED(companyWebsite, QStringLiteral("www.quorvane.example"), 42, legacy, Accessors),
            QV_FIXED(reportdateformat, 0, 43, legacy, Accessors),
            QV_FIXED(isinsertlogo, false, 44, legacy, Accessors),
            QV_FIXED(reportEncoding, QStringLiteral("StandardEncoding"), 45, legacy, Accessors),
            QV_FIXED(pdfExportMode, QStringLiteral("Encoding Mode"), 46, legacy, Accessors),
            QV_FIXED(addressText, QStringLiteral("Address"), 47, notLegacy, PublicMember),
            QV_FIXED(telText, QStringLiteral("Tel"), 48, notLegacy, PublicMember),
            QV_FIXED(emailText, QStringLiteral("e-mail"), 49, notLegacy, PublicMember),
            QV_FIXED(kprfText, QStringLiteral("Keyword Position Report For"), 50, notLegacy, PublicMember),
            QV_FIXED(kpoText, QStringLiteral("Keyword Position Overview"), 51, notLegacy, PublicMember),
            QV_FIXED(seText, QStringLiteral("Search Engine"), 52, notLegacy, PublicMember),
            QV_FIXED(inTop10Text, QStringLiteral("In Top 10"), 53, notLegacy, PublicMember),
            QV_FIXED(inTop30Text, QStringLiteral("In Top 30"), 54, notLegacy, PublicMember),
            QV_FIXED(inTop100Text, QStringLiteral("In Top 100"), 55, notLegacy, PublicMember),
            QV_FIXED(notInTop100Text, QStringLiteral("Not In 100"), 56, notLegacy, PublicMember),
            QV_FIXED(keywordText, QStringLiteral("Keyword"), 57, notLegacy, PublicMember),
            QV_FIXED(isProxyMode, false, 58, legacy, Accessors),
            QV_FIXED(isUseFreeProxy, false, 59, legacy, Accessors),
            QV_FIXED(displayBugReport, true, 60, legacy, Carried),
            QV_FIXED(firstTime, true, 61, legacy, Carried),
            QV_FIXED(stayOnTop, false, 62, legacy, Carried),
            QV_FIXED(minimizeToSystemTray, false, 63, legacy, Accessors),
            QV_FIXED(mainWindowHeight, 0, 64, legacy, Carried),
            QV_FIXED(mainWindowWidth, 0, 65, legacy, Carried),
            QV_FIXED(mainWinowMaximized, false, 66, legacy, Carried),
            QV_FIXED(displayWelcomeMessage, true, 67, legacy, Carried),
            QV_FIXED(isShowRankNumberInGraph, false, 68, notLegacy, PublicMember),
            QV_FIXED(isShowVerticalHeader, false, 69, notLegacy, PublicMember),
            QV_FIXED(isLoadLastCategory, false, 17, notLegacy, PublicMember),
            QV_FIXED(lastCategory, QStringLiteral("All Profiles"), 70, notLegacy, PublicMember),
            QV_FIXED(customizedDifDays, -1, 71, notLegacy, PublicMember),
            QV_FIXED(isShowExtraInfoInSummaryTable, false, 72, notLegacy, PublicMember),
            QV_FIXED(isShowBestColumnInSummaryTable, false, 73, notLegacy, PublicMember),
            QV_FIXED(sortKeywordsBy, 99, 74, notLegacy, PublicMember),
            QV_FIXED(isEnableCompetitorMode, false, 75, notLegacy, PublicMember),
            QV_FIXED(isEnableGroupEngineMode, false, 76, notLegacy, PublicMember),
            QV_FIXED(graphPageWidth, 850, 77, notLegacy, PublicMember),
            QV_FIXED(graphPageHeight, 1000, 78, notLegacy, PublicMember),
            QV_FIXED(graphUseCustomizedPageSize, false, 79, notLegacy, PublicMember),
            QV_FIXED(generateSingleReportForEachGroup, false, 80, notLegacy, PublicMember),
            QV_FIXED(addMoreDataInReportForMonthsAgo, false, 81, notLegacy, PublicMember),
            QV_FIXED(monthsAgoForAddMoreData, 1, 82, notLegacy, PublicMember),
        };
        // Counted from 1: isLoadLastCategory is the 69th row, so it and the 13 rows after it are
        // read with the group open. Inserting a row above it moves the boundary.
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i].loadedInGroup = static_cast<int>(i) + 1 >= kFirstRowLoadedInGroup;
        for (OptionDescriptor& row : rows) {
            // Loading and both importers read the data file path under this
            // lower-case key only; save writes "configuration/dataFilePath",
            // so the data file always stays at its fixed place.
            if (row.key == QLatin1String("dataFilePath"))
                row.loadKey = QStringLiteral("configuration/datafilepath");
            row.secret = row.key == QLatin1String("bingApiKey") || row.key == QLatin1String("googleApiKey") ||
                         row.key == QLatin1String("yahooApiKey");
        }
        return rows;
    }();
    return table;
}

#undef QV_FIXED
#undef QV_COMPUTED

// Exact, case-sensitive match on the key; the pointer points into the static table.
const OptionDescriptor* ProgramOptions::findOption(const QString& key)
{
    for (const OptionDescriptor& option : optionTable()) {
        if (option.key == key)
            return &option;
    }
    return nullptr;
}

// No parent, so the object lives until deleteInstance or an explicit delete.
ProgramOptions::ProgramOptions(const QString& folder) : QObject(nullptr)
{
    // Fixed defaults from the start, so that nothing reads an undefined value
    // before the first load; load() sets every default again anyway.
    for (const OptionDescriptor& option : optionTable()) {
        // Computed and Kept rows keep their members' default construction until load().
        if (option.defaultKind == Default::Fixed)
            assignField(option, option.defaultValue);
    }
    // Without an application object, the current directory stands in for the program folder.
    applicationDir = QDir(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath());
    optionsFile = inFolder(folder, kOldOptionsFileName);
    canSendUpdateSignal = true;
    settingsDatabase = new Core::SettingsDatabase(folder, kStoreName, this);
}

ProgramOptions::~ProgramOptions()
{
    // deleteInstance sets this flag; it is false after discardInstance, which drops unsaved
    // changes.
    if (!m_saveWhenDestroyed)
        return;
    // valuesToSave locks m_lock through fieldValue for each option, so it runs before this lock is
    // taken.
    const bool changedSinceLastSave = [this] {
        const QList<QPair<QString, QVariant>> values = valuesToSave();
        QMutexLocker lock(&m_lock);
        return values != m_lastSaveAttempt;
    }();
    // m_lastSaveAttempt holds the last values tried even when that save failed, so an unchanged
    // set is neither written nor reported a second time.
    if (changedSinceLastSave)
        save();
}

ProgramOptions* ProgramOptions::instance()
{
    if (ProgramOptions* existing = programOptionsInstance.load(std::memory_order_acquire))
        return existing;
    if (!onApplicationThread() || instanceBeingDestroyed.load()) {
        // A worker still running at exit must not build a second option set
        // (with its own store and SQL connection) on its thread.
        qWarning() << "ProgramOptions::instance(): no option set for this thread";
        return nullptr;
    }
    // Built on the first call from the application thread; it reads nothing from the store until
    // load().
    auto* created = new ProgramOptions(PlatformPaths::optionsFolder());
    programOptionsInstance.store(created, std::memory_order_release);
    return created;
}

void ProgramOptions::destroyInstance()
{
    deleteInstance(true);
}

void ProgramOptions::discardInstance()
{
    deleteInstance(false);
}

// Shared by destroyInstance, which saves first, and discardInstance, which does not; a call from
// another thread does nothing.
void ProgramOptions::deleteInstance(bool saveFirst)
{
    if (!onApplicationThread()) {
        qWarning() << "ProgramOptions: the option set is deleted only on the application thread";
        return;
    }
    // Unpublished first, so that a late reader gets nullptr rather than a set
    // that is being saved and deleted.
    ProgramOptions* existing = programOptionsInstance.exchange(nullptr);
    if (!existing)
        return;
    existing->m_saveWhenDestroyed = saveFirst;
    // Stays true for the whole destructor, so instance() will not create a replacement while the
    // old set is saving.
    instanceBeingDestroyed.store(true);
    delete existing;
    instanceBeingDestroyed.store(false);
}

QVariant ProgramOptions::fieldValue(const OptionDescriptor& option) const
{
    QMutexLocker lock(&m_lock);
    // std::visit picks the member pointer's alternative, so the QVariant carries the member's own
    // type.
    return std::visit([this](auto member) { return QVariant::fromValue(this->*member); }, option.field);
}

void ProgramOptions::assignField(const OptionDescriptor& option, const QVariant& value)
{
    // Converted before locking, so the lock covers only the assignment.
    const QVariant converted = convertedTo(option.type, value);
    QMutexLocker lock(&m_lock);
    std::visit(
        [this, &converted](auto member) {
            using Value = std::decay_t<decltype(this->*member)>;
            // The converted variant is read as the member's exact type, e.g. an Int row given "7"
            // stores 7.
            this->*member = converted.value<Value>();
        },
        option.field);
}

QVariant ProgramOptions::optionValue(const QString& key) const
{
    const OptionDescriptor* option = findOption(key);
    // An unknown key gives a null QVariant.
    return option ? fieldValue(*option) : QVariant();
}

bool ProgramOptions::setOptionValue(const QString& key, const QVariant& value)
{
    const OptionDescriptor* option = findOption(key);
    // Unknown keys are refused; a known key always takes the value after conversion, even one that
    // does not fit.
    if (!option)
        return false;
    assignField(*option, value);
    return true;
}

// Kept rows such as lastScheduleTime are left as they are.
void ProgramOptions::setDefault()
{
    // Computed defaults read folders and language files: done before any
    // option changes, so the options are never half defaulted for long.
    std::vector<std::pair<const OptionDescriptor*, QVariant>> defaults;
    for (const OptionDescriptor& option : optionTable()) {
        if (option.defaultKind == Default::Fixed)
            defaults.emplace_back(&option, option.defaultValue);
        else if (option.defaultKind == Default::Computed)
            defaults.emplace_back(&option, option.computeDefault());
    }
    for (const auto& [option, value] : defaults)
        assignField(*option, value);
}

void ProgramOptions::load()
{
    emit optionsLoadBefore();
    // Defaults come first because each read below falls back to the current, just defaulted value,
    // so a key absent from the store keeps its default.
    setDefault();

    const std::vector<OptionDescriptor>& table = optionTable();
    for (const OptionDescriptor& option : table) {
        // Rows before the boundary are read by whole loadKey, e.g.
        // "configuration/popupMessageDisplayTime".
        if (!option.loadedInGroup)
            assignField(option, settingsDatabase->value(option.loadKey, fieldValue(option)));
    }
    // Group rows are read by bare key, e.g. "lastCategory", inside "configuration"; endGroup must
    // follow before any whole-key access.
    settingsDatabase->beginGroup(kGroup);
    for (const OptionDescriptor& option : table) {
        if (option.loadedInGroup)
            assignField(option, settingsDatabase->value(option.key, fieldValue(option)));
    }
    settingsDatabase->endGroup();

    emit optionsLoadAfter();
}

QList<QPair<QString, QVariant>> ProgramOptions::valuesToSave() const
{
    // Sorted once by saveOrder; the save orders in the table run from 1 to 82 with none repeated,
    // so the order is fully fixed.
    static const std::vector<const OptionDescriptor*> saveOrder = [] {
        std::vector<const OptionDescriptor*> rows;
        for (const OptionDescriptor& option : optionTable())
            rows.push_back(&option);
        std::sort(rows.begin(), rows.end(),
                  [](const OptionDescriptor* a, const OptionDescriptor* b) { return a->saveOrder < b->saveOrder; });
        return rows;
    }();
    QList<QPair<QString, QVariant>> values;
    values.reserve(static_cast<int>(saveOrder.size()));
    for (const OptionDescriptor* option : saveOrder)
        values.append({option->key, fieldValue(*option)});
    return values;
}

void ProgramOptions::save()
{
    emit optionsSaveBefore();

    // One transaction: a program ended halfway through leaves the earlier
    // set whole, never part of each.
    const QList<QPair<QString, QVariant>> values = valuesToSave();
    settingsDatabase->beginGroup(kGroup);
    const bool saved = settingsDatabase->setValues(values);
    settingsDatabase->endGroup();
    {
        QMutexLocker lock(&m_lock);
        // Recorded whether or not the write succeeded; the destructor compares the current values
        // against it.
        m_lastSaveAttempt = values;
    }
    // A success rearms the one-time notice for the next failure.
    if (saved)
        m_toldOptionsUnsaved = false;
    else if (settingsDatabase->isOpen())
        tellOptionsUnsaved(settingsDatabase->lastWriteProblem());

    emit optionsSaveAfter();
}

void ProgramOptions::tellOptionsUnsaved(StoreProblem::Kind problem)
{
    qWarning() << "the options could not be saved; the stored ones stay as they were";
    // Once until a save succeeds again: closing the program saves twice,
    // and a full disk stays full for a while.
    if (m_toldOptionsUnsaved.exchange(true))
        return;
    UserPrompter::instance()->critical(
        tr("Options Not Saved"),
        tr("Quorvane could not save the options. %1\nThe options stay in use until Quorvane ends, but the options "
           "file keeps the earlier ones. Save them again (Options, OK) once this is solved.")
            .arg(StoreProblem::describe(problem, settingsDatabase->filePath())));
}

// Copies the CheckOptions fields under one lock, so the copy is one consistent set even while
// options are being changed; it includes the three API keys.
CheckOptions ProgramOptions::snapshot() const
{
    QMutexLocker lock(&m_lock);
    CheckOptions copy;
    copy.isUseGoogleApi = isUseGoogleApi;
    copy.isUseBingApi = isUseBingApi;
    copy.isUseYahooApi = isUseYahooApi;
    copy.googleApiKey = googleApiKey;
    copy.bingApiKey = bingApiKey;
    copy.yahooApiKey = yahooApiKey;
    copy.resultDepth = resultDepth;
    copy.isProxyMode = isProxyMode;
    copy.isEnableCompetitorMode = isEnableCompetitorMode;
    copy.isEnableGroupEngineMode = isEnableGroupEngineMode;
    copy.applayDelayIndex = applayDelayIndex;
    copy.checkKeywordDelay = checkKeywordDelay;
    copy.isUseAdvancedDelay = isUseAdvancedDelay;
    copy.numberOfKeywordsInCycle = numberOfKeywordsInCycle;
    copy.minutesOfPerCycle = minutesOfPerCycle;
    return copy;
}

QString ProgramOptions::getApplicationPath() const
{
    return applicationDir.absolutePath();
}

QString ProgramOptions::getLanguagesPath() const
{
    return PlatformPaths::languagesFolder();
}

QString ProgramOptions::getUpdateToolsPath() const
{
    // Empty where the platform has no outside updater.
    return PlatformPaths::updateToolsFolder();
}

QString ProgramOptions::getLanguageFile(bool withFolder) const
{
    // The stored name, e.g. "english_uk.language"; with withFolder it is joined to the languages
    // folder with "/".
    const QString name = read(languageFile);
    if (!withFolder)
        return name;
    return getLanguagesPath() + QLatin1Char('/') + name;
}

QString ProgramOptions::getOptionsPath() const
{
    return extractFilePath(optionsFile);
}

void ProgramOptions::importFrom(QSettings& source)
{
    for (const OptionDescriptor& option : optionTable()) {
        // Only legacy rows are copied, and a key the old store lacks leaves the option as it is;
        // each row uses loadKey, so the data file path is read under its lower-case key.
        if (option.legacyImport)
            assignField(option, source.value(option.loadKey, fieldValue(option)));
    }
}

void ProgramOptions::loadOptionsForOldVistaOr7()
{
    // The default QSettings store of that organisation and application name.
    QSettings source(kSettingsOrganisation, kSettingsApplication);
    importFrom(source);
}

void ProgramOptions::loadOptionsForOldXP()
{
    // Without the old file, no option changes.
    if (!QFileInfo::exists(optionsFile))
        return;
    // The native format is a property list on macOS only; elsewhere QSettings
    // reads the file as INI, so a real macOS property list yields no key and
    // every option stays as it was.
    QSettings source(optionsFile, QSettings::NativeFormat);
    importFrom(source);
}

void ProgramOptions::sendUpdateSignal()
{
    // While canSendUpdateSignal is false, calls are dropped, not queued: nothing is sent when it
    // turns true again.
    if (canSendUpdateSignal)
        emit optionsUpdated();
}

void ProgramOptions::setCanSendUpdateSignal(bool canSend)
{
    canSendUpdateSignal = canSend;
}
