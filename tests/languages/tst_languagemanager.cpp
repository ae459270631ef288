/*
 * Exercises LanguageManager and the Language record against a fixture folder of description files
 * and against temporary folders built for each case. The manager's list comes from loadLangFiles,
 * which reads a whole folder sorted by name and replaces and frees earlier records, or from
 * loadLangFile, which appends one file. getLanguage reads the list by index. The static helpers
 * getDefaultUserLanguage, get_qm_languageFile and getLanguageInfo work from paths alone. Tests
 * that change the default locale rely on cleanup restoring the system locale after each function.
 */
#include "core/options/Language.h"
#include "core/options/LanguageManager.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

QString fixtureFolder()
{
    // The macro and the suffix join by string literal concatenation, so the path is fixed at
    // compile time.
    return QStringLiteral(QUORVANE_TEST_DATA_DIR "/languages/folder");
}

bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write counts as failure, so the caller's QVERIFY catches a partly written fixture.
    return file.write(contents) == contents.size();
}

QStringList fileNames(const LanguageManager& manager)
{
    QStringList names;
    // Names are collected in the manager's index order, so comparing the lists also checks the
    // ordering.
    for (int i = 0; i < manager.getLanguagesCount(); ++i)
        names << manager.getLanguage(i)->getFile();
    return names;
}

} // namespace

class TestLanguageManager : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void listsOnlyVisibleDescriptionFilesByName();
    void readsEveryKeyOfARecord();
    void malformedAndForeignFilesGiveEmptyTexts();
    void reloadReplacesAndFreesRecords();
    void loadLangFileAppendsOnlyExistingFiles();
    void indexesOutsideTheListGiveNull();

    void defaultFollowsTheSystemLanguage_data();
    void defaultFollowsTheSystemLanguage();
    void defaultFallsBackWithoutDescriptions_data();
    void defaultFallsBackWithoutDescriptions();

    void languageInstalledComparesIdsExactly();
    void langLocaleIsTheCodeInTheTranslationName_data();
    void langLocaleIsTheCodeInTheTranslationName();

    void languageInfoIsAFreeStandingRecord();

    void translationPath_data();
    void translationPath();
    void translationPathKeepsARelativeFolder();
};

void TestLanguageManager::cleanup()
{
    // Runs after every test function, so a locale set for one data row cannot change the default
    // language of the next.
    QLocale::setDefault(QLocale::system());
}

void TestLanguageManager::listsOnlyVisibleDescriptionFilesByName()
{
    // The fixture also holds a.language.bak, C.LANGUAGE, the hidden
    // .h.language and a folder z.language: none of them is a record.
    LanguageManager manager;
    manager.loadLangFiles(fixtureFolder());
    // The result is sorted by file name, so index 0 is a.language and index 2 is c.language;
    // readsEveryKeyOfARecord relies on both positions.
    QCOMPARE(fileNames(manager), QStringList({"a.language", "b.language", "c.language", "d.language", "e.language",
                                              "f.language", "g.language", "m.language"}));
}

void TestLanguageManager::readsEveryKeyOfARecord()
{
    LanguageManager manager;
    manager.loadLangFiles(fixtureFolder());
    const Language* first = manager.getLanguage(0);
    QVERIFY(first);
    QCOMPARE(first->getFile(), QStringLiteral("a.language"));
    QCOMPARE(first->getLangFile(), QStringLiteral("Lorv_de.qm"));
    QCOMPARE(first->getId(), QStringLiteral("de"));
    QCOMPARE(first->getVersion(), QStringLiteral("3.5.1"));
    QCOMPARE(first->getAuthor(), QStringLiteral("Anna Beispiel"));
    QCOMPARE(first->getContact(), QStringLiteral("anna@example.org"));
    QCOMPARE(first->getDescription(), QStringLiteral("Deutsch (erste)"));

    // Missing keys read as empty text; UTF-8 text is read as such.
    const Language* third = manager.getLanguage(2);
    QCOMPARE(third->getAuthor(), QString());
    QCOMPARE(third->getDescription(), QStringLiteral("Portugu\u00eas do Brasil"));
}

void TestLanguageManager::malformedAndForeignFilesGiveEmptyTexts()
{
    LanguageManager manager;
    manager.loadLangFiles(fixtureFolder());
    const QStringList names = fileNames(manager);

    // g.language keeps its keys in another group, m.language is binary noise.
    for (const QString& name : {QStringLiteral("g.language"), QStringLiteral("m.language")}) {
        // indexOf returns -1 for an absent name and getLanguage(-1) gives null, so QVERIFY2 then
        // reports the missing file by name.
        const Language* record = manager.getLanguage(names.indexOf(name));
        QVERIFY2(record, qPrintable(name));
        QCOMPARE(record->getLangFile(), QString());
        QCOMPARE(record->getId(), QString());
        // Without a readable file key, the translation path is the text null rather than an empty
        // string.
        QCOMPARE(LanguageManager::get_qm_languageFile(fixtureFolder() + "/" + name), QStringLiteral("null"));
    }
}

void TestLanguageManager::reloadReplacesAndFreesRecords()
{
    LanguageManager manager;
    manager.loadLangFiles(fixtureFolder());
    const int count = manager.getLanguagesCount();
    // A QPointer clears itself when its Language is deleted, which is how the test sees that old
    // records are freed.
    QPointer<Language> first = manager.getLanguage(0);

    manager.loadLangFiles(fixtureFolder());
    QCOMPARE(manager.getLanguagesCount(), count);
    // Reloading the same folder keeps the count but deletes the previous records.
    QVERIFY(first.isNull());

    QPointer<Language> again = manager.getLanguage(0);
    manager.clear();
    QCOMPARE(manager.getLanguagesCount(), 0);
    QVERIFY(again.isNull());

    manager.loadLangFiles(fixtureFolder());
    // Loading a missing folder still empties the list: 0 records, not the 8 from the line before.
    manager.loadLangFiles(fixtureFolder() + "/missing");
    QCOMPARE(manager.getLanguagesCount(), 0);
}

void TestLanguageManager::loadLangFileAppendsOnlyExistingFiles()
{
    LanguageManager manager;
    manager.loadLangFile(fixtureFolder() + "/e.language");
    manager.loadLangFile(fixtureFolder() + "/a.language");
    // gone.language does not exist and z.language is a folder, so only e and a are appended, in
    // call order rather than sorted.
    manager.loadLangFile(fixtureFolder() + "/gone.language");
    manager.loadLangFile(fixtureFolder() + "/z.language");
    QCOMPARE(fileNames(manager), QStringList({"e.language", "a.language"}));
}

void TestLanguageManager::indexesOutsideTheListGiveNull()
{
    LanguageManager manager;
    // An empty manager already answers null for index 0.
    QVERIFY(!manager.getLanguage(0));
    manager.loadLangFiles(fixtureFolder());
    QVERIFY(!manager.isValidIndex(-1));
    QVERIFY(!manager.getLanguage(-1));
    // Valid indexes run from 0 to count - 1, so count itself is out of range while count - 1 gives
    // a record.
    QVERIFY(!manager.getLanguage(manager.getLanguagesCount()));
    QVERIFY(manager.getLanguage(manager.getLanguagesCount() - 1));
}

void TestLanguageManager::defaultFollowsTheSystemLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    // Two files name Lorv_de.qm: the one whose name sorts first wins.
    QTest::newRow("German picks the first match") << QString("de_DE") << QString("a.language");
    QTest::newRow("Austrian German uses the code too") << QString("de_AT") << QString("a.language");
    QTest::newRow("Spanish") << QString("es_ES") << QString("e.language");
    QTest::newRow("pt_BR expects Lorv_pt.qm, not Lorv_pt_BR.qm") << QString("pt_BR") << QString("english_uk.language");
    QTest::newRow("wrong letter case of the translation name") << QString("fr_FR") << QString("english_uk.language");
    QTest::newRow("only hidden, backup and upper-case files") << QString("it_IT") << QString("english_uk.language");
    QTest::newRow("keys outside the language group") << QString("sv_SE") << QString("english_uk.language");
    QTest::newRow("no language code expects Lorv_.qm") << QString("C") << QString("f.language");
}

void TestLanguageManager::defaultFollowsTheSystemLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(LanguageManager::getDefaultUserLanguage(fixtureFolder()), expected);

    LanguageManager manager;
    manager.loadLangFiles(fixtureFolder());
    // The static lookup and the loaded manager must agree; a null automatic language stands for
    // the english_uk.language fallback.
    const Language* automatic = manager.getAutoLanguage();
    QCOMPARE(automatic ? automatic->getFile() : QStringLiteral("english_uk.language"), expected);
}

void TestLanguageManager::defaultFallsBackWithoutDescriptions_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing folder") << QString("missing");
    QTest::newRow("empty folder") << QString("empty");
    QTest::newRow("no description file") << QString("others");
    QTest::newRow("a file, not a folder") << QString("file");
    QTest::newRow("empty path") << QString("none");
}

void TestLanguageManager::defaultFallsBackWithoutDescriptions()
{
    QFETCH(QString, kind);
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString folder = dir.path();
    if (kind == "missing")
        folder += "/missing";
    if (kind == "others") {
        // The description uses the .lang extension, so even with a matching translation beside it,
        // nothing counts as a description.
        QVERIFY(writeFile(folder + "/Lorv_de.qm", "x"));
        QVERIFY(writeFile(folder + "/deutsch.lang", "[language]\nfile=Lorv_de.qm\n"));
    }
    if (kind == "file") {
        // The path names a file holding a valid description, not a folder, and must still give the
        // fallback.
        folder += "/plain";
        QVERIFY(writeFile(folder, "[language]\nfile=Lorv_de.qm\n"));
    }
    if (kind == "none")
        folder.clear();
    // Every kind, the empty path included, ends at english_uk.language even under de_DE.
    QCOMPARE(LanguageManager::getDefaultUserLanguage(folder), QStringLiteral("english_uk.language"));
}

void TestLanguageManager::languageInstalledComparesIdsExactly()
{
    LanguageManager manager;
    manager.loadLangFiles(fixtureFolder());
    // Ids compare as whole strings with letter case kept: de matches, DE and the prefix d do not,
    // and it has no record at all.
    QVERIFY(manager.isLanguageInstalled("de"));
    QVERIFY(manager.isLanguageInstalled("pt_BR"));
    QVERIFY(!manager.isLanguageInstalled("DE"));
    QVERIFY(!manager.isLanguageInstalled("d"));
    QVERIFY(!manager.isLanguageInstalled("it"));
}

void TestLanguageManager::langLocaleIsTheCodeInTheTranslationName_data()
{
    QTest::addColumn<QString>("langFile");
    QTest::addColumn<QString>("code");
    // The code is the text between Lorv_ and .qm: Lorv_pt_BR.qm gives pt_BR, while other.qm,
    // Lorv_.qm, Lorv_pt, null and an empty name give an empty code.
    QTest::newRow("pt") << QString("Lorv_pt.qm") << QString("pt");
    QTest::newRow("with country") << QString("Lorv_pt_BR.qm") << QString("pt_BR");
    QTest::newRow("one letter") << QString("Lorv_p.qm") << QString("p");
    QTest::newRow("other name") << QString("other.qm") << QString("");
    QTest::newRow("no code") << QString("Lorv_.qm") << QString("");
    QTest::newRow("no extension") << QString("Lorv_pt") << QString("");
    QTest::newRow("null") << QString("null") << QString("");
    QTest::newRow("empty") << QString("") << QString("");
}

void TestLanguageManager::langLocaleIsTheCodeInTheTranslationName()
{
    QFETCH(QString, langFile);
    QFETCH(QString, code);
    // A bare Language with only the translation name set, so nothing else can affect
    // getLangLocale.
    Language language;
    language.setLangFile(langFile);
    QCOMPARE(language.getLangLocale(), code);
}

void TestLanguageManager::languageInfoIsAFreeStandingRecord()
{
    // A missing file and a folder both yield null, not an empty record.
    QVERIFY(!LanguageManager::getLanguageInfo(fixtureFolder() + "/gone.language"));
    QVERIFY(!LanguageManager::getLanguageInfo(fixtureFolder() + "/z.language"));

    // The update check reads installed files, hidden or not, by their path.
    std::unique_ptr<Language> info(LanguageManager::getLanguageInfo(fixtureFolder() + "/a.language"));
    QVERIFY(info);
    // The record has no parent, so the caller owns it and the unique_ptr deletes it.
    QVERIFY(!info->parent());
    QCOMPARE(info->getFile(), QStringLiteral("a.language"));
    QCOMPARE(info->getVersion(), QStringLiteral("3.5.1"));

    // Binary noise still yields a record, only with empty fields.
    std::unique_ptr<Language> broken(LanguageManager::getLanguageInfo(fixtureFolder() + "/m.language"));
    QVERIFY(broken);
    QCOMPARE(broken->getVersion(), QString());
}

void TestLanguageManager::translationPath_data()
{
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<QString>("expected"); // relative to the languages folder, or "null"

    QTest::newRow("existing translation") << QByteArray("[language]\nfile=Lorv_de.qm\n") << QString("Lorv_de.qm");
    QTest::newRow("missing key") << QByteArray("[language]\nid=de\n") << QString("null");
    // The value null is read as no translation in any letter case.
    QTest::newRow("null") << QByteArray("[language]\nfile=null\n") << QString("null");
    QTest::newRow("NULL") << QByteArray("[language]\nfile=NULL\n") << QString("null");
    QTest::newRow("Null") << QByteArray("[language]\nfile=Null\n") << QString("null");
    QTest::newRow("translation file missing") << QByteArray("[language]\nfile=Lorv_fr.qm\n") << QString("null");
    QTest::newRow("other letter case") << QByteArray("[language]\nfile=lorv_de.qm\n") << QString("null");
    QTest::newRow("empty value") << QByteArray("[language]\nfile=\n") << QString("null");
    QTest::newRow("value names a folder") << QByteArray("[language]\nfile=sub\n") << QString("sub");
    // Values leaving the languages folder, whether through a parent reference, a sub-folder or an
    // absolute path, give null even when the named file exists.
    QTest::newRow("escapes into the parent") << QByteArray("[language]\nfile=../outside.qm\n") << QString("null");
    QTest::newRow("names a sub-folder file") << QByteArray("[language]\nfile=sub/Lorv_de.qm\n") << QString("null");
    QTest::newRow("absolute path") << QByteArray("[language]\nfile=/etc/hostname\n") << QString("null");
    QTest::newRow("parent folder") << QByteArray("[language]\nfile=..\n") << QString("null");
    QTest::newRow("not INI") << QByteArray("\x00\xff\xfe garbage [ = =") << QString("null");
    QTest::newRow("empty file") << QByteArray() << QString("null");
    QTest::newRow("no description file") << QByteArray("<none>") << QString("null");
}

void TestLanguageManager::translationPath()
{
    QFETCH(QByteArray, description);
    QFETCH(QString, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = root.path() + "/languages";
    // Builds languages/ holding Lorv_de.qm and a sub-folder copy, plus outside.qm one level up, so
    // the escape cases point at real files.
    QVERIFY(QDir().mkpath(folder + "/sub"));
    QVERIFY(writeFile(folder + "/Lorv_de.qm", "qm"));
    QVERIFY(writeFile(folder + "/sub/Lorv_de.qm", "qm"));
    QVERIFY(writeFile(root.path() + "/outside.qm", "qm"));

    const QString path = folder + "/deutsch.language";
    if (description != "<none>")
        QVERIFY(writeFile(path, description));

    const QString result = LanguageManager::get_qm_languageFile(path);
    // An expected null is compared as is; any other expectation is joined to the languages folder,
    // so Lorv_de.qm becomes <tmp>/languages/Lorv_de.qm.
    QCOMPARE(result, expected == "null" ? expected : folder + "/" + expected);
}

void TestLanguageManager::translationPathKeepsARelativeFolder()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir().mkpath(root.path() + "/languages"));
    QVERIFY(writeFile(root.path() + "/languages/Lorv_de.qm", "qm"));
    QVERIFY(writeFile(root.path() + "/languages/deutsch.language", "[language]\nfile=Lorv_de.qm\n"));

    const QString previous = QDir::currentPath();
    // The working folder is changed so the relative description path resolves, and it is restored
    // before QCOMPARE so a failure leaves it unchanged; the result keeps the relative form.
    QVERIFY(QDir::setCurrent(root.path()));
    const QString result = LanguageManager::get_qm_languageFile("languages/deutsch.language");
    QDir::setCurrent(previous);
    QCOMPARE(result, QStringLiteral("languages/Lorv_de.qm"));
}

// No widgets are built; only files and the manager's helpers are used.
QTEST_GUILESS_MAIN(TestLanguageManager)
#include "tst_languagemanager.moc"
