/*
 * Tests for ProgramOptions importing from two older stores: an INI file in the options folder,
 * read by loadOptionsForOldXP(), and the platform QSettings store for "Quorvane"/"Quorvane", read
 * by loadOptionsForOldVistaOr7(). Before each test, init() deletes both old stores and
 * settings.db, then loads a fresh singleton; cleanup() destroys it. Tests compare every option
 * value through allValues() before and after an import. storedRowCount() checks that an import
 * writes nothing to settings.db until save() is called.
 */
#include "core/options/ProgramOptions.h"
#include "platform/PlatformPaths.h"
#include "tests/options/OptionRows.h"
#include "tests/support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

QString fixture(const QString& name)
{
    // The macro must expand to a string literal: it is joined to "/options/" at compile time
    // inside QStringLiteral.
    return QStringLiteral(QUORVANE_TEST_DATA_DIR "/options/") + name;
}

QString oldOptionsFile()
{
    return PlatformPaths::optionsFolder() + QStringLiteral("/com.Quorvane.config.plist");
}

QString settingsFile()
{
    return PlatformPaths::optionsFolder() + QStringLiteral("/settings.db");
}

// Returns -1 when the database cannot be opened or the query yields no row. The inner block
// destroys the QSqlDatabase handle before removeDatabase(), which Qt requires of a connection
// still in use. The named "inspect" connection leaves the default one untouched.
int storedRowCount()
{
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("inspect"));
        db.setDatabaseName(settingsFile());
        if (db.open()) {
            QSqlQuery query(QStringLiteral("SELECT COUNT(*) FROM settings"), db);
            if (query.next())
                count = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("inspect"));
    return count;
}

QMap<QString, QVariant> allValues(const ProgramOptions* options)
{
    QMap<QString, QVariant> values;
    for (const OptionRow& row : optionRows())
        values.insert(QLatin1String(row.key), options->optionValue(QLatin1String(row.key)));
    return values;
}

// The key an older store used for the option.
QString oldKey(const OptionRow& row)
{
    // Only this option had a lower-case key in the older stores; partialFileChangesOnlyItsKeys
    // relies on that.
    if (QLatin1String(row.key) == QLatin1String("dataFilePath"))
        return QStringLiteral("configuration/datafilepath");
    return QStringLiteral("configuration/") + QLatin1String(row.key);
}

// Writes every option, the non-imported ones too, with a changed value.
void writeEveryOption(QSettings& store)
{
    const auto& rows = optionRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        store.setValue(oldKey(rows[i]), changedValue(rows[i], int(i)));
    // Flushes to disk before ProgramOptions opens the same store through its own QSettings.
    store.sync();
}

} // namespace

class TestOptionsLegacyImport : public QObject
{
    Q_OBJECT

private:
    // One home for the whole run: QSettings keeps the folder of the first
    // store it opened.
    std::unique_ptr<TemporaryHome> m_home;
    QTemporaryDir m_languages;
    ProgramOptions* m_options = nullptr;

    void removeOldStores()
    {
        QFile::remove(oldOptionsFile());
        QSettings platformStore(QStringLiteral("Quorvane"), QStringLiteral("Quorvane"));
        // Clearing the platform store, not just the file, keeps an earlier row's keys from leaking
        // into the next test.
        platformStore.clear();
        platformStore.sync();
    }

private slots:
    void initTestCase()
    {
        m_home = std::make_unique<TemporaryHome>();
        QVERIFY(m_home->isValid());
        // Points the program at an empty temporary languages folder for the whole run.
        PlatformPaths::setLanguagesFolderOverride(m_languages.path());
    }

    void init()
    {
        // Old stores and settings.db go first, so load() starts from defaults with nothing to
        // read.
        removeOldStores();
        QFile::remove(settingsFile());
        m_options = ProgramOptions::instance();
        m_options->load();
    }

    void cleanup()
    {
        // The next init() then gets a new instance instead of one holding this test's imported
        // values.
        ProgramOptions::destroyInstance();
        m_options = nullptr;
    }

    void optionsPathIsTheOptionsFolder()
    {
        QCOMPARE(m_options->getOptionsPath(), QDir(PlatformPaths::optionsFolder()).absolutePath());
        QVERIFY(m_options->getOptionsPath().startsWith(m_home->path()));
    }

    void missingSourcesChangeNothing_data()
    {
        QTest::addColumn<bool>("fromFile");
        QTest::newRow("older options file") << true;
        QTest::newRow("platform settings store") << false;
    }

    void missingSourcesChangeNothing()
    {
        QFETCH(bool, fromFile);
        const auto before = allValues(m_options);
        if (fromFile)
            m_options->loadOptionsForOldXP();
        else
            m_options->loadOptionsForOldVistaOr7();
        QCOMPARE(allValues(m_options), before);
        // Reading a missing file must not create it.
        QVERIFY(!QFileInfo::exists(oldOptionsFile()));
    }

    // Exactly the 52 keys of the older stores are taken; the other 30
    // options keep their values; nothing is written until a save.
    void everyOldKeyIsImported_data()
    {
        QTest::addColumn<bool>("fromFile");
        QTest::newRow("older options file") << true;
        QTest::newRow("platform settings store") << false;
    }

    void everyOldKeyIsImported()
    {
        QFETCH(bool, fromFile);
        if (fromFile) {
            QSettings file(oldOptionsFile(), QSettings::IniFormat);
            writeEveryOption(file);
        } else {
            QSettings platformStore(QStringLiteral("Quorvane"), QStringLiteral("Quorvane"));
            writeEveryOption(platformStore);
        }
        const auto before = allValues(m_options);

        if (fromFile)
            m_options->loadOptionsForOldXP();
        else
            m_options->loadOptionsForOldVistaOr7();

        const auto& rows = optionRows();
        int imported = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const QString key = QLatin1String(rows[i].key);
            // Legacy rows must now hold the value that was written; every other row must still
            // hold its value from before the import.
            const QVariant expected = rows[i].legacy ? changedValue(rows[i], int(i)) : before.value(key);
            QVERIFY2(m_options->optionValue(key) == expected, rows[i].key);
            imported += rows[i].legacy ? 1 : 0;
        }
        QCOMPARE(imported, 52);
        // 0 rather than -1: the settings table exists after load(), but the import added no rows.
        // Only save() writes all 82.
        QCOMPARE(storedRowCount(), 0);

        m_options->save();
        QCOMPARE(storedRowCount(), 82);
    }

    void partialFileChangesOnlyItsKeys()
    {
        QVERIFY(QFile::copy(fixture(QStringLiteral("legacy-partial.ini")), oldOptionsFile()));
        auto expected = allValues(m_options);
        expected[QStringLiteral("resultDepth")] = 30;
        // Stored text that does not parse as an integer is expected to arrive as 0.
        expected[QStringLiteral("checkKeywordDelay")] = 0; // "not a number"
        expected[QStringLiteral("scheduleEnabled")] = true;
        expected[QStringLiteral("lastUpdate")] = QDate(2009, 8, 7);
        expected[QStringLiteral("companyName")] = QStringLiteral("Old Company");
        expected[QStringLiteral("dataFilePath")] = QStringLiteral("/old/install/data.db"); // lower-case key only
        expected[QStringLiteral("mainWinowMaximized")] = true;

        m_options->loadOptionsForOldXP();
        QCOMPARE(allValues(m_options), expected);
    }

    // On this platform the native settings format is INI: a real property
    // list of a macOS installation holds no key that can be read.
    void macOsPropertyListReadsAsEmpty()
    {
        QVERIFY(QFile::copy(fixture(QStringLiteral("legacy-macos.plist")), oldOptionsFile()));
        const auto before = allValues(m_options);
        m_options->loadOptionsForOldXP();
        QCOMPARE(allValues(m_options), before);
    }
};

QTEST_GUILESS_MAIN(TestOptionsLegacyImport)
#include "tst_optionslegacyimport.moc"
