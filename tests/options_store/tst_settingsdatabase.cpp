/*
 * Checks a SQLite-backed key/value settings store. Opening it must create the folder chain and a
 * "<name>.db" file that others cannot read, and values must survive a reopen. Reading a missing
 * key with a default stores that default, and groups, child keys and prefix removal must map onto
 * rows as expected. Each test works in its own QTemporaryDir, and where disk state matters it
 * closes the store first: it then reopens the store or reads the file through a separate
 * connection, so the cache cannot hide what was written. Two tests cover a path that cannot be
 * opened and a file that is not a database: the store must still answer from its cache and leave
 * the file untouched.
 */
#include "core/options/SettingsDatabase.h"
#include "tests/support/TemporaryHome.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using Core::SettingsDatabase;

class TestSettingsDatabase : public QObject
{
    Q_OBJECT

private:
    // Rows of the settings file, read through a connection of the test's own.
    static QMap<QString, QVariant> fileRows(const QString& path)
    {
        // QMap keeps its keys sorted, so keys() comes back in code-unit order;
        // removeDeletesOnlyItsOwnKeys relies on this when it compares against a literal list.
        QMap<QString, QVariant> rows;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("inspect"));
            db.setDatabaseName(path);
            // If the file cannot be opened, the result is just an empty map, so callers see zero
            // rows rather than an error.
            if (db.open()) {
                QSqlQuery q(QStringLiteral("SELECT key, value FROM settings"), db);
                while (q.next())
                    rows.insert(q.value(0).toString(), q.value(1));
            }
        }
        // The inner block has already destroyed every QSqlDatabase and QSqlQuery handle, so the
        // named connection can be removed without Qt warning that it is still in use; removing it
        // also lets the next call add "inspect" again.
        QSqlDatabase::removeDatabase(QStringLiteral("inspect"));
        return rows;
    }

private slots:
    void createsFolderFileAndTable()
    {
        QTemporaryDir dir;
        // Neither "a" nor "b" exists yet, so the store has to create the whole chain of folders,
        // not just the last one.
        const QString folder = dir.path() + QStringLiteral("/a/b/Preferences");
        SettingsDatabase store(folder, QStringLiteral("settings"));
        QVERIFY(store.isOpen());
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/settings.db")));
        // Masking with ReadOther and expecting an empty set means the folder must not be readable
        // by other users, whatever the other bits are.
        QCOMPARE(QFileInfo(folder).permissions() & QFileDevice::ReadOther, QFileDevice::Permissions());
        // An exact comparison: the file may carry only read and write for its owner, with no group
        // or other bits at all.
        QCOMPARE(QFile::permissions(folder + QStringLiteral("/settings.db")),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
        // A freshly created table does not count as saved settings; the flag turns true only after
        // the first write.
        QVERIFY(!store.isSettingsSavedInDB());
        store.setValue(QStringLiteral("configuration/x"), 1);
        QVERIFY(store.isSettingsSavedInDB());
    }

    // Each row gives the value written, the value expected after a reopen, and the type to convert
    // the reopened value to. The text row holds quotes, a semicolon and "--", so it would break a
    // statement built by splicing text. The empty-text row must come back as an empty string, not
    // as the "default" passed when reading.
    void valuesSurviveRestart_data()
    {
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QVariant>("readBack");
        QTest::addColumn<int>("type");
        QTest::newRow("bool true") << QVariant(true) << QVariant(true) << int(QMetaType::Bool);
        QTest::newRow("bool false") << QVariant(false) << QVariant(false) << int(QMetaType::Bool);
        QTest::newRow("int") << QVariant(-42) << QVariant(-42) << int(QMetaType::Int);
        QTest::newRow("text") << QVariant(QStringLiteral("O'Brien; \"x\" --")) << QVariant(QStringLiteral("O'Brien; \"x\" --"))
                              << int(QMetaType::QString);
        QTest::newRow("empty text") << QVariant(QString(QLatin1String(""))) << QVariant(QString(QLatin1String("")))
                                    << int(QMetaType::QString);
        QTest::newRow("date") << QVariant(QDate(2007, 1, 1)) << QVariant(QDate(2007, 1, 1)) << int(QMetaType::QDate);
    }

    void valuesSurviveRestart()
    {
        QFETCH(QVariant, written);
        QFETCH(QVariant, readBack);
        QFETCH(int, type);
        QTemporaryDir dir;
        {
            // The store lives only in this block, so its destructor runs before the second store
            // at the outer level reads the same file.
            SettingsDatabase store(dir.path(), QStringLiteral("settings"));
            store.setValue(QStringLiteral("configuration/key"), written);
            // Same run: the cached value keeps its own type.
            QCOMPARE(store.value(QStringLiteral("configuration/key")), written);
        }
        SettingsDatabase store(dir.path(), QStringLiteral("settings"));
        QVariant value = store.value(QStringLiteral("configuration/key"), QStringLiteral("default"));
        // After a reopen the value comes back in whatever form the file holds it, for example a
        // number for a bool or text for a date; converting to the row's type must succeed before
        // the comparison.
        QVERIFY(value.convert(QMetaType(type)));
        QCOMPARE(value, readBack);
    }

    void defaultIsRememberedForMissingKey()
    {
        QTemporaryDir dir;
        SettingsDatabase store(dir.path(), QStringLiteral("settings"));
        QVERIFY(!store.contains(QStringLiteral("configuration/missing")));
        // The key is missing, so the default 5 is returned and also stored, which is why
        // contains() turns true on the next line.
        QCOMPARE(store.value(QStringLiteral("configuration/missing"), 5).toInt(), 5);
        QVERIFY(store.contains(QStringLiteral("configuration/missing")));
        // The second default, 9, is ignored because the first read already stored 5.
        QCOMPARE(store.value(QStringLiteral("configuration/missing"), 9).toInt(), 5);
    }

    void groupsAndKeys()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/settings.db");
        {
            SettingsDatabase store(dir.path(), QStringLiteral("settings"));
            // While the group is open, plain keys are stored under "configuration/"; oldDataFile()
            // reads that same dataFilePath entry.
            store.beginGroup(QStringLiteral("configuration"));
            store.setValue(QStringLiteral("dataFilePath"), QStringLiteral("first"));
            QCOMPARE(store.group(), QStringLiteral("configuration"));
            QCOMPARE(store.oldDataFile(), QStringLiteral("first"));
            store.endGroup();
            store.setValue(QStringLiteral("configuration/dataFilePath"), QStringLiteral("second"));
            // A key that differs only in letter case is a separate row, not an overwrite.
            store.setValue(QStringLiteral("configuration/datafilepath"), QStringLiteral("other case"));
            store.setValue(QStringLiteral("configuration/sub/deeper"), 1);
            // "configurationX" shares the text prefix but is a different group, so it must not
            // show up among the children of "configuration".
            store.setValue(QStringLiteral("configurationX/a"), 1);
            store.setValue(QStringLiteral("top"), 1);

            // At the top level, only keys without a slash are child keys; every other key written
            // here lies inside a group.
            QCOMPARE(store.childKeys(), QStringList{QStringLiteral("top")});
            store.beginGroup(QStringLiteral("configuration"));
            // Only direct children count: "sub/deeper" lies one level down and is left out, while
            // both case variants appear.
            QCOMPARE(store.childKeys(), (QStringList{QStringLiteral("dataFilePath"), QStringLiteral("datafilepath")}));
            store.endGroup();
        }
        const auto rows = fileRows(path);
        QCOMPARE(rows.value(QStringLiteral("configuration/dataFilePath")).toString(), QStringLiteral("second"));
        QCOMPARE(rows.value(QStringLiteral("configuration/datafilepath")).toString(), QStringLiteral("other case"));
        // There are five rows: the two dataFilePath variants, sub/deeper, configurationX/a and
        // top. The write of "first" was overwritten by "second" under the same key, so it adds no
        // sixth row.
        QCOMPARE(rows.size(), 5);
    }

    void removeDeletesOnlyItsOwnKeys()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/settings.db");
        {
            SettingsDatabase store(dir.path(), QStringLiteral("settings"));
            // The keys are the removed key itself, a child of it, a longer key with the same
            // prefix, an upper-case twin, and "a_c" beside "abc". In an SQL LIKE pattern '_'
            // matches any single character, so a prefix match done that way would wrongly catch
            // "abc".
            for (const char* key : {"configuration/autoExportProfilesData", "configuration/autoExportProfilesData/x",
                                    "configuration/autoExportProfilesDataBySchedule", "configuration/AUTOEXPORTPROFILESDATA/y",
                                    "configuration/a_c/z", "configuration/abc/z"})
                store.setValue(QString::fromLatin1(key), 1);
            // Removing a key deletes that key and the keys below it ("key/..."), but no other key
            // that merely starts with the same letters.
            store.remove(QStringLiteral("configuration/autoExportProfilesData"));
            store.remove(QStringLiteral("configuration/a_c"));
            QVERIFY(!store.contains(QStringLiteral("configuration/autoExportProfilesData")));
            QVERIFY(!store.contains(QStringLiteral("configuration/autoExportProfilesData/x")));
            QVERIFY(store.contains(QStringLiteral("configuration/autoExportProfilesDataBySchedule")));
        }
        const QStringList left = fileRows(path).keys();
        // Three of the six rows remain: the upper-case twin, "abc/z" and the longer
        // "...BySchedule" key, listed in QMap's sorted order.
        QCOMPARE(left, (QStringList{QStringLiteral("configuration/AUTOEXPORTPROFILESDATA/y"),
                                    QStringLiteral("configuration/abc/z"),
                                    QStringLiteral("configuration/autoExportProfilesDataBySchedule")}));
    }

    // Two ways to make the path unusable: a directory named settings.db where the file belongs, or
    // a plain file named Preferences where the folder must be created.
    void unopenablePathRunsOnCache_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder where the file should be") << QStringLiteral("dir");
        QTest::newRow("file where the folder should be") << QStringLiteral("file");
    }

    void unopenablePathRunsOnCache()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QString folder = dir.path();
        if (kind == QLatin1String("dir")) {
            QVERIFY(QDir(folder).mkdir(QStringLiteral("settings.db")));
        } else {
            QFile blocker(folder + QStringLiteral("/Preferences"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.write("x");
            blocker.close();
            folder += QStringLiteral("/Preferences");
        }
        // The warning must be printed, or QTest reports the ignored message as missing, and it is
        // kept out of the test output.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Warning: Failed to open settings database at ")));
        SettingsDatabase store(folder, QStringLiteral("settings"));
        QVERIFY(!store.isOpen());
        // With no database, reads and writes go to the in-memory cache: the default 3 is returned
        // first, then the written 4.
        QCOMPARE(store.value(QStringLiteral("k"), 3).toInt(), 3);
        store.setValue(QStringLiteral("k"), 4);
        QCOMPARE(store.value(QStringLiteral("k"), 3).toInt(), 4);
        // Nothing reached a file, so the saved flag stays false and oldDataFile() has no value to
        // return.
        QVERIFY(!store.isSettingsSavedInDB());
        QCOMPARE(store.oldDataFile(), QString());
    }

    void foreignFileIsLeftUnchanged()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/settings.db");
        // Plain text that SQLite cannot use as a database; the test compares the file byte for
        // byte afterwards.
        const QByteArray content("this is not an SQLite database, just text\n");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        {
            // Opening the file succeeds here, but preparing the table fails, which is a different
            // warning from the unopenable-path case.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Warning: Failed to prepare settings database!")));
            SettingsDatabase store(dir.path(), QStringLiteral("settings"));
            store.setValue(QStringLiteral("configuration/a"), 1);
            // Neither the write nor the removal may touch the file, and a later read still falls
            // back to its default.
            store.remove(QStringLiteral("configuration"));
            QCOMPARE(store.value(QStringLiteral("configuration/b"), 7).toInt(), 7);
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content);
    }
};

// The settings store needs no widgets, so a QCoreApplication-based main is enough.
QTEST_GUILESS_MAIN(TestSettingsDatabase)
#include "tst_settingsdatabase.moc"
