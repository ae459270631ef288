// The rank comparison across profiles: which profiles and variants a keyword
// brings together, the lines drawn for them, and the chart periods.

#include "charts/ChartScene.h"
#include "charts/KeywordLine.h"
#include "core/catalog/EngineLabels.h"
#include "core/model/Keyword.h"
#include "core/options/ProgramOptions.h"
#include "dialogs/compare/DialogCompareRank.h"
#include "core/session/ProfileSession.h"
#include "tests/analysisdialogs/AnalysisFixture.h"
#include "tests/profiledialogs/StrictSeam.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// These are engine keys as profiles store them; the variant list keeps the key under Qt::UserRole
// and shows simpleTextForEngine of it.
const QString kGoogle = QStringLiteral("Google_USA_English");
const QString kBing = QStringLiteral("Bing_USA_English");
const QString kYahoo = QStringLiteral("Yahoo_USA_English");
// The keyword that three stored profiles share.
const QString kShoes = QStringLiteral("shoes");

// Profile and engine key of every line of the chart, sorted.
QStringList linesOf(ChartScene* scene, bool visibleOnly = false)
{
    QStringList lines;
    for (KeywordLine* line : scene->getLines()) {
        if (visibleOnly && !line->isVisible())
            continue;
        // Each entry is the profile url and the line's engine title joined by a space; the tests
        // expect the raw engine key as that title.
        lines.append(line->keyword()->projectUrl() + QLatin1Char(' ') + line->engineTitle());
    }
    // Sorting makes the comparison independent of the order in which the scene built its lines.
    lines.sort();
    return lines;
}

QStringList listTexts(QListWidget* list, int role = Qt::DisplayRole)
{
    QStringList texts;
    // Reads the given role of each row in order, so Qt::UserRole yields the variant keys and the
    // default role yields the shown texts.
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->data(role).toString());
    return texts;
}

} // namespace

// Each slot opens a DialogCompareRank on a fresh fixture; init and cleanup run around every slot,
// and the helpers below read the dialog's children by object name.
class TestDialogCompareRank : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listsEveryProfileHoldingTheKeywordAndChartsThem();
    void keywordInFewerThanTwoProfilesKeepsTheChart();
    void profilesWithoutACommonVariant();
    void rangeButtonsChooseThePeriod_data();
    void rangeButtonsChooseThePeriod();
    void rangeButtonWithoutComparisonMarksNothing();
    void noStoredProfile();
    void chooseKeywordStartsOnTheGivenProfileAndKeyword();

private:
    // Three profiles with "shoes" (in different key orders and one variant
    // only some of them watch) and a fourth with "boots" alone.
    void storeProfiles();
    std::unique_ptr<DialogCompareRank> openDialog();
    // Looks a widget up by its object name, which every assertion below relies on.
    template <class T> static T* child(DialogCompareRank& dialog, const char* name)
    {
        return dialog.findChild<T*>(QString::fromLatin1(name));
    }
    // The dialog is expected to hold a single chart scene; the first one found is used.
    static ChartScene* scene(DialogCompareRank& dialog) { return dialog.findChild<ChartScene*>(); }

    std::unique_ptr<AnalysisFixture> m_fixture;
    std::unique_ptr<ProfileSession> m_session;
};

void TestDialogCompareRank::init()
{
    // Each test runs between StrictSeam::begin and end; cleanup fails the test if end reports any
    // problem.
    StrictSeam::begin();
    m_fixture = std::make_unique<AnalysisFixture>();
    // Every test starts with a stored default range of 1, unless a data row sets another value
    // before the dialog opens.
    ProgramOptions::instance()->setDefaultDateRange(1);
}

void TestDialogCompareRank::cleanup()
{
    // The session was built on the fixture's store, so it is dropped before the fixture.
    m_session.reset();
    m_fixture.reset();
    const QString problems = StrictSeam::end();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestDialogCompareRank::storeProfiles()
{
    const QDate today = AnalysisFixture::today();
    m_fixture->addProfile(QStringLiteral("a.example"), {kGoogle, kBing});
    m_fixture->addProfile(QStringLiteral("b.example"), {kBing, kYahoo, kGoogle});
    m_fixture->addProfile(QStringLiteral("c.example"), {kGoogle, kBing});
    m_fixture->addProfile(QStringLiteral("d.example"), {kGoogle});
    // a, b and c each get shoes with rows for all three keys on the three days before today. The
    // ranks are 5, 6 and 7 for one, two and three days back, so Yahoo has results even where a
    // profile does not watch it.
    for (const char* profile : {"a.example", "b.example", "c.example"}) {
        m_fixture->addKeyword(QString::fromLatin1(profile), kShoes);
        for (const QString& key : {kGoogle, kBing, kYahoo}) {
            for (int day = 1; day <= 3; ++day)
                m_fixture->addRow(QString::fromLatin1(profile), kShoes, key, today.addDays(-day), day + 4);
        }
    }
    // d.example watches Google only and holds boots alone, with one row from yesterday.
    m_fixture->addKeyword(QStringLiteral("d.example"), QStringLiteral("boots"));
    m_fixture->addRow(QStringLiteral("d.example"), "boots", kGoogle, today.addDays(-1), 2);
}

std::unique_ptr<DialogCompareRank> TestDialogCompareRank::openDialog()
{
    // The window lists what the session has loaded.
    m_session = std::make_unique<ProfileSession>(m_fixture->store());
    m_session->loadProfiles();
    // The dialog has no parent, so the returned pointer alone owns the window.
    auto dialog = std::make_unique<DialogCompareRank>(m_session.get(), nullptr);
    dialog->show();
    return dialog;
}

void TestDialogCompareRank::listsEveryProfileHoldingTheKeywordAndChartsThem()
{
    storeProfiles();
    auto dialog = openDialog();

    // It starts on the first profile's first keyword.
    QCOMPARE(child<QComboBox>(*dialog, "comboBoxProfile")->currentText(), QStringLiteral("a.example"));
    QCOMPARE(child<QLabel>(*dialog, "lblKeywordSelected")->text(), QStringLiteral("<b>shoes</b>"));
    auto* profiles = child<QListWidget>(*dialog, "listWidgetProfiles");
    // d.example is left out because it lacks shoes.
    QCOMPARE(listTexts(profiles), (QStringList{"a.example", "b.example", "c.example"}));
    // Yahoo is watched by one of them only; the order is the first profile's.
    auto* variants = child<QListWidget>(*dialog, "listWidgetSEs");
    // Row 0 is All; Google comes before Bing as in a.example, although b.example stores Bing
    // first.
    QCOMPARE(listTexts(variants, Qt::UserRole), (QStringList{"All", kGoogle, kBing}));
    QCOMPARE(listTexts(variants).mid(1), (QStringList{simpleTextForEngine(kGoogle), simpleTextForEngine(kBing)}));
    // No row is selected at the start, yet every line is drawn.
    QCOMPARE(variants->currentRow(), -1);

    // Three profiles times two shared variants gives six lines.
    const QStringList everyLine{"a.example " + kBing,   "a.example " + kGoogle, "b.example " + kBing,
                                "b.example " + kGoogle, "c.example " + kBing,   "c.example " + kGoogle};
    QCOMPARE(linesOf(scene(*dialog)), everyLine);
    QCOMPARE(linesOf(scene(*dialog), true), everyLine);
    // Each line has three nodes, one for each stored day, all of them inside the period the dialog
    // opens on.
    for (KeywordLine* line : scene(*dialog)->getLines())
        QCOMPARE(line->nodes().size(), 3);

    // One variant: one line per profile; "All" brings every line back.
    variants->setCurrentRow(2);
    QCOMPARE(linesOf(scene(*dialog), true),
             (QStringList{"a.example " + kBing, "b.example " + kBing, "c.example " + kBing}));
    // The legend is hidden while a single variant is shown and comes back with All.
    QVERIFY(!scene(*dialog)->getLegend()->isVisible());
    variants->setCurrentRow(0);
    QCOMPARE(linesOf(scene(*dialog), true), everyLine);
    QVERIFY(scene(*dialog)->getLegend()->isVisible());
}

void TestDialogCompareRank::keywordInFewerThanTwoProfilesKeepsTheChart()
{
    storeProfiles();
    auto dialog = openDialog();
    const QStringList before = linesOf(scene(*dialog));
    // The six lines of the shoes comparison, kept to check that nothing is redrawn.
    QCOMPARE(before.size(), 6);

    // Every keystroke looks the text up: "boots" is held by one profile only.
    QTest::keyClicks(child<QLineEdit>(*dialog, "lineEditManuallyEnter"), QStringLiteral("boots"));
    QCOMPARE(child<QLabel>(*dialog, "lblKeywordSelected")->text(),
             QStringLiteral("Keyword \"<b>boots</b>\" does not appear in more that 2 profiles"));
    // Both lists are emptied, while the chart keeps the last comparison.
    QCOMPARE(child<QListWidget>(*dialog, "listWidgetProfiles")->count(), 0);
    QCOMPARE(child<QListWidget>(*dialog, "listWidgetSEs")->count(), 0);
    QCOMPARE(linesOf(scene(*dialog)), before);

    // Choosing the profile that holds it alone says the same.
    child<QComboBox>(*dialog, "comboBoxProfile")->setCurrentText(QStringLiteral("d.example"));
    QCOMPARE(child<QComboBox>(*dialog, "comboBoxKeyword")->currentText(), QStringLiteral("boots"));
    QCOMPARE(child<QLabel>(*dialog, "lblKeywordSelected")->text(),
             QStringLiteral("Keyword \"<b>boots</b>\" does not appear in more that 2 profiles"));
    QCOMPARE(linesOf(scene(*dialog)), before);
}

void TestDialogCompareRank::profilesWithoutACommonVariant()
{
    const QDate day = AnalysisFixture::today().addDays(-1);
    m_fixture->addProfile(QStringLiteral("a.example"), {kGoogle});
    // The same variant in another letter case is another variant.
    m_fixture->addProfile(QStringLiteral("b.example"), {kBing, QStringLiteral("google_USA_English")});
    for (const char* profile : {"a.example", "b.example"}) {
        m_fixture->addKeyword(QString::fromLatin1(profile), kShoes);
        // Both profiles hold shoes with a Google row, yet they share no variant. The variant list
        // and the chart therefore stay empty, while both profiles are still listed.
        m_fixture->addRow(QString::fromLatin1(profile), kShoes, kGoogle, day, 3);
    }
    auto dialog = openDialog();
    QCOMPARE(listTexts(child<QListWidget>(*dialog, "listWidgetProfiles")), (QStringList{"a.example", "b.example"}));
    QCOMPARE(child<QListWidget>(*dialog, "listWidgetSEs")->count(), 0);
    QVERIFY(scene(*dialog)->getLines().isEmpty());
}

void TestDialogCompareRank::rangeButtonsChooseThePeriod_data()
{
    // defaultRange is the stored option and button is the tool button clicked, with none when it
    // is empty. start is the expected first chart day, and marked is the one button expected to
    // carry the highlight.
    QTest::addColumn<int>("defaultRange");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("marked");

    const QDate today = AnalysisFixture::today(); // 2024-01-31
    // Seven days counts today: 2024-01-31 minus 6 days gives 2024-01-25.
    QTest::newRow("7d") << 1 << "toolButtonSevenDays" << today.addDays(-6) << "toolButtonSevenDays";
    // Months go back by calendar month, so one month before 2024-01-31 is 2023-12-31; three, six
    // and twelve months give 2023-10-31, 2023-07-31 and 2023-01-31.
    QTest::newRow("1m") << 0 << "toolButtonOneMonth" << QDate(2023, 12, 31) << "toolButtonOneMonth";
    QTest::newRow("3m") << 1 << "toolButtonThreeMonths" << QDate(2023, 10, 31) << "toolButtonThreeMonths";
    QTest::newRow("6m") << 1 << "toolButtonSixMonths" << QDate(2023, 7, 31) << "toolButtonSixMonths";
    QTest::newRow("1y") << 1 << "toolButtonOneYear" << QDate(2023, 1, 31) << "toolButtonOneYear";
    // Without a click the stored option decides: 2 opens on three months and 9 opens on one month.
    QTest::newRow("default 3m") << 2 << QString() << QDate(2023, 10, 31) << "toolButtonThreeMonths";
    QTest::newRow("default out of range") << 9 << QString() << QDate(2023, 12, 31) << "toolButtonOneMonth";
}

void TestDialogCompareRank::rangeButtonsChooseThePeriod()
{
    QFETCH(int, defaultRange);
    QFETCH(QString, button);
    QFETCH(QDate, start);
    QFETCH(QString, marked);
    // The option is set before storeProfiles and openDialog, so the dialog finds it when it opens.
    ProgramOptions::instance()->setDefaultDateRange(defaultRange);
    storeProfiles();
    auto dialog = openDialog();
    if (!button.isEmpty())
        QTest::mouseClick(dialog->findChild<QToolButton*>(button), Qt::LeftButton);

    QCOMPARE(scene(*dialog)->getStartDate(), start);
    // Every period ends today, whichever button chose it.
    QCOMPARE(scene(*dialog)->getEndDate(), AnalysisFixture::today());
    QCOMPARE(linesOf(scene(*dialog)).size(), 6);
    for (const char* name : {"toolButtonSevenDays", "toolButtonOneMonth", "toolButtonThreeMonths",
                             "toolButtonSixMonths", "toolButtonOneYear"}) {
        const QString style = child<QToolButton>(*dialog, name)->styleSheet();
        // A button counts as marked when its style sheet holds #36c; the expected button must have
        // it and all the others must not.
        QCOMPARE(style.contains(QLatin1String("#36c")), marked == QLatin1String(name));
    }
}

void TestDialogCompareRank::rangeButtonWithoutComparisonMarksNothing()
{
    storeProfiles();
    auto dialog = openDialog();
    QTest::keyClicks(child<QLineEdit>(*dialog, "lineEditManuallyEnter"), QStringLiteral("boots"));
    QTest::mouseClick(child<QToolButton>(*dialog, "toolButtonSevenDays"), Qt::LeftButton);
    // This covers every tool button whose object name starts with toolButton, the five range
    // buttons among them.
    for (QToolButton* button : dialog->findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^toolButton"))))
        QVERIFY(!button->styleSheet().contains(QLatin1String("#36c")));
    // The period chosen draws the next comparison.
    QTest::keyClick(child<QLineEdit>(*dialog, "lineEditManuallyEnter"), Qt::Key_A);
    child<QLineEdit>(*dialog, "lineEditManuallyEnter")->clear();
    QTest::keyClicks(child<QLineEdit>(*dialog, "lineEditManuallyEnter"), kShoes);
    // The comparison drawn now starts at the seven-day period, 2024-01-25.
    QCOMPARE(scene(*dialog)->getStartDate(), AnalysisFixture::today().addDays(-6));
    QVERIFY(child<QToolButton>(*dialog, "toolButtonSevenDays")->styleSheet().contains(QLatin1String("#36c")));
}

void TestDialogCompareRank::noStoredProfile()
{
    auto dialog = openDialog();
    QCOMPARE(child<QComboBox>(*dialog, "comboBoxProfile")->count(), 0);
    QCOMPARE(child<QComboBox>(*dialog, "comboBoxKeyword")->count(), 0);
    // The label shows its plain prompt when no keyword is chosen.
    QCOMPARE(child<QLabel>(*dialog, "lblKeywordSelected")->text(), QStringLiteral("Keyword:"));
    QVERIFY(scene(*dialog)->getLines().isEmpty());
}

void TestDialogCompareRank::chooseKeywordStartsOnTheGivenProfileAndKeyword()
{
    storeProfiles();
    // c.example gets boots too, so two profiles now share it.
    m_fixture->addKeyword(QStringLiteral("c.example"), QStringLiteral("boots"));
    auto dialog = openDialog();
    // Opens the comparison for a given profile and keyword without any typing.
    dialog->chooseKeyword(QStringLiteral("c.example"), QStringLiteral("boots"));
    QCOMPARE(child<QComboBox>(*dialog, "comboBoxProfile")->currentText(), QStringLiteral("c.example"));
    QCOMPARE(child<QComboBox>(*dialog, "comboBoxKeyword")->currentText(), QStringLiteral("boots"));
    // In the order the profile list shows them, whatever order the keyword
    // rows were stored in.
    QCOMPARE(listTexts(child<QListWidget>(*dialog, "listWidgetProfiles")), (QStringList{"c.example", "d.example"}));
    // Only Google is watched by both c.example and d.example, so it alone follows All.
    QCOMPARE(listTexts(child<QListWidget>(*dialog, "listWidgetSEs"), Qt::UserRole), (QStringList{"All", kGoogle}));
}

// QTEST_MAIN supplies main with an application object; the moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestDialogCompareRank)
#include "tst_dialogcomparerank.moc"
