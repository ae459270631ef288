/*
 * Checks the feature status dialog against the shared program options instance: each test sets six
 * mode switches through applyModes, then builds a fresh DialogFeatureStatus and reads its labels
 * by object name. The data-driven case maps switch combinations to expected label texts, and the
 * layout case checks the title, the size and the four caption/value rows of the grid. The snapshot
 * case shows that labels are filled once, at construction. The German case follows the real path
 * from locale to description file to installed translator. initTestCase creates the temporary home
 * before the options instance, and cleanupTestCase releases them in reverse order.
 */
#include "core/options/LanguageManager.h"
#include "core/options/ProgramOptions.h"
#include "dialogs/featurestatus/DialogFeatureStatus.h"
#include "platform/PlatformPaths.h"
#include "tests/support/TemporaryHome.h"

#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QTranslator>
#include <QtTest>

namespace {

// Switches in the order google, bing, yahoo, proxy, competitor, group; the brace-initialised data
// rows depend on this order, and a default-constructed Modes turns every switch off.
struct Modes
{
    bool google = false;
    bool bing = false;
    bool yahoo = false;
    bool proxy = false;
    bool competitor = false;
    bool group = false;
};

// Writes all six switches, false ones included, so no setting from an earlier row or test carries
// into the next dialog.
void applyModes(ProgramOptions* options, const Modes& modes)
{
    options->setIsUseGoogleApi(modes.google);
    options->setIsUseBingApi(modes.bing);
    options->setIsUseYahooApi(modes.yahoo);
    options->setIsProxyMode(modes.proxy);
    options->isEnableCompetitorMode = modes.competitor;
    options->isEnableGroupEngineMode = modes.group;
}

// Optional picture of a window for a look by eye: set QUORVANE_SCREENSHOT_DIR.
void saveScreenshot(QDialog& dialog, const QString& name)
{
    // An unset or empty variable skips the picture, so normal runs never show a window.
    const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    dialog.show();
    dialog.grab().save(folder + "/" + name + ".png");
}

QString labelText(const QDialog& dialog, const char* name)
{
    const auto* label = dialog.findChild<QLabel*>(QLatin1String(name));
    // A missing label gives a marker text instead of a null dereference, so the QCOMPARE fails
    // with a message naming the label rather than crashing.
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

} // namespace

// Lets QTest::addColumn and QFETCH carry Modes values through the data table.
Q_DECLARE_METATYPE(Modes)

class TestDialogFeatureStatus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void showsTheModes_data();
    void showsTheModes();
    void formHasItsRowsAndTitle();
    void valuesAreASnapshot();
    void germanTranslationLeavesYahooAlone();

private:
    // Owned here and deleted in cleanupTestCase after the options instance is destroyed.
    TemporaryHome* m_home = nullptr;
    // Not owned: it points at the instance that destroyInstance releases.
    ProgramOptions* m_options = nullptr;
};

void TestDialogFeatureStatus::initTestCase()
{
    m_home = new TemporaryHome;
    QVERIFY(m_home->isValid());
    m_options = ProgramOptions::instance();
    QVERIFY(m_options);
}

void TestDialogFeatureStatus::cleanupTestCase()
{
    ProgramOptions::destroyInstance();
    delete m_home;
}

void TestDialogFeatureStatus::showsTheModes_data()
{
    QTest::addColumn<Modes>("modes");
    QTest::addColumn<QString>("api");
    QTest::addColumn<QString>("proxy");
    QTest::addColumn<QString>("competitor");
    QTest::addColumn<QString>("group");

    // Wraps newRow so each row reads as name, switches, then the four expected label texts.
    const auto row = [](const char* name, Modes modes, const char* api, const char* proxy, const char* competitor,
                        const char* group) {
        QTest::newRow(name) << modes << QString(api) << QString(proxy) << QString(competitor) << QString(group);
    };
    // Modes: google, bing, yahoo, proxy, competitor, group.
    row("nothing on", {false, false, false, false, false, false}, "NO", "NO", "NO", "NO");
    row("all interfaces", {true, true, true, false, false, false}, "google,bing,yahoo", "NO", "NO", "NO");
    // Active interfaces are joined by commas with no spaces, always in the order google, bing,
    // yahoo; with yahoo and google on, the text is google,yahoo and not yahoo,google.
    row("yahoo and google", {true, false, true, false, false, false}, "google,yahoo", "NO", "NO", "NO");
    row("only google", {true, false, false, false, false, false}, "google", "NO", "NO", "NO");
    row("only bing", {false, true, false, false, false, false}, "bing", "NO", "NO", "NO");
    row("only yahoo", {false, false, true, false, false, false}, "yahoo", "NO", "NO", "NO");
    row("bing and yahoo", {false, true, true, false, false, false}, "bing,yahoo", "NO", "NO", "NO");
    row("proxy only", {false, false, false, true, false, false}, "NO", "YES", "NO", "NO");
    row("competitor only", {false, false, false, false, true, false}, "NO", "NO", "YES", "NO");
    row("group only", {false, false, false, false, false, true}, "NO", "NO", "NO", "YES");
    row("everything on", {true, true, true, true, true, true}, "google,bing,yahoo", "YES", "YES", "YES");
    // The group switch only changes its own label: with google also on, the API label still reads
    // google.
    row("google with group", {true, false, false, false, false, true}, "google", "NO", "NO", "YES");
}

void TestDialogFeatureStatus::showsTheModes()
{
    QFETCH(Modes, modes);
    QFETCH(QString, api);
    QFETCH(QString, proxy);
    QFETCH(QString, competitor);
    QFETCH(QString, group);

    applyModes(m_options, modes);
    // Built after applyModes because the dialog takes its texts from the options when it is
    // constructed (see valuesAreASnapshot).
    DialogFeatureStatus dialog(nullptr);
    QCOMPARE(labelText(dialog, "lblAPI"), api);
    QCOMPARE(labelText(dialog, "lblProxyMode"), proxy);
    QCOMPARE(labelText(dialog, "lblCompetitorMode"), competitor);
    QCOMPARE(labelText(dialog, "lblGroupMode"), group);
}

void TestDialogFeatureStatus::formHasItsRowsAndTitle()
{
    applyModes(m_options, Modes{true, false, true, false, true, false});
    DialogFeatureStatus dialog(nullptr);
    // Taken before the checks, so a failing comparison still leaves the picture behind.
    saveScreenshot(dialog, QStringLiteral("feature-status-en"));
    QCOMPARE(dialog.objectName(), QStringLiteral("DialogFeatureStatus"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Feature Status"));
    // The dialog must keep exactly 266 by 212; any layout change that resizes it fails here.
    QCOMPARE(dialog.size(), QSize(266, 212));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));

    const auto* grid = dialog.findChild<QGridLayout*>(QStringLiteral("gridLayout"));
    QVERIFY(grid);
    QCOMPARE(grid->rowCount(), 4);
    const QList<QStringList> rows = {
        {"label", "API feature:", "lblAPI"},
        {"label_2", "Proxy Mode:", "lblProxyMode"},
        {"label_3", "Competitor Mode:", "lblCompetitorMode"},
        {"label_4", "Group Mode:", "lblGroupMode"},
    };
    for (int row = 0; row < rows.size(); ++row) {
        // Column 0 holds the caption and column 1 the value label of each grid row, in the order
        // of the rows table above.
        const auto* caption = qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget());
        const auto* value = qobject_cast<QLabel*>(grid->itemAtPosition(row, 1)->widget());
        QVERIFY(caption && value);
        QCOMPARE(caption->objectName(), rows[row][0]);
        QCOMPARE(caption->text(), rows[row][1]);
        QCOMPARE(value->objectName(), rows[row][2]);
        QVERIFY(caption->wordWrap() && value->wordWrap());
        QCOMPARE(value->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }
}

void TestDialogFeatureStatus::valuesAreASnapshot()
{
    // Dialog built with google and proxy on.
    applyModes(m_options, Modes{true, false, false, true, false, false});
    DialogFeatureStatus dialog(nullptr);
    // The options are then switched to the opposite set, yet the labels must still show the values
    // from construction time.
    applyModes(m_options, Modes{false, true, true, false, true, true});
    QCOMPARE(labelText(dialog, "lblAPI"), QStringLiteral("google"));
    QCOMPARE(labelText(dialog, "lblProxyMode"), QStringLiteral("YES"));
    QCOMPARE(labelText(dialog, "lblCompetitorMode"), QStringLiteral("NO"));
    QCOMPARE(labelText(dialog, "lblGroupMode"), QStringLiteral("NO"));
}

void TestDialogFeatureStatus::germanTranslationLeavesYahooAlone()
{
    // The road of a German system: the option defaults choose the shipped
    // German description, whose translation file is then installed.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    // Points the languages folder at the one named by the build macro, so the option defaults and
    // the translation lookup find the built files.
    PlatformPaths::setLanguagesFolderOverride(QStringLiteral(QUORVANE_LANGUAGES_BUILD_DIR));
    m_options->setDefault();
    const QString languageFile = m_options->getLanguageFile(false);
    // With false, getLanguageFile gives the bare name compared below; the result for true goes to
    // get_qm_languageFile to locate the translation file.
    const QString qm = LanguageManager::get_qm_languageFile(m_options->getLanguageFile(true));
    // Both overrides are undone before any QCOMPARE can return early, so later tests see the
    // normal folder and the system locale.
    PlatformPaths::setLanguagesFolderOverride(QString());
    QLocale::setDefault(QLocale::system());
    QCOMPARE(languageFile, QStringLiteral("deutsch.language"));

    QTranslator translator;
    // The qm path is the failure message, so a failed load shows where the file was looked for.
    QVERIFY2(translator.load(qm), qPrintable(qm));
    QVERIFY(QCoreApplication::installTranslator(&translator));

    applyModes(m_options, Modes{true, true, true, true, false, false});
    DialogFeatureStatus dialog(nullptr);
    // All texts are read while the translator is installed but compared only after it is removed,
    // so a failing QCOMPARE cannot leave the German translator active.
    const QString api = labelText(dialog, "lblAPI");
    const QString proxy = labelText(dialog, "lblProxyMode");
    const QString competitor = labelText(dialog, "lblCompetitorMode");
    const QString title = dialog.windowTitle();
    const QString caption = labelText(dialog, "label");

    saveScreenshot(dialog, QStringLiteral("feature-status-de"));
    QCoreApplication::removeTranslator(&translator);

    // Google and Bing take capitalised forms while yahoo keeps its untranslated text; competitor
    // is off, so its label reads NEIN.
    QCOMPARE(api, QStringLiteral("Google,Bing,yahoo"));
    QCOMPARE(proxy, QStringLiteral("JA"));
    QCOMPARE(competitor, QStringLiteral("NEIN"));
    QCOMPARE(title, QStringLiteral("Funktionsstatus"));
    QCOMPARE(caption, QStringLiteral("API-Funktion:"));

    // With every switch off, the API label shows the translated no-value text; the translator is
    // needed only around construction, because the labels are filled then.
    applyModes(m_options, Modes{});
    QVERIFY(QCoreApplication::installTranslator(&translator));
    DialogFeatureStatus none(nullptr);
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(labelText(none, "lblAPI"), QStringLiteral("NEIN"));
}

QTEST_MAIN(TestDialogFeatureStatus)
#include "tst_dialogfeaturestatus.moc"
