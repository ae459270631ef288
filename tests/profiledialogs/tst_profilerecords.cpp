// What the profile dialogs' commands write to the data file: a new profile
// from the new-profile dialog, and the engine keys and chart colours that the
// engine settings dialog edits for a profile or a keyword group.

#include "core/ProgramClock.h"
#include "core/session/ProfileRecords.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "dialogs/profiles/DialogNewProject.h"
#include "dialogs/profiles/DialogSetSearchEngine.h"
#include "dialogs/profiles/EngineSettingsBinding.h"
#include "gui/ModalSeam.h"
#include "tests/profiledialogs/ChooserDriver.h"
#include "tests/profiledialogs/StrictSeam.h"
#include "tests/store/StoreFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

// Each engine key joins an engine name and a language at its first underscore. Result rows store
// the two halves apart, so kGoogle shows up below as "Google" and "USA_English".
const QString kGoogle = QStringLiteral("Google_USA_English");
const QString kBing = QStringLiteral("Bing_Canada_French");
const QString kYahoo = QStringLiteral("Yahoo_USA_English");
// init sets the program clock to this moment. The projects table stores it with the time in
// brackets, while keyword and engine rows store it with a space, so the expectations spell out
// both forms.
const QDateTime kNow(QDate(2024, 5, 6), QTime(7, 8, 9));

} // namespace

// Exercises ProfileRecords and EngineSettingsBinding against a fresh data file in each test. It
// drives the real dialogs through their named child widgets, then compares the stored rows with
// exact expected values.
class ProfileRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test. It opens a new fixture and data file, builds a session on them, fixes
    // the clock and starts the strict seam whose report cleanup checks.
    void init();
    void cleanup();

    void newProfileFromTheDialogIsStoredExactly();
    void addressOfAProfileWritesNothing();
    void colorsSurviveOpeningAndClosingTheSettingsDialog();
    void moreVariantsGiveEveryKeywordRows();
    void applyingToEveryProfile();
    void groupKeysAreStoredWhenChanged();

private:
    // Seeds a profile through the same call the new-profile command uses. It also stores a colour
    // string, but only when one is given. A failing QVERIFY here leaves this helper early and
    // marks the test failed.
    void storeProfile(const QString& url, const QStringList& keywords, const QStringList& keys,
                      const QString& colors = QString());
    // Reads the engine rows of one profile in the order they were inserted, keeping only keyword,
    // engine name and language.
    QList<QVariantList> resultRows(const QString& url);
    // The engine settings dialog as the binding loads it, shown.
    static std::unique_ptr<DialogSetSearchEngine> openSettings(EngineSettingsBinding& binding);
    // Rows of the data file as another connection sees them: committed ones.
    QList<QVariantList> rows(const QString& sql, const QVariantList& values = {});

    std::unique_ptr<StoreFixture> m_fixture;
    // Borrowed from m_fixture, which owns the open store. cleanup clears it before the fixture is
    // destroyed.
    SqlDb* m_store = nullptr;
    std::unique_ptr<ProfileSession> m_session;
};

void ProfileRecordsTest::init()
{
    m_fixture = std::make_unique<StoreFixture>();
    m_store = m_fixture->openStore(m_fixture->defaultDataFile());
    m_session = std::make_unique<ProfileSession>(m_store);
    // The clock must be fixed before any write, so that every create_time and lup_time in a test
    // equals kNow.
    ProgramClock::startAt(kNow);
    StrictSeam::begin();
}

void ProfileRecordsTest::cleanup()
{
    ProgramClock::reset();
    // The seam report and the critical count are read first, because the fixture that holds the
    // criticals list is destroyed a few lines below.
    const QString seamProblems = StrictSeam::end();
    const int criticals = m_fixture->criticals.size();
    // The session uses the store, so it is released before the fixture that owns the store.
    m_session.reset();
    m_store = nullptr;
    m_fixture.reset();
    // The checks come after teardown. A failing QVERIFY returns at once, and this order means
    // everything is still released when that happens.
    QVERIFY2(seamProblems.isEmpty(), qPrintable(seamProblems));
    QCOMPARE(criticals, 0);
}

void ProfileRecordsTest::storeProfile(const QString& url, const QStringList& keywords, const QStringList& keys,
                                      const QString& colors)
{
    // Fails when the URL already belongs to a profile, as addressOfAProfileWritesNothing shows.
    QVERIFY(ProfileRecords::writeNewProfile(m_store, url, keywords, keys));
    // An empty string means no colour row is written, so the profile starts with no colours at
    // all.
    if (!colors.isEmpty())
        QVERIFY(m_store->setEngineColor(url, colors));
}

// The binding fills the dialog before it is shown, so the dialog opens with the stored keys and
// colours. It returns null if the window never gets exposed, and callers QVERIFY the result.
std::unique_ptr<DialogSetSearchEngine> ProfileRecordsTest::openSettings(EngineSettingsBinding& binding)
{
    auto dialog = std::make_unique<DialogSetSearchEngine>();
    binding.load(*dialog);
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog.get()))
        return nullptr;
    return dialog;
}

QList<QVariantList> ProfileRecordsTest::rows(const QString& sql, const QVariantList& values)
{
    return StoreFixture::rows(m_fixture->defaultDataFile(), sql, values);
}

QList<QVariantList> ProfileRecordsTest::resultRows(const QString& url)
{
    // Ordering by id gives insertion order. The expected lists depend on it: one keyword's rows
    // for each key, then the next keyword's rows, then rows added later.
    return rows(QStringLiteral("SELECT keyword_id, engine_name, language FROM engines WHERE pro_url=? "
                               "ORDER BY id"),
                {url});
}

// Types into and clicks the dialog the way a user does, then hands the dialog's values to
// writeNewProfile as the command does.
void ProfileRecordsTest::newProfileFromTheDialogIsStoredExactly()
{
    DialogNewProject dialog(m_store);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The URL has quotes and a trailing slash. It is stored without the slash, as the projects row
    // below expects.
    QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("lineEditSiteUrl")),
                     QStringLiteral("http://www.example.com/o'neil's/"));
    auto* keywordBox = dialog.findChild<QTextEdit*>(QStringLiteral("textEditKeywords"));
    keywordBox->setFocus();
    QTest::keyClicks(keywordBox, QStringLiteral("O'Brien's shop"));
    // Return separates keywords, so this box holds two of them. The second keeps its leading space
    // and its SQL-like text exactly as typed.
    QTest::keyClick(keywordBox, Qt::Key_Return);
    QTest::keyClicks(keywordBox, QStringLiteral(" seo; DROP TABLE projects"));
    const ChooserDriver chooser(&dialog, "treeWidgetSearchEngine", "treeWidget");
    // Bing is toggled before Google, yet the stored list puts Google first, so the stored order is
    // not the click order.
    chooser.toggle(kBing);
    chooser.toggle(kGoogle);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("pushButtonOk")), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    const QString url = dialog.projectUrl();
    QVERIFY(ProfileRecords::writeNewProfile(m_store, url, dialog.projectKeywords(), dialog.projectSearchEngine()));

    // Keyword rows name their profile by URL in pro_id. Both kinds of row carry the fixed clock in
    // their own format.
    QCOMPARE(
        rows(QStringLiteral("SELECT pro_url, create_time, keyword_count, engines FROM projects")),
        (QList<QVariantList>{{QStringLiteral("http://www.example.com/o'neil's"), QStringLiteral("2024-05-06(07:08:09)"),
                              0, QStringLiteral("Google_USA_English,Bing_Canada_French")}}));
    QCOMPARE(rows(QStringLiteral("SELECT pro_id, keyword_name, create_time FROM keywords ORDER BY id")),
             (QList<QVariantList>{
                 {url, QStringLiteral("O'Brien's shop"), QStringLiteral("2024-05-06 07:08:09")},
                 {url, QStringLiteral(" seo; DROP TABLE projects"), QStringLiteral("2024-05-06 07:08:09")}}));
    // One empty row per keyword and variant, without a time: no check has
    // stored a rank yet, so none shows as "Not in 100".
    QCOMPARE(rows(QStringLiteral("SELECT keyword_id, engine_name, language, nup_rank, lup_rank, nup_time, "
                                 "nup_url, lup_time FROM engines WHERE pro_url=? ORDER BY id"),
                  {url}),
             (QList<QVariantList>{
                 {QStringLiteral("O'Brien's shop"), "Google", "USA_English", 0, 0, "", "", ""},
                 {QStringLiteral("O'Brien's shop"), "Bing", "Canada_French", 0, 0, "", "", ""},
                 {QStringLiteral(" seo; DROP TABLE projects"), "Google", "USA_English", 0, 0, "", "", ""},
                 {QStringLiteral(" seo; DROP TABLE projects"), "Bing", "Canada_French", 0, 0, "", "", ""}}));
    // The store's own loaders see the new profile as it was made.
    QCOMPARE(m_store->profilesList(), QStringList{url});
    // The store's list of keys keeps the stored order, Google before Bing.
    QCOMPARE(m_store->fullEngineListByProject(url), (QStringList{kGoogle, kBing}));
}

void ProfileRecordsTest::addressOfAProfileWritesNothing()
{
    storeProfile(QStringLiteral("www.example.com"), {"seo"}, {kGoogle});
    // A second profile on the same URL is refused. Neither its keyword nor its engine row is
    // written, and the seeded rows stay unchanged.
    QVERIFY(!ProfileRecords::writeNewProfile(m_store, QStringLiteral("www.example.com"), {"other"}, {kBing}));
    QCOMPARE(rows(QStringLiteral("SELECT keyword_name FROM keywords")), (QList<QVariantList>{{QStringLiteral("seo")}}));
    QCOMPARE(resultRows(QStringLiteral("www.example.com")).size(), 1);
}

void ProfileRecordsTest::colorsSurviveOpeningAndClosingTheSettingsDialog()
{
    const QString url = QStringLiteral("www.example.com");
    const QString colors = QStringLiteral("Google_USA_English:#ff0000,Bing_Canada_French:#00ff00");
    // Both keys have colours here, so the dialog must carry the whole colour string through load
    // and store.
    storeProfile(url, {"seo"}, {kGoogle, kBing}, colors);

    EngineSettingsBinding binding = EngineSettingsBinding::forProfile(m_session.get(), url);
    const auto dialog = openSettings(binding);
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("labelTitle"))->text(),
             QStringLiteral("Set search engine for profile: <b>www.example.com</b>"));
    const ChooserDriver chooser(dialog.get(), "treeWidgetEngineList", "treeWidgetSettingEngines");
    QCOMPARE(chooser.listedKeys(), (QStringList{kGoogle, kBing}));
    // These clicks don't toggle any key. The checks below expect the keys, colours and rows to be
    // exactly as seeded.
    chooser.clickRow(chooser.tree, chooser.variant(kYahoo));
    chooser.clickRow(chooser.tree, chooser.variant(kBing));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("pushButtonOk")), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));

    // store succeeds even when nothing changed, and enginesChanged stays false. The colour string
    // comes back byte for byte, and no engine rows are added.
    QVERIFY(binding.store(*dialog));
    QVERIFY(!binding.enginesChanged());
    QCOMPARE(m_store->engineColor(url), colors);
    QCOMPARE(m_store->enginesForProfile(url), QStringLiteral("Google_USA_English,Bing_Canada_French"));
    QCOMPARE(resultRows(url).size(), 2);
}

void ProfileRecordsTest::moreVariantsGiveEveryKeywordRows()
{
    const QString url = QStringLiteral("www.example.com");
    storeProfile(url, {"seo", "tools"}, {kGoogle, kBing}, QStringLiteral("Bing_Canada_French:#00ff00"));

    EngineSettingsBinding binding = EngineSettingsBinding::forProfile(m_session.get(), url);
    const auto dialog = openSettings(binding);
    QVERIFY(dialog);
    const ChooserDriver chooser(dialog.get(), "treeWidgetEngineList", "treeWidgetSettingEngines");
    // Adds Yahoo and drops Google. The stored keys become Yahoo then Bing. Bing's colour is kept,
    // and Google had none to lose.
    chooser.toggle(kYahoo);
    chooser.toggle(kGoogle);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("pushButtonOk")), Qt::LeftButton);

    QVERIFY(binding.store(*dialog));
    QVERIFY(binding.enginesChanged());
    QCOMPARE(m_store->enginesForProfile(url), QStringLiteral("Yahoo_USA_English,Bing_Canada_French"));
    QCOMPARE(m_store->engineColor(url), QStringLiteral("Bing_Canada_French:#00ff00"));
    // The dropped variant keeps its rows with their history.
    QCOMPARE(resultRows(url), (QList<QVariantList>{{"seo", "Google", "USA_English"},
                                                   {"seo", "Bing", "Canada_French"},
                                                   {"tools", "Google", "USA_English"},
                                                   {"tools", "Bing", "Canada_French"},
                                                   {"seo", "Yahoo", "USA_English"},
                                                   {"tools", "Yahoo", "USA_English"}}));
    // Rows added by a key change carry the clock in lup_time. Rows made with a new profile leave
    // that field empty, as in the first test.
    QCOMPARE(rows(QStringLiteral("SELECT lup_time FROM engines WHERE engine_name='Yahoo'")).constFirst(),
             QVariantList{QStringLiteral("2024-05-06 07:08:09")});
}

void ProfileRecordsTest::applyingToEveryProfile()
{
    storeProfile(QStringLiteral("one.example"), {"seo"}, {kGoogle}, QStringLiteral("Google_USA_English:#ff0000"));
    storeProfile(QStringLiteral("two.example"), {"tea"}, {kBing}, QStringLiteral("Bing_Canada_French:#0000ff"));
    // A profile with no keywords, to show that applying keys to every profile adds no result rows
    // for it.
    storeProfile(QStringLiteral("empty.example"), {}, {kBing});

    EngineSettingsBinding binding = EngineSettingsBinding::forProfile(m_session.get(), QStringLiteral("one.example"));
    const auto dialog = openSettings(binding);
    QVERIFY(dialog);
    // Edits the first profile, which leaves its keys as Google then Yahoo. These keys and its
    // colour string are what the two apply-to-all boxes below spread to every profile.
    ChooserDriver(dialog.get(), "treeWidgetEngineList", "treeWidgetSettingEngines").toggle(kYahoo);
    QTest::mouseClick(dialog->findChild<QCheckBox*>(QStringLiteral("checkBoxApplyEngineSettingsToAll")),
                      Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QCheckBox*>(QStringLiteral("checkBoxApplyColorForAll")), Qt::LeftButton);
    // Answers the one message box that OK raises when the settings are applied to every profile.
    // The strict seam reports any box left unanswered.
    ModalSeam::queueAnswer(QMessageBox::Yes);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("pushButtonOk")), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));

    QVERIFY(binding.store(*dialog));
    // Every profile ends up with the edited profile's keys and its exact colour string. The second
    // profile's own blue colour is replaced.
    for (const char* url : {"one.example", "two.example", "empty.example"}) {
        QCOMPARE(m_store->enginesForProfile(QLatin1String(url)),
                 QStringLiteral("Google_USA_English,Yahoo_USA_English"));
        QCOMPARE(m_store->engineColor(QLatin1String(url)), QStringLiteral("Google_USA_English:#ff0000"));
    }
    // Each profile gets rows for the keys new to it; one without keywords gets none.
    QCOMPARE(resultRows(QStringLiteral("one.example")),
             (QList<QVariantList>{{"seo", "Google", "USA_English"}, {"seo", "Yahoo", "USA_English"}}));
    // The second profile keeps its old Bing row. It gains a row for each key it lacked, in the
    // order of the new key list.
    QCOMPARE(resultRows(QStringLiteral("two.example")),
             (QList<QVariantList>{
                 {"tea", "Bing", "Canada_French"}, {"tea", "Google", "USA_English"}, {"tea", "Yahoo", "USA_English"}}));
    QVERIFY(resultRows(QStringLiteral("empty.example")).isEmpty());
}

void ProfileRecordsTest::groupKeysAreStoredWhenChanged()
{
    const QString url = QStringLiteral("www.example.com");
    storeProfile(url, {"seo"}, {kGoogle}, QStringLiteral("Google_USA_English:#ff0000"));
    // Gives the group its own key list, so the dialog's load must show the group's keys and not
    // the profile's Google key.
    QVERIFY(m_store->setEngineForGroup(url, QStringLiteral("Shop <b>"), {kBing}));

    EngineSettingsBinding binding = EngineSettingsBinding::forGroup(m_session.get(), url, QStringLiteral("Shop <b>"));
    const auto dialog = openSettings(binding);
    QVERIFY(dialog);
    // The group name is HTML-escaped inside the bold title, so its angle brackets show as text.
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("labelTitle"))->text(),
             QStringLiteral("Set search engine for group: <b>Shop &lt;b&gt;</b>"));
    // A group loads with no colour string, even though its profile has one.
    QCOMPARE(dialog->newEngineList(), QStringList{kBing});
    QVERIFY(dialog->newEngineColor().isEmpty());

    ChooserDriver(dialog.get(), "treeWidgetEngineList", "treeWidgetSettingEngines").toggle(kYahoo);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("pushButtonOk")), Qt::LeftButton);
    QVERIFY(binding.store(*dialog));
    QVERIFY(binding.enginesChanged());
    // Toggling Yahoo on puts the new key before the group's existing Bing key.
    QCOMPARE(m_store->engineListOfGroup(url, QStringLiteral("Shop <b>")), (QStringList{kYahoo, kBing}));
    // The profile's own keys and colours are not the group's business.
    QCOMPARE(m_store->enginesForProfile(url), kGoogle);
    QCOMPARE(m_store->engineColor(url), QStringLiteral("Google_USA_English:#ff0000"));
}

QTEST_MAIN(ProfileRecordsTest)
#include "tst_profilerecords.moc"
