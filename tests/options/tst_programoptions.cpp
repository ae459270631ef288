/*
 * Tests the options singleton against an independent list of option rows: the layout of its table,
 * defaults on an empty store, round trips through the SQLite settings file, how odd stored values
 * are read, stores that cannot be opened or written, the signals around load and save, the
 * singleton's life and its use from other threads, folder paths, secret keys kept out of log
 * output, and the snapshot taken for checks. init gives each test a fresh TemporaryHome, and
 * cleanup destroys the singleton before dropping that home, so a test's settings file lies in its
 * own home (folders checks this). The helpers open a separate SQLite connection to read or seed
 * the settings table behind the singleton's back. restarted() destroys and rebuilds the singleton
 * to read back what was saved.
 */
#include "core/options/ProgramOptions.h"
#include "core/options/SettingsDatabase.h"
#include "platform/PlatformPaths.h"
#include "core/UserPrompter.h"
#include "tests/options/OptionRows.h"
#include "tests/support/FileTrouble.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TemporaryHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <functional>
#include <memory>
#include <set>

namespace {

// Filled by captureMessage while it is the installed Qt message handler;
// secretsNeverReachDebugOutput clears it first and scans it at the end.
QStringList capturedMessages;

// Drops the message type and context and keeps the text, since only the text is searched for
// secrets.
void captureMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    capturedMessages << message;
}

// The store the singleton reads and writes: settings.db in the options folder, which the folders
// test shows to lie under the test's temporary home.
QString settingsFile()
{
    return PlatformPaths::optionsFolder() + QStringLiteral("/settings.db");
}

// Runs fn on a connection of the test's own to the settings file.
void withSettingsFile(const std::function<void(QSqlDatabase&)>& fn)
{
    // The name has to differ from the singleton's own connection, named "settings" as
    // singletonLifecycle shows; addDatabase with an existing name would replace that connection.
    const QString name = QStringLiteral("inspect");
    {
        // Kept in an inner block so that db is destroyed before removeDatabase runs, because Qt
        // warns when a connection is removed while a handle to it is still alive.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(settingsFile());
        // On failure QVERIFY returns from this helper only, so fn is skipped; the calling test is
        // marked failed but keeps running.
        QVERIFY(db.open());
        fn(db);
    }
    QSqlDatabase::removeDatabase(name);
}

// Records what the options tell the user instead of showing boxes.
class RecordingPrompter final : public UserPrompter
{
public:
    // For its lifetime this object is the prompter, so messages that would show a box are recorded
    // in told; the destructor clears the prompter again before the object goes away.
    RecordingPrompter() { UserPrompter::setInstance(this); }
    ~RecordingPrompter() override { UserPrompter::setInstance(nullptr); }
    // Title and text are joined with ": ", which lets failedSaveTellsTheUserWhy check the title
    // and the start of the text with one prefix.
    void critical(const QString& title, const QString& text) override { told << title + QStringLiteral(": ") + text; }
    void information(const QString& title, const QString& text) override { told << title + QStringLiteral(": ") + text; }
    // Each question gets its default answer, so code that asks carries on without waiting for a
    // user.
    bool question(const QString&, const QString&, bool defaultYes) override { return defaultYes; }
    QStringList told;
};

// Keys in insertion order (rowid), which everyOptionSurvivesARestart compares with the save order;
// an empty or rowless table gives an empty list.
QStringList storedKeysInRowOrder()
{
    QStringList keys;
    withSettingsFile([&keys](QSqlDatabase& db) {
        QSqlQuery query(QStringLiteral("SELECT key FROM settings ORDER BY rowid"), db);
        while (query.next())
            keys << query.value(0).toString();
    });
    return keys;
}

// A simulated restart: destroying the singleton saves it (singletonLifecycle relies on this), and
// the new instance loads from the file.
ProgramOptions* restarted()
{
    ProgramOptions::destroyInstance();
    ProgramOptions* options = ProgramOptions::instance();
    options->load();
    return options;
}

// The value an option should have on a first start. A default listed in the row wins. Three
// defaults depend on the platform folders and are built here. For every other option the current
// value is returned, so the comparison always holds and only the type and non-emptiness checks
// bite.
QVariant expectedDefault(const OptionRow& row, const ProgramOptions* options)
{
    if (row.defaultValue.isValid())
        return row.defaultValue;
    const QString key = QLatin1String(row.key);
    if (key == QLatin1String("dataFilePath"))
        return PlatformPaths::dataFolder() + QStringLiteral("/data.db");
    if (key == QLatin1String("autoExportLocation"))
        return PlatformPaths::documentsFolder();
    if (key == QLatin1String("languageFile"))
        return QStringLiteral("english_uk.language"); // the test's languages folder is empty
    return options->optionValue(key);                 // the maker's texts: checked for presence only
}

} // namespace

class TestProgramOptions : public QObject
{
    Q_OBJECT

private:
    // Created again for each test in init and released in cleanup after the singleton, so the
    // final save on destruction lands in the home that is about to be removed.
    std::unique_ptr<TemporaryHome> m_home;
    // Lives for the whole test case and stays empty, so no language file is found and the default
    // name is used.
    QTemporaryDir m_languages;

private slots:
    // Set once, before any singleton is built, so every instance in every test resolves its
    // languages folder to the empty temporary folder.
    void initTestCase()
    {
        QVERIFY(m_languages.isValid());
        PlatformPaths::setLanguagesFolderOverride(m_languages.path());
    }

    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        QVERIFY(m_home->isValid());
    }

    // The order matters: destroying the singleton saves and closes its connection while the
    // temporary home still exists, and only then is the home removed.
    void cleanup()
    {
        ProgramOptions::destroyInstance();
        m_home.reset();
    }

    // The program's table against the independent list: names, types, save
    // order, import flag, access and the lower-case data-file key.
    void tableMatchesTheOptionList()
    {
        const auto& table = ProgramOptions::optionTable();
        const auto& rows = optionRows();
        // There are 82 options, and the independent list must have as many rows in the same order,
        // so a new option needs a new row as well.
        QCOMPARE(table.size(), std::size_t(82));
        QCOMPARE(table.size(), rows.size());
        std::set<int> saveOrders;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const OptionDescriptor& option = table[i];
            const OptionRow& row = rows[i];
            // Each failure names the 1-based row and its key, for example "row 1 dataFilePath".
            const QByteArray where = QByteArray("row ") + QByteArray::number(int(i) + 1) + " " + row.key;
            QVERIFY2(option.key == QLatin1String(row.key), where);
            // Lookup by key has to return the table's own entry, at the same address, not an equal
            // copy.
            QVERIFY2(ProgramOptions::findOption(option.key) == &option, where);
            QVERIFY2(option.saveOrder == row.saveOrder, where);
            QVERIFY2(option.legacyImport == row.legacy, where);
            // The access kind is reduced to the letter the row list uses: 'a' for accessors, 'p'
            // for a public member, 'c' for anything else.
            const char access = option.access == OptionDescriptor::Access::Accessors      ? 'a'
                                : option.access == OptionDescriptor::Access::PublicMember ? 'p'
                                                                                          : 'c';
            QVERIFY2(access == row.access, where);
            // The options flagged as loaded in a group are exactly the last 14: indexes 68 to 81
            // of 82.
            QVERIFY2(option.loadedInGroup == (i >= 68), where);
            // Only the first option, the data file path, loads under an all-lower-case key; every
            // other option loads under its store key.
            const QString loadKey = i == 0 ? QStringLiteral("configuration/datafilepath") : option.storeKey();
            QVERIFY2(option.loadKey == loadKey, where);
            // An option counts as secret exactly when its key ends in "ApiKey", so the three API
            // keys are the ones covered.
            QVERIFY2(option.secret == option.key.endsWith(QLatin1String("ApiKey")), where);
            saveOrders.insert(option.saveOrder);
            // Pairwise over all earlier rows (about 3300 checks for 82 rows): two options bound to
            // the same member would overwrite each other.
            for (std::size_t j = 0; j < i; ++j)
                QVERIFY2(!(table[j].field == option.field), where + " shares its member");
        }
        // 82 distinct save orders with a minimum of 1 and a maximum of 82 can only be the numbers
        // 1 to 82, each used once.
        QCOMPARE(int(saveOrders.size()), 82);
        QCOMPARE(*saveOrders.begin(), 1);
        QCOMPARE(*saveOrders.rbegin(), 82);
    }

    // Every option changed in memory, then loaded from an empty store: each
    // gets its default, of its own type.
    void firstStartGivesDefaults()
    {
        const auto& rows = optionRows();
        ProgramOptions* options = ProgramOptions::instance();
        // changedValue moves each option away from its default, so a load that skipped any option
        // would leave the changed value and fail below.
        for (std::size_t i = 0; i < rows.size(); ++i)
            options->setOptionValue(QLatin1String(rows[i].key), changedValue(rows[i], int(i)));
        options->setLastScheduleTime(QString()); // the defaults leave it as it is
        // The store is empty here, so every option has to get its value from the defaults.
        options->load();

        for (const OptionRow& row : rows) {
            const QVariant value = options->optionValue(QLatin1String(row.key));
            // The type is checked apart from the value, so a default held in a different type than
            // the row lists is caught.
            QVERIFY2(value.metaType().id() == int(row.type), row.key);
            QVERIFY2(value == expectedDefault(row, options), row.key);
            // A text option without a listed default is compared with itself above, so here it
            // must at least not be empty.
            if (row.type == QMetaType::QString)
                QVERIFY2(row.defaultValue.isValid() || !value.toString().isEmpty(), row.key);
        }
    }

    void firstStartWritesNoRowAndMakesTheDataFolder()
    {
        ProgramOptions* options = ProgramOptions::instance();
        // The second load still finds no rows, which shows that loading alone, even twice, writes
        // nothing.
        options->load();
        options->load();
        // The first load makes the folder that is meant to hold the data file.
        QVERIFY(QFileInfo(options->getDataFilePath()).dir().exists());
        // The settings file exists after loading even though it holds no row.
        QVERIFY(QFileInfo::exists(settingsFile()));
        QCOMPARE(storedKeysInRowOrder(), QStringList());
        QVERIFY(options->getVistaUpdatesMessage() == false);
    }

    // Every option changed, saved and read back after a restart; the file
    // then holds one row per option, in save order.
    void everyOptionSurvivesARestart()
    {
        const auto& rows = optionRows();
        ProgramOptions* options = ProgramOptions::instance();
        options->load();
        for (std::size_t i = 0; i < rows.size(); ++i)
            QVERIFY(options->setOptionValue(QLatin1String(rows[i].key), changedValue(rows[i], int(i))));
        options->save();

        options = restarted();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const QString key = QLatin1String(rows[i].key);
            // The data file never moves: its path is not taken from the store.
            const QVariant expected = key == QLatin1String("dataFilePath") ? expectedDefault(rows[i], options)
                                                                           : changedValue(rows[i], int(i));
            const QVariant value = options->optionValue(key);
            QVERIFY2(value == expected, qPrintable(key + QStringLiteral(": ") + value.toString()));
            QCOMPARE(value.metaType().id(), int(rows[i].type));
        }

        // In the file, rows should follow save order, each key prefixed with "configuration/", for
        // example "configuration/resultDepth".
        std::vector<OptionRow> bySave(rows.begin(), rows.end());
        std::sort(bySave.begin(), bySave.end(),
                  [](const OptionRow& a, const OptionRow& b) { return a.saveOrder < b.saveOrder; });
        QStringList expectedKeys;
        for (const OptionRow& row : bySave)
            expectedKeys << QStringLiteral("configuration/") + QLatin1String(row.key);
        ProgramOptions::destroyInstance(); // saves once more
        // After two saves the file holds exactly one row per option, still in save order, with no
        // row left over.
        QCOMPARE(storedKeysInRowOrder(), expectedKeys);
    }

    // How values sit in the file matters to older and newer builds reading it.
    void storedValueForms()
    {
        ProgramOptions* options = ProgramOptions::instance();
        options->load();
        // A save straight after the first load stores every option at its default.
        options->save();
        QMap<QString, QPair<QString, QString>> stored;
        withSettingsFile([&stored](QSqlDatabase& db) {
            // typeof gives the SQLite storage class of each value and CAST its text form, so both
            // the type and the look of a stored value can be checked.
            QSqlQuery query(QStringLiteral("SELECT key, typeof(value), CAST(value AS TEXT) FROM settings"), db);
            while (query.next())
                stored.insert(query.value(0).toString(), {query.value(1).toString(), query.value(2).toString()});
        });
        // Dates are stored as ISO text, year-month-day.
        QCOMPARE(stored.value(QStringLiteral("configuration/lastUpdate")),
                 qMakePair(QStringLiteral("text"), QStringLiteral("2007-01-01")));
        QCOMPARE(stored.value(QStringLiteral("configuration/resultDepth")),
                 qMakePair(QStringLiteral("integer"), QStringLiteral("100")));
        // Booleans are stored as the integers 0 and 1: firstTime is true by default and is stored
        // as 1.
        QCOMPARE(stored.value(QStringLiteral("configuration/firstTime")),
                 qMakePair(QStringLiteral("integer"), QStringLiteral("1")));
        QCOMPARE(stored.value(QStringLiteral("configuration/autoExportFormat")),
                 qMakePair(QStringLiteral("text"), QStringLiteral("CSV")));
        // The data file path is written out even though a load does not take it back (see
        // badStoredValues).
        QCOMPARE(stored.value(QStringLiteral("configuration/dataFilePath")).second, options->getDataFilePath());
    }

    void badStoredValues_data()
    {
        // Each row gives a store key, the raw value to insert, the option to read after loading,
        // and its expected value; an invalid expected value stands for the default data file path,
        // which the test fills in.
        QTest::addColumn<QString>("storeKey");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QVariant>("expected");

        const QString depth = QStringLiteral("configuration/resultDepth");
        // A number that cannot be read, whether text, empty, NULL or too large for 32 bits, gives
        // 0 and not the default of 100.
        QTest::newRow("int from text") << depth << QVariant(QStringLiteral("abc")) << "resultDepth" << QVariant(0);
        QTest::newRow("int from empty") << depth << QVariant(QStringLiteral("")) << "resultDepth" << QVariant(0);
        QTest::newRow("int from null") << depth << QVariant() << "resultDepth" << QVariant(0);
        QTest::newRow("int beyond 32 bits")
            << depth << QVariant(qlonglong(99999999999)) << "resultDepth" << QVariant(0);
        // Numeric text is parsed, and a value above the default of 100 is kept rather than capped.
        QTest::newRow("int from number text, unlimited")
            << depth << QVariant(QStringLiteral("250")) << "resultDepth" << QVariant(250);
        QTest::newRow("negative int kept") << QStringLiteral("configuration/checkForScheduleEvery") << QVariant(-3)
                                           << "checkForScheduleEvery" << QVariant(-3);
        QTest::newRow("int in group from text") << QStringLiteral("configuration/sortKeywordsBy")
                                                << QVariant(QStringLiteral("x")) << "sortKeywordsBy" << QVariant(0);

        const QString date = QStringLiteral("configuration/lastUpdate");
        // Only ISO text gives a date: other text, the integer 20070101 and an empty text all give
        // a null QDate.
        QTest::newRow("date from text") << date << QVariant(QStringLiteral("not a date")) << "lastUpdate"
                                        << QVariant(QDate());
        QTest::newRow("date from int") << date << QVariant(20070101) << "lastUpdate" << QVariant(QDate());
        QTest::newRow("date from empty") << date << QVariant(QStringLiteral("")) << "lastUpdate" << QVariant(QDate());
        QTest::newRow("date from iso text")
            << date << QVariant(QStringLiteral("2019-05-06")) << "lastUpdate" << QVariant(QDate(2019, 5, 6));

        const QString schedule = QStringLiteral("configuration/scheduleEnabled");
        QTest::newRow("bool from 'false'")
            << schedule << QVariant(QStringLiteral("false")) << "scheduleEnabled" << QVariant(false);
        QTest::newRow("bool from 'true'")
            << schedule << QVariant(QStringLiteral("true")) << "scheduleEnabled" << QVariant(true);
        QTest::newRow("bool from empty") << schedule << QVariant(QStringLiteral("")) << "scheduleEnabled"
                                         << QVariant(false);
        // A NULL gives false even for firstTime, whose default is true.
        QTest::newRow("bool from null") << QStringLiteral("configuration/firstTime") << QVariant() << "firstTime"
                                        << QVariant(false);

        // A stored integer is read into a text option as its digits, and a NULL as an empty text.
        QTest::newRow("text from int") << QStringLiteral("configuration/autoExportFormat") << QVariant(42)
                                       << "autoExportFormat" << QVariant(QStringLiteral("42"));
        QTest::newRow("text from null") << QStringLiteral("configuration/companyLogo") << QVariant() << "companyLogo"
                                        << QVariant(QStringLiteral(""));

        // A data file path stored under the mixed-case key is ignored, and the option keeps its
        // default path.
        QTest::newRow("stored data path is not used")
            << QStringLiteral("configuration/dataFilePath") << QVariant(QStringLiteral("/elsewhere/other.db"))
            << "dataFilePath" << QVariant();
        // A path stored under the all-lower-case key is taken, matching the load key checked in
        // tableMatchesTheOptionList.
        QTest::newRow("lower-case data path key is read")
            << QStringLiteral("configuration/datafilepath") << QVariant(QStringLiteral("/elsewhere/lower.db"))
            << "dataFilePath" << QVariant(QStringLiteral("/elsewhere/lower.db"));
        // Keys are matched case for case: "ResultDepth" is not read, so resultDepth keeps its
        // default of 100.
        QTest::newRow("key of another case is not read")
            << QStringLiteral("configuration/ResultDepth") << QVariant(7) << "resultDepth" << QVariant(100);
    }

    void badStoredValues()
    {
        QFETCH(QString, storeKey);
        QFETCH(QVariant, stored);
        QFETCH(QString, option);
        QFETCH(QVariant, expected);

        {
            // Opening the store in its own block makes the file and its settings table and closes
            // the store again before the test's connection inserts into it.
            Core::SettingsDatabase seed(PlatformPaths::optionsFolder(), QStringLiteral("settings"));
            QVERIFY(seed.isOpen());
        }
        withSettingsFile([&](QSqlDatabase& db) {
            QSqlQuery query(db);
            // A bound QVariant keeps its kind, so the row stores text, an integer or NULL as the
            // data row gives it.
            query.prepare(QStringLiteral("INSERT INTO settings VALUES (?, ?)"));
            query.addBindValue(storeKey);
            query.addBindValue(stored);
            QVERIFY(query.exec());
        });

        ProgramOptions* options = ProgramOptions::instance();
        options->load();
        // An invalid expected value stands for the default data file path in the temporary data
        // folder.
        if (!expected.isValid())
            expected = PlatformPaths::dataFolder() + QStringLiteral("/data.db");
        QCOMPARE(options->optionValue(option), expected);
        QCOMPARE(options->getCheckKeywordDelay(), 3); // the others keep their defaults
    }

    void unreadableStoreKeepsDefaultsAndOverwritesNothing_data()
    {
        QTest::addColumn<bool>("folderInTheWay");
        QTest::newRow("not a database") << false;
        QTest::newRow("a folder in its place") << true;
    }

    void unreadableStoreKeepsDefaultsAndOverwritesNothing()
    {
        QFETCH(bool, folderInTheWay);
        // The length of 27 counts the trailing newline.
        const QByteArray garbage("this is not an SQLite file\n", 27);
        if (folderInTheWay) {
            // A folder at the file's path means the store cannot be opened as a file at all.
            QVERIFY(QDir().mkpath(settingsFile()));
        } else {
            QFile file(settingsFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            // 100 copies, 2700 bytes, none of it an SQLite header, so opening or preparing fails.
            file.write(garbage.repeated(100));
        }

        // Either warning is accepted, one per case; QTest fails the test if no matching warning
        // arrives at all.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to (open|prepare) settings database"));
        ProgramOptions* options = ProgramOptions::instance();
        options->load();
        for (std::size_t i = 0; i < optionRows().size(); ++i) {
            const OptionRow& row = optionRows()[i];
            QCOMPARE(options->optionValue(QLatin1String(row.key)), expectedDefault(row, options));
        }

        // Saved values live on in memory for this run only.
        options->setResultDepth(30);
        options->save();
        options->setResultDepth(50);
        // Nothing could be written, yet load gives back 30, the value at the last save, and not
        // the unsaved 50.
        options->load();
        QCOMPARE(options->getResultDepth(), 30);
        // Destroying saves again; the checks below show that none of these saves touched the
        // folder or the file.
        ProgramOptions::destroyInstance();

        if (folderInTheWay) {
            QVERIFY(QFileInfo(settingsFile()).isDir());
        } else {
            QFile file(settingsFile());
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The unreadable file is still byte for byte what the test wrote.
            QCOMPARE(file.readAll(), garbage.repeated(100));
        }
    }

    void loadDiscardsUnsavedChanges()
    {
        ProgramOptions* options = ProgramOptions::instance();
        options->load();
        options->setCompanyName(QStringLiteral("Saved Ltd"));
        options->save();
        options->setCompanyName(QStringLiteral("Unsaved Ltd"));
        options->setCheckForUpdatesEvery(8);
        // A public member is assigned directly, with no setter; the load below brings it back to
        // 99.
        options->sortKeywordsBy = 0;
        options->setLastScheduleTime(QStringLiteral("2024-01-02T03:04:05"));
        QCOMPARE(options->getCheckForUpdatesEvery(), 8); // in effect at once, unvalidated
        options->load();
        QCOMPARE(options->getCompanyName(), QStringLiteral("Saved Ltd"));
        // The save above stored the default of 1, and load takes that back in place of the unsaved
        // 8.
        QCOMPARE(options->getCheckForUpdatesEvery(), 1);
        QCOMPARE(options->sortKeywordsBy, 99);
        // The defaults leave the schedule time alone; the store had it empty.
        QCOMPARE(options->getLastScheduleTime(), QString());
        options->setLastScheduleTime(QStringLiteral("2024-01-02T03:04:05"));
        // setDefault, like load, leaves the schedule time as it is.
        options->setDefault();
        QCOMPARE(options->getLastScheduleTime(), QStringLiteral("2024-01-02T03:04:05"));
    }

    // Each accessor and public member reads and assigns its own option.
    void accessorsReachTheirOptions()
    {
        using Getter = std::function<QVariant(ProgramOptions*)>;
        using Setter = std::function<void(ProgramOptions*, const QVariant&)>;
        // Pairs an option key with a way to read and assign it, so accessor options and public
        // members go through the same check.
        struct Access
        {
            QString key;
            Getter get;
            Setter set;
        };
        std::vector<Access> accesses;
// The getter's result is wrapped in a QVariant, and the setter is given the QVariant converted by
// conv, for example v.toInt().
#define ACCESSORS(key, getter, setter, conv)                                                                           \
    accesses.push_back({QStringLiteral(key), [](ProgramOptions* o) { return QVariant(o->getter); },                    \
                        [](ProgramOptions* o, const QVariant& v) { o->setter(v.conv()); }})
        ACCESSORS("dataFilePath", getDataFilePath(), setDataFilePath, toString);
        // false asks for the bare file name, not the full path (see folders).
        ACCESSORS("languageFile", getLanguageFile(false), setLanguageFile, toString);
        ACCESSORS("runOnWindowsStartup", getRunOnWindowsStartup(), setRunOnWindowsStartup, toBool);
        ACCESSORS("autoUpdateOnStartup", getAutoUpdateOnStartup(), setAutoUpdateOnStartup, toBool);
        ACCESSORS("showPopupAfterProfilesAutoUpdated", getShowPopupAfterProfilesAutoUpdated(),
                  setShowPopupAfterProfilesAutoUpdated, toBool);
        ACCESSORS("popupMessageDisplayTime", getPopupMessageDisplayTime(), setPopupMessageDisplayTime, toInt);
        ACCESSORS("checkKeywordDelay", getCheckKeywordDelay(), setCheckKeywordDelay, toInt);
        ACCESSORS("resultDepth", getResultDepth(), setResultDepth, toInt);
        ACCESSORS("defaultDateRange", getDefaultDateRange(), setDefaultDateRange, toInt);
        ACCESSORS("applayDelayIndex", getApplyDelayIndex(), setApplyDelayIndex, toInt);
        ACCESSORS("sortProfileListBy", getSortProfileListBy(), setSortProfileListBy, toInt);
        ACCESSORS("autoExportProfilesData", getAutoExportProfilesData(), setAutoExportProfilesData, toBool);
        ACCESSORS("autoExportProfilesDataBySchedule", getAutoExportProfilesDataBySchedule(),
                  setAutoExportProfilesDataBySchedule, toBool);
        ACCESSORS("autoExportLocation", getAutoExportLocation(), setAutoExportLocation, toString);
        ACCESSORS("autoExportFormat", getAutoExportFormat(), setAutoExportFormat, toString);
        ACCESSORS("isUseSimpleNameForAutoReport", getIsUseSimpleNameForAutoReport(), setIsUseSimpleNameForAutoReport,
                  toBool);
        ACCESSORS("isAddWeekMonthColumnForAutoReport", getIsAddWeekMonthColumnForAutoReport(),
                  setIsAddWeekMonthColumnForAutoReport, toBool);
        ACCESSORS("lastUpdate", getLastUpdate(), setLastUpdate, toDate);
        ACCESSORS("checkForUpdatesOnStartup", getCheckForUpdatesOnStartup(), setCheckForUpdatesOnStartup, toBool);
        ACCESSORS("checkForUpdatesEvery", getCheckForUpdatesEvery(), setCheckForUpdatesEvery, toInt);
        ACCESSORS("checkForScheduleEvery", getCheckForScheduleEvery(), setCheckForScheduleEvery, toInt);
        ACCESSORS("scheduleEnabled", getIsScheduleEnabled(), setScheduleEnabled, toBool);
        ACCESSORS("lastScheduleTime", getLastScheduleTime(), setLastScheduleTime, toString);
        ACCESSORS("styleFile", getStyleFile(), setStyleFile, toString);
        ACCESSORS("isGraphBelowTable", getIsGraphBelowTable(), setIsGraphBelowTable, toBool);
        ACCESSORS("bingApiKey", getBingApi(), setBingApi, toString);
        ACCESSORS("googleApiKey", getGoogleApi(), setGoogleApi, toString);
        ACCESSORS("yahooApiKey", getYahooApi(), setYahooApi, toString);
        ACCESSORS("isUseGoogleApi", getIsUseGoogleApi(), setIsUseGoogleApi, toBool);
        ACCESSORS("isUseBingApi", getIsUseBingApi(), setIsUseBingApi, toBool);
        ACCESSORS("isUseYahooApi", getIsUseYahooApi(), setIsUseYahooApi, toBool);
        ACCESSORS("companyName", getCompanyName(), setCompanyName, toString);
        ACCESSORS("companyEmail", getCompanyEmail(), setCompanyEmail, toString);
        ACCESSORS("companyLogo", getCompanyLogo(), setCompanyLogo, toString);
        ACCESSORS("companyAddress", getCompanyAddress(), setCompanyAddress, toString);
        ACCESSORS("companyTelephone", getCompanyTelephone(), setCompanyTelephone, toString);
        ACCESSORS("companyWebsite", getCompanyWebsite(), setCompanyWebsite, toString);
        ACCESSORS("reportdateformat", getReportDateFormat(), setReportDateFormat, toInt);
        ACCESSORS("isinsertlogo", getIsInsertCompanyLogo(), setIsInsertCompanyLogo, toBool);
        ACCESSORS("reportEncoding", getReportEncoding(), setReportEncoding, toString);
        ACCESSORS("pdfExportMode", getPdfExportMode(), setPdfExportMode, toString);
        ACCESSORS("isProxyMode", getIsProxyMode(), setIsProxyMode, toBool);
        ACCESSORS("isUseFreeProxy", getIsUseFreeProxy(), setIsUseFreeProxy, toBool);
        ACCESSORS("minimizeToSystemTray", getIsAutoMinimizeToSystemTray(), setIsAutoMinimizeToSystemTray, toBool);
#undef ACCESSORS
// The member is read into a QVariant and assigned from one converted to the member's own type, for
// example int for sortKeywordsBy.
#define MEMBER(name)                                                                                                   \
    accesses.push_back(                                                                                                \
        {QStringLiteral(#name), [](ProgramOptions* o) { return QVariant(o->name); },                                   \
         [](ProgramOptions* o, const QVariant& v) { o->name = v.value<std::decay_t<decltype(o->name)>>(); }})
        MEMBER(generateSingleReportForEachGroup);
        MEMBER(addMoreDataInReportForMonthsAgo);
        MEMBER(monthsAgoForAddMoreData);
        MEMBER(graphUseCustomizedPageSize);
        MEMBER(graphPageWidth);
        MEMBER(graphPageHeight);
        MEMBER(isEnableGroupEngineMode);
        MEMBER(isEnableCompetitorMode);
        MEMBER(sortKeywordsBy);
        MEMBER(isShowBestColumnInSummaryTable);
        MEMBER(isShowVerticalHeader);
        MEMBER(isUseAdvancedDelay);
        MEMBER(numberOfKeywordsInCycle);
        MEMBER(minutesOfPerCycle);
        MEMBER(isShowExtraInfoInSummaryTable);
        MEMBER(customizedDifDays);
        MEMBER(lastCategory);
        MEMBER(isLoadLastCategory);
        MEMBER(addressText);
        MEMBER(telText);
        MEMBER(emailText);
        MEMBER(kprfText);
        MEMBER(kpoText);
        MEMBER(seText);
        MEMBER(inTop10Text);
        MEMBER(inTop30Text);
        MEMBER(inTop100Text);
        MEMBER(notInTop100Text);
        MEMBER(keywordText);
        MEMBER(isShowRankNumberInGraph);
#undef MEMBER
        // 44 accessor options and 30 public members make 74, so 8 of the 82 options in the table
        // have no entry here.
        QCOMPARE(accesses.size(), std::size_t(74));

        ProgramOptions* options = ProgramOptions::instance();
        options->load();
        for (const Access& access : accesses) {
            checkAccess(options, access.key, access.get, access.set);
            // A failed QVERIFY inside checkAccess returns only from that helper, so the loop stops
            // itself at the first failing option.
            if (QTest::currentTestFailed())
                return;
        }
    }

private:
    // Checks one option both ways: values set through its own accessor or member must show in
    // optionValue, and values set through setOptionValue must show in its own getter.
    static void checkAccess(ProgramOptions* options, const QString& key,
                            const std::function<QVariant(ProgramOptions*)>& get,
                            const std::function<void(ProgramOptions*, const QVariant&)>& set)
    {
        const auto& rows = optionRows();
        const auto row = std::find_if(rows.begin(), rows.end(), [&key](const OptionRow& r) { return key == r.key; });
        QVERIFY2(row != rows.end(), qPrintable(key));
        const int index = int(row - rows.begin());
        // Only options checked through accessors should be marked as accessor options in the
        // table; the public members must not be.
        QVERIFY2((ProgramOptions::findOption(key)->access == OptionDescriptor::Access::Accessors) ==
                     (row->access == 'a'),
                 qPrintable(key));

        // Two different values each way, so that an accessor bound to another
        // option that happens to hold the same value cannot pass.
        const QVariant first = changedValue(*row, index);
        // The second value always differs from the first: a bool is negated, an int gets 1 more (5
        // becomes 6), a date moves a day on, and a text gets "2" appended.
        const QVariant second = row->type == QMetaType::Bool    ? QVariant(!first.toBool())
                                : row->type == QMetaType::Int   ? QVariant(first.toInt() + 1)
                                : row->type == QMetaType::QDate ? QVariant(first.toDate().addDays(1))
                                                                : QVariant(first.toString() + QStringLiteral("2"));
        for (const QVariant& value : {first, second}) {
            set(options, value);
            QVERIFY2(options->optionValue(key) == value, qPrintable(key));
        }
        for (const QVariant& value : {first, second}) {
            options->setOptionValue(key, value);
            QVERIFY2(get(options) == value, qPrintable(key));
        }
    }

private slots:

    void loadAndSaveAreFramedBySignals()
    {
        ProgramOptions* options = ProgramOptions::instance();
        QStringList events;
        // Each handler adds its event name, and the save handlers also add the number of rows then
        // in the file.
        QObject receiver; // the connections end with the test, before the final save
        connect(options, &ProgramOptions::optionsLoadBefore, &receiver, [&] { events << "loadBefore"; });
        connect(options, &ProgramOptions::optionsLoadAfter, &receiver, [&] { events << "loadAfter"; });
        connect(options, &ProgramOptions::optionsSaveBefore, &receiver, [&] {
            events << "saveBefore";
            // Nothing is written before the signal.
            events << QString::number(storedKeysInRowOrder().size());
        });
        connect(options, &ProgramOptions::optionsSaveAfter, &receiver,
                [&] { events << "saveAfter" << QString::number(storedKeysInRowOrder().size()); });
        connect(options, &ProgramOptions::optionsUpdated, &receiver, [&] { events << "updated"; });

        options->load();
        options->save();
        // While sending is turned off, sendUpdateSignal emits nothing, so only the second call
        // adds "updated".
        options->setCanSendUpdateSignal(false);
        options->sendUpdateSignal();
        options->setCanSendUpdateSignal(true);
        options->sendUpdateSignal();
        // "0" after saveBefore and "82" after saveAfter show that all 82 rows are written between
        // the two signals and none before.
        QCOMPARE(events, QStringList({"loadBefore", "loadAfter", "saveBefore", "0", "saveAfter", "82", "updated"}));
    }

    // A save that fails partway (a write the file refuses, as when the disk
    // is full or the program dies) leaves the set saved before it whole:
    // never part old, part new.
    void saveIsAllOrNothing()
    {
        ProgramOptions* options = ProgramOptions::instance();
        options->load();
        options->setAutoUpdateOnStartup(true); // saved early
        options->setResultDepth(30);
        options->save();
        // Reads the two stored values ordered by key, so autoUpdateOnStartup comes before
        // resultDepth, each as an int.
        const auto storedValues = [] {
            QVariantList values;
            withSettingsFile([&values](QSqlDatabase& db) {
                QSqlQuery query(QStringLiteral("SELECT value FROM settings WHERE key IN "
                                               "('configuration/autoUpdateOnStartup', 'configuration/resultDepth') "
                                               "ORDER BY key"),
                                db);
                while (query.next())
                    values << query.value(0).toInt();
            });
            return values;
        };
        QCOMPARE(storedValues(), (QVariantList{1, 30}));
        withSettingsFile([](QSqlDatabase& db) {
            QSqlQuery query(db);
            // The trigger aborts the insert of one row with 'disk full', so the next save fails
            // partway through its rows.
            QVERIFY(query.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN "
                                              "NEW.key = 'configuration/displayWelcomeMessage' BEGIN "
                                              "SELECT RAISE(ABORT, 'disk full'); END")));
        });

        options->setAutoUpdateOnStartup(false);
        options->setResultDepth(50);
        options->save();
        // The new values 0 and 50 would have been written before the abort, yet the old 1 and 30
        // remain, so nothing of the failed save was kept.
        QCOMPARE(storedValues(), (QVariantList{1, 30}));

        withSettingsFile([](QSqlDatabase& db) { QSqlQuery(QStringLiteral("DROP TRIGGER refuse"), db); });
        options->save();
        // With the trigger gone, the next save stores the values still held in memory.
        QCOMPARE(storedValues(), (QVariantList{0, 50}));
    }

    // A save the options file cannot take tells the user once, naming why;
    // the values stay in use and the next save after the trouble stores them.
    void failedSaveTellsTheUserWhy_data()
    {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<QString>("cause");
        QTest::newRow("full disk") << "full" << "is full";
        QTest::newRow("file held by another program") << "locked" << "is in use by another program";
    }

    void failedSaveTellsTheUserWhy()
    {
        QFETCH(QString, trouble);
        QFETCH(QString, cause);
        std::unique_ptr<SmallDisk> disk;
        if (trouble == QLatin1String("full")) {
            // An options folder on a tiny file system of its own makes writes fail as a full disk
            // does; where it cannot be mounted, the test is skipped.
            disk = std::make_unique<SmallDisk>(PlatformPaths::optionsFolder(), 256);
            if (!disk->isMounted())
                QSKIP("no right to mount a small file system here");
        }
        RecordingPrompter prompter;
        ProgramOptions* options = ProgramOptions::instance();
        options->load();
        options->setResultDepth(30);
        options->save();
        // A save that succeeds tells the user nothing.
        QVERIFY(prompter.told.isEmpty());

        {
            // The trouble lasts for the life of this object: the settings file is filled or held,
            // and it works again once the block ends.
            FileTrouble fileTrouble(settingsFile(), disk.get());
            QVERIFY(fileTrouble.isOn());

            options->setResultDepth(50);
            options->save();
            QCOMPARE(prompter.told.size(), 1);
            // The message must start with the fixed title and its first sentence, and the cause
            // row of the data must appear in it.
            QVERIFY2(prompter.told.first().startsWith(QLatin1String("Options Not Saved: Quorvane could not save the options.")),
                     qPrintable(prompter.told.first()));
            QVERIFY2(prompter.told.first().contains(cause), qPrintable(prompter.told.first()));
            // Closing saves twice: the user is not told twice.
            options->save();
            QCOMPARE(prompter.told.size(), 1);
            // The value that could not be saved stays in use in memory.
            QCOMPARE(options->getResultDepth(), 50);
        }
        // Once the trouble is over, the save stores the value without a new message, and a restart
        // reads 50 back.
        options->save();
        QCOMPARE(prompter.told.size(), 1);
        QCOMPARE(restarted()->getResultDepth(), 50);
        ProgramOptions::destroyInstance();
    }

    // A launch that ends at once (it handed its command line over) leaves
    // the store exactly as it found it.
    void discardedSetWritesNothing()
    {
        // Loading, then restarting, leaves a settings file with every row written, whose bytes and
        // time the test records.
        ProgramOptions::instance()->load();
        ProgramOptions* options = restarted();
        QFile file(settingsFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        // The modification time is compared too, so rewriting the same bytes would also fail the
        // test.
        const QDateTime modifiedBefore = QFileInfo(settingsFile()).lastModified();

        options->setResultDepth(70);
        // The instance is dropped without saving, so the 70 never reaches the file.
        ProgramOptions::discardInstance();

        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        QCOMPARE(QFileInfo(settingsFile()).lastModified(), modifiedBefore);
        options = ProgramOptions::instance();
        options->load();
        // A new instance loads the default of 100, which shows that the discarded change is gone.
        QCOMPARE(options->getResultDepth(), 100);
    }

    void singletonLifecycle()
    {
        ProgramOptions::destroyInstance();
        ProgramOptions::destroyInstance(); // none: nothing happens
        ProgramOptions* first = ProgramOptions::instance();
        QVERIFY(first);
        QCOMPARE(ProgramOptions::instance(), first);
        first->setResultDepth(70);
        ProgramOptions::destroyInstance(); // saves first
        ProgramOptions::destroyInstance();

        ProgramOptions* second = ProgramOptions::instance();
        QVERIFY(second);
        second->load();
        QCOMPARE(second->getResultDepth(), 70);

        // A worker sees the existing set, and never builds one of its own.
        ProgramOptions* seenByWorker = nullptr;
        // From another thread, instance() returns the set already built on the main thread.
        std::unique_ptr<QThread> worker(QThread::create([&] { seenByWorker = ProgramOptions::instance(); }));
        worker->start();
        QVERIFY(worker->wait(5000));
        QCOMPARE(seenByWorker, second);

        ProgramOptions::destroyInstance();
        // Destroying the set also removes its connection, which is named "settings".
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("settings")));
        // Preset to a non-null value, so that a null read afterwards can only come from the
        // worker's call.
        seenByWorker = second;
        // A worker asking after the set is gone gets null and a warning; ignoreMessage also
        // requires the warning to appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no option set for this thread"));
        worker.reset(QThread::create([&] { seenByWorker = ProgramOptions::instance(); }));
        worker->start();
        QVERIFY(worker->wait(5000));
        QCOMPARE(seenByWorker, nullptr);
        // The worker's call made no new connection either.
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("settings")));
    }

    void folders()
    {
        ProgramOptions* options = ProgramOptions::instance();
        options->load();
        QCOMPARE(options->getLanguageFile(false), QStringLiteral("english_uk.language"));
        // With true, the file name is joined to the languages folder.
        QCOMPARE(options->getLanguageFile(true), m_languages.path() + QStringLiteral("/english_uk.language"));
        QCOMPARE(options->getLanguagesPath(), m_languages.path());
        QCOMPARE(options->getApplicationPath(), QCoreApplication::applicationDirPath());
        QCOMPARE(options->getOptionsPath(), QDir(PlatformPaths::optionsFolder()).absolutePath());
        // The options path is absolute and has no trailing slash.
        QVERIFY(!options->getOptionsPath().endsWith(QLatin1Char('/')));
        QCOMPARE(options->getOptionsFormat(), 0);
        QVERIFY(options->getDataFilePath().startsWith(m_home->path()));
        QVERIFY(settingsFile().startsWith(m_home->path()));
    }

    // Warnings of the store and of the singleton run too: the three keys
    // still never appear in any message.
    void secretsNeverReachDebugOutput()
    {
        const QStringList secrets = {QStringLiteral("GOOGLE-SECRET-1"), QStringLiteral("BING-SECRET-2"),
                                     QStringLiteral("YAHOO-SECRET-3")};
        capturedMessages.clear();
        // The previous handler is kept so it can be put back before the checks below.
        const QtMessageHandler previous = qInstallMessageHandler(captureMessage);

        ProgramOptions* options = ProgramOptions::instance();
        options->load();
        options->setGoogleApi(secrets[0]);
        options->setBingApi(secrets[1]);
        options->setYahooApi(secrets[2]);
        options->save();
        options = restarted();
        QCOMPARE(options->getGoogleApi(), secrets[0]);
        // Making a snapshot is part of the run, so any output it writes is scanned as well.
        const CheckOptions copy = options->snapshot();
        QCOMPARE(copy.yahooApiKey, secrets[2]);
        ProgramOptions::destroyInstance();

        // A store that cannot be read, and a worker asking after exit.
        QFile::remove(settingsFile());
        // A folder at the file's path makes the store unreadable, so its warnings, with a secret
        // set, go through the handler too.
        QVERIFY(QDir().mkpath(settingsFile()));
        options = ProgramOptions::instance();
        options->load();
        options->setBingApi(secrets[1]);
        options->save();
        ProgramOptions::destroyInstance();
        // Asking from a worker after destruction brings the "no option set" warning into the
        // captured output.
        std::unique_ptr<QThread> worker(QThread::create([] { ProgramOptions::instance(); }));
        worker->start();
        QVERIFY(worker->wait(5000));

        qInstallMessageHandler(previous);
        // Checks that messages were actually captured, so the scan for secrets cannot pass on an
        // empty list.
        QVERIFY(!capturedMessages.isEmpty());
        for (const QString& message : std::as_const(capturedMessages)) {
            for (const QString& secret : secrets)
                QVERIFY2(!message.contains(secret), qPrintable(message));
        }
    }

    void snapshotCopiesWhatChecksRead()
    {
        ProgramOptions* options = ProgramOptions::instance();
        options->load();
        options->setIsUseGoogleApi(true);
        options->setIsUseBingApi(true);
        options->setIsUseYahooApi(true);
        options->setGoogleApi(QStringLiteral("g"));
        options->setBingApi(QStringLiteral("b"));
        options->setYahooApi(QStringLiteral("y"));
        options->setResultDepth(30);
        options->setIsProxyMode(true);
        options->isEnableCompetitorMode = true;
        options->isEnableGroupEngineMode = true;
        options->setApplyDelayIndex(1);
        options->setCheckKeywordDelay(9);
        options->isUseAdvancedDelay = true;
        options->numberOfKeywordsInCycle = 7;
        options->minutesOfPerCycle = 11;

        const CheckOptions copy = options->snapshot();
        // A change made after the snapshot must not show in it, so the snapshot holds its own copy
        // of each value.
        options->setGoogleApi(QStringLiteral("changed later"));
        QVERIFY(copy.isUseGoogleApi && copy.isUseBingApi && copy.isUseYahooApi);
        QCOMPARE(copy.googleApiKey, QStringLiteral("g"));
        QCOMPARE(copy.bingApiKey, QStringLiteral("b"));
        QCOMPARE(copy.yahooApiKey, QStringLiteral("y"));
        QCOMPARE(copy.resultDepth, 30);
        QVERIFY(copy.isProxyMode && copy.isEnableCompetitorMode && copy.isEnableGroupEngineMode);
        QCOMPARE(copy.applayDelayIndex, 1);
        QCOMPARE(copy.checkKeywordDelay, 9);
        QVERIFY(copy.isUseAdvancedDelay);
        QCOMPARE(copy.numberOfKeywordsInCycle, 7);
        QCOMPARE(copy.minutesOfPerCycle, 11);
    }
};

// Runs without a GUI, under a QCoreApplication, which the folders test needs for the application
// path.
QTEST_GUILESS_MAIN(TestProgramOptions)
#include "tst_programoptions.moc"
