/*
 * Checks that the system locale picks a shipped language description, that English leads to no
 * compiled translation, and that the German translation turns known window texts and file-trouble
 * messages into the expected German. Each translation case installs one QTranslator around its
 * lookups and removes it before comparing, so a failed comparison never leaves a translator
 * installed. The locale-changing cases rely on cleanup restoring the system locale after each row.
 */
#include "core/FileWriteFailure.h"
#include "core/StoreProblem.h"
#include "core/options/LanguageManager.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>
#include <QtTest>

// Checks the languages folder the build places beside the program: the
// shipped description files and the translations compiled from languages/*.ts.
class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void shippedLanguageFollowsTheSystemLanguage_data();
    void shippedLanguageFollowsTheSystemLanguage();
    void englishLoadsNoTranslation();
    void germanTranslationTranslatesKnownTexts_data();
    void germanTranslationTranslatesKnownTexts();
    void germanTranslationTellsFileTroubles_data();
    void germanTranslationTellsFileTroubles();

private:
    // The path is fixed at build time by a compile definition, so the tests read the build's own
    // languages folder.
    static QString languagesFolder() { return QStringLiteral(QUORVANE_LANGUAGES_BUILD_DIR); }
};

void TestTranslations::cleanup()
{
    // Undoes the QLocale::setDefault of the locale rows; without it later cases would run under
    // the last row's locale.
    QLocale::setDefault(QLocale::system());
}

void TestTranslations::shippedLanguageFollowsTheSystemLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("German") << QString("de_DE") << QString("deutsch.language");
    // Swiss German still expects the German file, so the choice follows the language, not the
    // country.
    QTest::newRow("Swiss German") << QString("de_CH") << QString("deutsch.language");
    QTest::newRow("British English") << QString("en_GB") << QString("english_uk.language");
    // No Japanese description is shipped, so the choice falls back to British English.
    QTest::newRow("Japanese, not shipped") << QString("ja_JP") << QString("english_uk.language");
}

void TestTranslations::shippedLanguageFollowsTheSystemLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    QLocale::setDefault(QLocale(locale));
    const QString chosen = LanguageManager::getDefaultUserLanguage(languagesFolder());
    QCOMPARE(chosen, expected);
    // The chosen name must also exist as a file in the folder; the failure message names it.
    QVERIFY2(QFileInfo(languagesFolder() + "/" + chosen).isFile(), qPrintable(chosen));
}

void TestTranslations::englishLoadsNoTranslation()
{
    // The literal string "null", not a path, is the expected answer meaning there is no .qm to
    // load.
    QCOMPARE(LanguageManager::get_qm_languageFile(languagesFolder() + "/english_uk.language"), QStringLiteral("null"));
}

void TestTranslations::germanTranslationTranslatesKnownTexts_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("translation");
    QTest::newRow("main window status") << QString("MainWindow") << QString("Thank you for using Quorvane!")
                                        << QString("Danke, dass Sie Quorvane verwenden!");
    QTest::newRow("main window menu") << QString("MainWindow") << QString("&Feature Status")
                                      << QString("&Funktionsstatus");
    QTest::newRow("non-ASCII text") << QString("MainWindow") << QString("&About") << QString::fromUtf8("\u00dc&ber");
    // The placeholder must survive translation, or a later arg() call would have nothing to fill.
    QTest::newRow("placeholder kept") << QString("MainWindow") << QString("Last updated on %1")
                                      << QString("Zuletzt aktualisiert am %1");
    QTest::newRow("feature window title")
        << QString("DialogFeatureStatus") << QString("Feature Status") << QString("Funktionsstatus");
    QTest::newRow("feature window value") << QString("DialogFeatureStatus") << QString("YES") << QString("JA");
    // The same source under a context that lacks it comes back unchanged, since lookups match
    // context and source together.
    QTest::newRow("other context stays English")
        << QString("DialogFeatureStatus") << QString("Thank you for using Quorvane!")
        << QString("Thank you for using Quorvane!");
}

void TestTranslations::germanTranslationTranslatesKnownTexts()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, translation);

    const QString qm = LanguageManager::get_qm_languageFile(languagesFolder() + "/deutsch.language");
    // The German description must point at Lorv_de.qm in the same folder.
    QCOMPARE(qm, languagesFolder() + "/Lorv_de.qm");

    QTranslator translator;
    QVERIFY(translator.load(qm));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // translate takes C strings, so context and source are passed as UTF-8 bytes.
    const QString shown = QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData());
    // Removed before QCOMPARE, because a failing QCOMPARE returns at once and would leave a
    // destroyed local translator installed.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(shown, translation);
}

// The causes the program names when its data file is held by another
// program or by a read of its own, a disk is full or a folder cannot take a
// file, as the code that names them asks for them.
void TestTranslations::germanTranslationTellsFileTroubles_data()
{
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<QString>("translation");
    QTest::newRow("data file in use") << "in use"
                                      << "Die Datei /daten/data.db wird von einem anderen Programm verwendet.";
    QTest::newRow("data file on a full disk") << "full"
                                              << "Der Datenträger mit dem Ordner /daten ist voll.";
    // The brief form takes no file and yields only a lowercase fragment.
    QTest::newRow("the same, briefly") << "full, briefly"
                                       << "ihr Datenträger ist voll";
    QTest::newRow("data file held by the program's own read")
        << "own read"
        << "Quorvane selbst liest gerade die Datei /daten/data.db (für einen Bericht, einen Export oder eines "
           "seiner Fenster); sie kann Änderungen wieder aufnehmen, sobald dieses Lesen endet.";
    QTest::newRow("the own read, briefly") << "own read, briefly"
                                           << "Quorvane selbst liest sie gerade";
    QTest::newRow("report folder missing")
        << "folder missing"
        << "Ordner fehlt: Der Ordner <b>/daten</b> existiert nicht und konnte nicht angelegt werden.";
    QTest::newRow("report on a full disk") << "report disk full"
                                           << "Datenträger voll: Der Datenträger des Ordners <b>/daten</b> ist voll.";
}

void TestTranslations::germanTranslationTellsFileTroubles()
{
    QFETCH(QString, trouble);
    QFETCH(QString, translation);
    QTranslator translator;
    // Loads the compiled file directly, not through the description file.
    QVERIFY(translator.load(languagesFolder() + QStringLiteral("/Lorv_de.qm")));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const QString file = QStringLiteral("/daten/data.db");
    // Report failures are shown as the failure's title, a colon and its folder text, as the
    // expected rows spell them.
    const auto reportFailure = [&file](FileWriteFailure::Cause cause) {
        const FileWriteFailure failure(cause, file, QString());
        return failure.title() + QStringLiteral(": ") + failure.folderText();
    };
    // Any trouble not named in the earlier branches falls to the report disk-full case, which the
    // "report disk full" row relies on.
    QString shown;
    if (trouble == QLatin1String("in use"))
        shown = StoreProblem::describe(StoreProblem::FileInUse, file);
    else if (trouble == QLatin1String("full"))
        shown = StoreProblem::describe(StoreProblem::DiskFull, file);
    else if (trouble == QLatin1String("full, briefly"))
        shown = StoreProblem::briefly(StoreProblem::DiskFull);
    else if (trouble == QLatin1String("own read"))
        shown = StoreProblem::describe(StoreProblem::OwnRead, file);
    else if (trouble == QLatin1String("own read, briefly"))
        shown = StoreProblem::briefly(StoreProblem::OwnRead);
    else if (trouble == QLatin1String("folder missing"))
        shown = reportFailure(FileWriteFailure::Cause::FolderMissing);
    else
        shown = reportFailure(FileWriteFailure::Cause::DiskFull);
    // Removed before the comparison for the same reason as in the known-texts case.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(shown, translation);
}

// A QCoreApplication is enough here: only translation lookups run, no widgets.
QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
