/*
 * Header-only reference data for the options tests: one OptionRow per option in a single
 * function-local table, plus changedValue(), which yields a non-default value for a row. Tests
 * walk optionRows() by index. That index also seeds changedValue(), so writer and checker derive
 * the same value for the same row. Keeping the table order fixed therefore keeps the generated
 * values stable between the code that writes a store and the code that verifies it.
 */
#pragma once

// The 82 options as the program must know them, written out here on their
// own so that the tests compare the program's option table against an
// independent list rather than against itself.

#include <QDate>
#include <QString>
#include <QVariant>

#include <vector>

// One option as the tests expect the program to define it: name, stored type, default, position
// when saved, whether older stores carry it, and how it is reached.
struct OptionRow
{
    // Used as the optionValue() key and, with "configuration/" in front, as the key in the older
    // stores. The one exception is dataFilePath.
    const char* key;
    // Chooses the branch of changedValue() that builds the test value, so it must match the type
    // the program stores.
    QMetaType::Type type;
    // The default; an invalid variant marks a default computed at load.
    QVariant defaultValue;
    // Independent of list order: the values run 1 to 82, each used once. For example, lastUpdate
    // sits 22nd in the list but saves 4th, and isLoadLastCategory sits 69th but saves 17th.
    int saveOrder;
    // True for 52 of the 82 rows. Only these are expected to be read from an older store; the
    // other 30 must keep their values on import.
    bool legacy;
    // 'a' accessors, 'p' public member, 'c' carried only.
    char access;
};

// The vector is built on the first call only, and the returned reference stays valid for the whole
// run. Reordering rows changes every index-based value that changedValue() produces.
inline const std::vector<OptionRow>& optionRows()
{
    using T = QMetaType;
    // QVariant() and QString() differ here: the first is an invalid variant, marking a default
    // computed at load. The second is a valid variant holding an empty string, so that option's
    // default is plain empty text.
    static const std::vector<OptionRow> rows = {
        {"dataFilePath", T::QString, QVariant(), 1, true, 'a'},
        {"languageFile", T::QString, QVariant(), 2, true, 'a'},
        {"installAutomaticallyUpdates", T::Bool, true, 3, true, 'c'},
        {"runOnWindowsStartup", T::Bool, false, 5, true, 'a'},
        {"autoUpdateOnStartup", T::Bool, false, 6, true, 'a'},
        {"showPopupAfterProfilesAutoUpdated", T::Bool, true, 7, true, 'a'},
        {"popupMessageDisplayTime", T::Int, 5, 8, true, 'a'},
        {"checkKeywordDelay", T::Int, 3, 9, true, 'a'},
        {"resultDepth", T::Int, 100, 10, true, 'a'},
        {"defaultDateRange", T::Int, 1, 11, true, 'a'},
        {"applayDelayIndex", T::Int, 0, 12, true, 'a'},
        {"sortProfileListBy", T::Int, 0, 13, true, 'a'},
        {"isUseAdvancedDelay", T::Bool, false, 14, false, 'p'},
        {"numberOfKeywordsInCycle", T::Int, 50, 15, false, 'p'},
        {"minutesOfPerCycle", T::Int, 5, 16, false, 'p'},
        {"autoExportProfilesData", T::Bool, false, 18, true, 'a'},
        {"autoExportProfilesDataBySchedule", T::Bool, false, 19, true, 'a'},
        {"autoExportLocation", T::QString, QVariant(), 20, true, 'a'},
        {"autoExportFormat", T::QString, QStringLiteral("CSV"), 21, true, 'a'},
        {"isUseSimpleNameForAutoReport", T::Bool, false, 22, true, 'a'},
        {"isAddWeekMonthColumnForAutoReport", T::Bool, false, 23, true, 'a'},
        {"lastUpdate", T::QDate, QDate(2007, 1, 1), 4, true, 'a'},
        {"checkForUpdatesOnStartup", T::Bool, true, 30, true, 'a'},
        {"checkForUpdatesEvery", T::Int, 1, 31, true, 'a'},
        {"checkForScheduleEvery", T::Int, 1, 32, true, 'a'},
        {"scheduleEnabled", T::Bool, false, 33, true, 'a'},
        {"lastScheduleTime", T::QString, QString(), 34, true, 'a'},
        {"styleFile", T::QString, QStringLiteral(":styles/default/default-style.txt"), 35, true, 'a'},
        {"isGraphBelowTable", T::Bool, false, 36, true, 'a'},
        {"bingApiKey", T::QString, QString(), 24, true, 'a'},
        {"googleApiKey", T::QString, QString(), 25, true, 'a'},
        {"yahooApiKey", T::QString, QString(), 26, true, 'a'},
        {"isUseGoogleApi", T::Bool, false, 27, true, 'a'},
        {"isUseBingApi", T::Bool, false, 28, true, 'a'},
        {"isUseYahooApi", T::Bool, false, 29, true, 'a'},
        {"companyName", T::QString, QVariant(), 37, true, 'a'},
        {"companyEmail", T::QString, QVariant(), 38, true, 'a'},
        {"companyLogo", T::QString, QStringLiteral(":quorvane.png"), 39, true, 'a'},
        {"companyAddress", T::QString, QString(), 40, true, 'a'},
        {"companyTelephone", T::QString, QString(), 41, true, 'a'},
        {"companyWebsite", T::QString, QVariant(), 42, true, 'a'},
        {"reportdateformat", T::Int, 0, 43, true, 'a'},
        {"isinsertlogo", T::Bool, false, 44, true, 'a'},
        {"reportEncoding", T::QString, QStringLiteral("StandardEncoding"), 45, true, 'a'},
        {"pdfExportMode", T::QString, QStringLiteral("Encoding Mode"), 46, true, 'a'},
        {"addressText", T::QString, QStringLiteral("Address"), 47, false, 'p'},
        {"telText", T::QString, QStringLiteral("Tel"), 48, false, 'p'},
        {"emailText", T::QString, QStringLiteral("e-mail"), 49, false, 'p'},
        {"kprfText", T::QString, QStringLiteral("Keyword Position Report For"), 50, false, 'p'},
        {"kpoText", T::QString, QStringLiteral("Keyword Position Overview"), 51, false, 'p'},
        {"seText", T::QString, QStringLiteral("Search Engine"), 52, false, 'p'},
        {"inTop10Text", T::QString, QStringLiteral("In Top 10"), 53, false, 'p'},
        {"inTop30Text", T::QString, QStringLiteral("In Top 30"), 54, false, 'p'},
        {"inTop100Text", T::QString, QStringLiteral("In Top 100"), 55, false, 'p'},
        {"notInTop100Text", T::QString, QStringLiteral("Not In 100"), 56, false, 'p'},
        {"keywordText", T::QString, QStringLiteral("Keyword"), 57, false, 'p'},
        {"isProxyMode", T::Bool, false, 58, true, 'a'},
        {"isUseFreeProxy", T::Bool, false, 59, true, 'a'},
        {"displayBugReport", T::Bool, true, 60, true, 'c'},
        {"firstTime", T::Bool, true, 61, true, 'c'},
        {"stayOnTop", T::Bool, false, 62, true, 'c'},
        {"minimizeToSystemTray", T::Bool, false, 63, true, 'a'},
        {"mainWindowHeight", T::Int, 0, 64, true, 'c'},
        {"mainWindowWidth", T::Int, 0, 65, true, 'c'},
        {"mainWinowMaximized", T::Bool, false, 66, true, 'c'},
        {"displayWelcomeMessage", T::Bool, true, 67, true, 'c'},
        {"isShowRankNumberInGraph", T::Bool, false, 68, false, 'p'},
        {"isShowVerticalHeader", T::Bool, false, 69, false, 'p'},
        {"isLoadLastCategory", T::Bool, false, 17, false, 'p'},
        {"lastCategory", T::QString, QStringLiteral("All Profiles"), 70, false, 'p'},
        {"customizedDifDays", T::Int, -1, 71, false, 'p'},
        {"isShowExtraInfoInSummaryTable", T::Bool, false, 72, false, 'p'},
        {"isShowBestColumnInSummaryTable", T::Bool, false, 73, false, 'p'},
        {"sortKeywordsBy", T::Int, 99, 74, false, 'p'},
        {"isEnableCompetitorMode", T::Bool, false, 75, false, 'p'},
        {"isEnableGroupEngineMode", T::Bool, false, 76, false, 'p'},
        {"graphPageWidth", T::Int, 850, 77, false, 'p'},
        {"graphPageHeight", T::Int, 1000, 78, false, 'p'},
        {"graphUseCustomizedPageSize", T::Bool, false, 79, false, 'p'},
        {"generateSingleReportForEachGroup", T::Bool, false, 80, false, 'p'},
        {"addMoreDataInReportForMonthsAgo", T::Bool, false, 81, false, 'p'},
        {"monthsAgoForAddMoreData", T::Int, 1, 82, false, 'p'},
    };
    return rows;
}

// A value of the option's type that differs from its default; distinct per
// option so that two options sharing one member would show.
inline QVariant changedValue(const OptionRow& row, int index)
{
    switch (row.type) {
    case QMetaType::Bool:
        // A bool has only two values, so the changed value is simply the negated default.
        return !row.defaultValue.toBool();
    case QMetaType::Int:
        // Far above every int default, whose largest is 1000. For example, resultDepth at index 8
        // becomes 7008.
        return 7000 + index;
    case QMetaType::QDate:
        // Offset from a leap day by the row index. For example, lastUpdate at index 21 becomes 21
        // March 2020.
        return QDate(2020, 2, 29).addDays(index);
    default:
        // Reached only by the string rows in this table. The text carries a non-ASCII letter, both
        // quote kinds, a semicolon and a double dash, so any store must round-trip them, plus the
        // key and index to keep it unique.
        return QStringLiteral("välue of %1: 'x'; \"y\" -- %2").arg(QLatin1String(row.key)).arg(index);
    }
}
