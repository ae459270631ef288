// The dialog that adds keywords to several profiles, driven through its
// controls over a temporary data file: the source profile's keywords in the
// box, every profile ticked, the refusals of OK, the lists it hands to its
// caller, and what the store makes of them when the caller passes them on.

#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "dialogs/profiles/CheckableList.h"
#include "dialogs/profiles/DialogAddToMultipleProfiles.h"
#include "gui/ModalSeam.h"
#include "tests/analysisdialogs/AnalysisFixture.h"
#include "tests/keyworddialogs/DialogDriver.h"
#include "tests/profiledialogs/ChooserDriver.h"
#include "tests/profiledialogs/StrictSeam.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

// The three profile addresses in the order addProfiles stores them, which is also the order the
// tests expect the dialog's profile list to show them in.
const QStringList kProfiles{"shop.example", "blog.example", "o'neil.example"};
// A keyword that looks like markup must stay a line of its own.
const QStringList kShopKeywords{"<b>bold</b> shoes", "O'Brien's shop", "seo"};

} // namespace

// Each test starts from a fresh temporary data file and a strict modal seam, built in init and
// torn down in cleanup.
class DialogAddToMultipleProfilesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensWithTheFirstProfilesKeywordsAndEveryProfileTicked();
    void choosingAnotherSourceReplacesTheKeywords();
    void okIsRefusedWithTheFocusOnTheMissingInput_data();
    void okIsRefusedWithTheFocusOnTheMissingInput();
    void keywordLinesAreHandedOverAsTyped_data();
    void keywordLinesAreHandedOverAsTyped();
    void storedOnceTrimmedInTheTickedProfilesOnly();
    void hundredsOfKeywordsIntoEveryProfile();
    void cancelRejects();

private:
    // An Opened with a null dialog means the window was never exposed, so each test checks the
    // dialog with QVERIFY before it uses the three control pointers.
    struct Opened
    {
        std::unique_ptr<DialogAddToMultipleProfiles> dialog;
        QComboBox* source = nullptr;
        QTextEdit* keywords = nullptr;
        QListWidget* profiles = nullptr;
    };
    Opened open();
    void addProfiles();

    // The session is built on this fixture's store, so cleanup resets the session before the
    // fixture.
    std::unique_ptr<AnalysisFixture> m_fixture;
    std::unique_ptr<ProfileSession> m_session;
};

void DialogAddToMultipleProfilesTest::init()
{
    m_fixture = std::make_unique<AnalysisFixture>();
    StrictSeam::begin();
}

void DialogAddToMultipleProfilesTest::cleanup()
{
    // The seam is ended and both objects are reset before the check, because QVERIFY2 returns on
    // failure and would otherwise skip the teardown.
    const QString seamProblems = StrictSeam::end();
    m_session.reset();
    m_fixture.reset();
    QVERIFY2(seamProblems.isEmpty(), qPrintable(seamProblems));
}

void DialogAddToMultipleProfilesTest::addProfiles()
{
    // The shop gets two engine keys and three keywords, and the blog gets one key and "diary". The
    // third profile gets a key with a space in it and no keywords; its key later shows how the
    // store splits engine from language.
    m_fixture->addProfile(kProfiles.at(0), {"Google_USA_English", "Bing_USA_English"});
    for (const QString& keyword : kShopKeywords)
        m_fixture->addKeyword(kProfiles.at(0), keyword);
    m_fixture->addProfile(kProfiles.at(1), {"Yahoo_USA_English"});
    m_fixture->addKeyword(kProfiles.at(1), QStringLiteral("diary"));
    m_fixture->addProfile(kProfiles.at(2), {"Google_United Kingdom_English"});
}

// Profiles must be stored before this runs, since the session loads them from the store only once,
// here.
DialogAddToMultipleProfilesTest::Opened DialogAddToMultipleProfilesTest::open()
{
    Opened opened;
    // The dialog lists the profiles and keywords the session has loaded.
    m_session = std::make_unique<ProfileSession>(m_fixture->store());
    m_session->loadProfiles();
    opened.dialog = std::make_unique<DialogAddToMultipleProfiles>(m_session.get());
    opened.dialog->show();
    // An empty Opened tells the caller the dialog never appeared.
    if (!QTest::qWaitForWindowExposed(opened.dialog.get()))
        return {};
    opened.source = DialogDriver::child<QComboBox>(opened.dialog.get(), "comboBoxProfile");
    opened.keywords = DialogDriver::child<QTextEdit>(opened.dialog.get(), "textEditSelectedKeywords");
    opened.profiles = DialogDriver::child<QListWidget>(opened.dialog.get(), "listWidgetSelectProfiles");
    return opened;
}

void DialogAddToMultipleProfilesTest::opensWithTheFirstProfilesKeywordsAndEveryProfileTicked()
{
    addProfiles();
    const Opened opened = open();
    QVERIFY(opened.dialog);

    // The first listed profile is the source, and its keywords fill the box one per line. The
    // block count equal to the keyword count shows that the markup keyword stayed a single line.
    QCOMPARE(opened.source->currentText(), kProfiles.at(0));
    QCOMPARE(opened.keywords->toPlainText(), kShopKeywords.join(QLatin1Char('\n')));
    QCOMPARE(opened.keywords->document()->blockCount(), kShopKeywords.size());
    QCOMPARE(DialogDriver::texts(opened.profiles), kProfiles);
    QCOMPARE(CheckableList::checkedTexts(opened.profiles), kProfiles);
}

void DialogAddToMultipleProfilesTest::choosingAnotherSourceReplacesTheKeywords()
{
    addProfiles();
    const Opened opened = open();
    QVERIFY(opened.dialog);
    // typeLines appends at the end, so the box holds the shop keywords, an empty line and "typed"
    // before the source changes.
    DialogDriver::typeLines(opened.keywords, {"", "typed"});

    ChooserDriver::choose(opened.source, kProfiles.at(1));

    // Nothing typed survives the switch: the blog's one keyword replaces the whole box.
    QCOMPARE(opened.keywords->toPlainText(), QStringLiteral("diary"));
    // The profile list stays as the user left it.
    QCOMPARE(CheckableList::checkedTexts(opened.profiles), kProfiles);
}

void DialogAddToMultipleProfilesTest::okIsRefusedWithTheFocusOnTheMissingInput_data()
{
    // The columns are whether profiles are stored, the lines pasted, whether Unselect All is
    // clicked, the expected box title and text, and the object name of the widget that must have
    // focus afterwards.
    QTest::addColumn<bool>("withProfiles");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<bool>("untickAll");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("focused");

    const QString noKeywords = QStringLiteral("Please select the keywords first!");
    const QString noProfiles = QStringLiteral("Please select the profiles first!");
    QTest::newRow("empty box") << true << QStringList{} << false << "Keywords are Empty" << noKeywords
                               << "textEditSelectedKeywords";
    // Lines of only blanks count as empty for this refusal, even though a line of blanks next to a
    // real word is handed over as typed.
    QTest::newRow("blanks and line breaks only") << true << QStringList{"  ", "", " "} << false << "Keywords are Empty"
                                                 << noKeywords << "textEditSelectedKeywords";
    QTest::newRow("every profile unticked")
        << true << QStringList{"new"} << true << "Profiles are Empty" << noProfiles << "listWidgetSelectProfiles";
    // With nothing stored, the profile list is empty, so the profiles refusal comes even with a
    // keyword in the box.
    QTest::newRow("no stored profile") << false << QStringList{"new"} << false << "Profiles are Empty" << noProfiles
                                       << "listWidgetSelectProfiles";
}

void DialogAddToMultipleProfilesTest::okIsRefusedWithTheFocusOnTheMissingInput()
{
    QFETCH(bool, withProfiles);
    QFETCH(QStringList, typed);
    QFETCH(bool, untickAll);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, focused);
    if (withProfiles)
        addProfiles();
    const Opened opened = open();
    QVERIFY(opened.dialog);
    // The window must be active for QApplication::focusWidget to report the widget the dialog
    // focused after the refusal.
    QVERIFY(QTest::qWaitForWindowActive(opened.dialog.get()));
    // For the empty-box row the joined text is empty, so pasteText deletes the selected source
    // keywords instead of pasting.
    DialogDriver::pasteText(opened.keywords, typed.join(QLatin1Char('\n')));
    if (untickAll)
        DialogDriver::click(opened.dialog.get(), "pushButtonUnselectAll");

    // The answer is queued before the click because the box is raised during it.
    ModalSeam::queueAnswer(QMessageBox::Ok);
    DialogDriver::click(opened.dialog.get(), "pushButtonOK");

    DialogDriver::verifyRefusal(title, text);
    // QCOMPARE inside verifyRefusal returns only from that helper, so this check stops the test
    // before it reads the focus.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(opened.dialog->isVisible());
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);
}

void DialogAddToMultipleProfilesTest::keywordLinesAreHandedOverAsTyped_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QStringList>("keywords");

    // A line of blanks is kept untrimmed, while empty lines are dropped and repeated lines are
    // kept.
    QTest::newRow("line of blanks kept") << "word\n   " << QStringList{"word", "   "};
    QTest::newRow("empty lines dropped, repeats kept") << "\nseo\n\nseo\n" << QStringList{"seo", "seo"};
    QTest::newRow("apostrophe and markup kept")
        << "O'Brien's shop\n<i>x</i> & y" << QStringList{"O'Brien's shop", "<i>x</i> & y"};
}

void DialogAddToMultipleProfilesTest::keywordLinesAreHandedOverAsTyped()
{
    QFETCH(QString, pasted);
    QFETCH(QStringList, keywords);
    addProfiles();
    const Opened opened = open();
    QVERIFY(opened.dialog);
    DialogDriver::pasteText(opened.keywords, pasted);
    DialogDriver::click(opened.dialog.get(), "pushButtonUnselectAll");
    // Rows 2 and 0 are ticked in that order, yet profilesList gives them in list order: shop, then
    // o'neil.
    DialogDriver::toggleRows(opened.profiles, {2, 0});

    DialogDriver::click(opened.dialog.get(), "pushButtonOK");

    QCOMPARE(opened.dialog->result(), int(QDialog::Accepted));
    QCOMPARE(opened.dialog->keywordsList(), keywords);
    QCOMPARE(opened.dialog->profilesList(), (QStringList{kProfiles.at(0), kProfiles.at(2)}));
}

void DialogAddToMultipleProfilesTest::storedOnceTrimmedInTheTickedProfilesOnly()
{
    addProfiles();
    const Opened opened = open();
    QVERIFY(opened.dialog);
    // The source profile's own keywords stay in the box: the shop has them.
    DialogDriver::typeLines(opened.keywords, {"", "", "  new one ", "new one", "   ", "diary"});
    // Row 1 is the blog, which is unticked and so left out.
    DialogDriver::toggleRows(opened.profiles, {1}); // the blog is left out
    DialogDriver::click(opened.dialog.get(), "pushButtonOK");
    QCOMPARE(opened.dialog->result(), int(QDialog::Accepted));

    SqlDb* store = m_fixture->store();
    // The store receives the dialog's lists exactly as a caller would pass them on.
    QVERIFY(store->addKeywordsToProfiles(opened.dialog->keywordsList(), opened.dialog->profilesList()));

    // The shop's own keywords are not added a second time, and "new one" is stored once from both
    // spellings.
    QCOMPARE(store->keywordsForProfile(kProfiles.at(0)), (kShopKeywords + QStringList{"new one", "diary"}));
    QCOMPARE(store->keywordsForProfile(kProfiles.at(1)), QStringList{"diary"});
    QCOMPARE(store->keywordsForProfile(kProfiles.at(2)), (kShopKeywords + QStringList{"new one", "diary"}));
    // The copy of "O'Brien's shop" in o'neil gets one engine row built from o'neil's own key. That
    // key is split at its first underscore: "Google_United Kingdom_English" becomes "Google" and
    // "United Kingdom_English".
    const QList<QVariantList> rows = StoreFixture::rows(
        m_fixture->dataFile(),
        QStringLiteral("SELECT engine_name, language FROM engines WHERE pro_url=? AND keyword_id=? ORDER BY id"),
        {kProfiles.at(2), QStringLiteral("O'Brien's shop")});
    QCOMPARE(rows, (QList<QVariantList>{{"Google", "United Kingdom_English"}}));
}

void DialogAddToMultipleProfilesTest::hundredsOfKeywordsIntoEveryProfile()
{
    addProfiles();
    QStringList keywords;
    for (int i = 0; i < 400; ++i)
        keywords.append(QStringLiteral("keyword %1").arg(i));
    const Opened opened = open();
    QVERIFY(opened.dialog);
    DialogDriver::pasteText(opened.keywords, keywords.join(QLatin1Char('\n')));

    // The time covers the OK click and the store call; it is printed only, and no limit is
    // asserted.
    QElapsedTimer timer;
    timer.start();
    DialogDriver::click(opened.dialog.get(), "pushButtonOK");
    QVERIFY(m_fixture->store()->addKeywordsToProfiles(opened.dialog->keywordsList(), opened.dialog->profilesList()));
    qInfo("adding 400 keywords to 3 profiles took %lld ms", timer.elapsed());

    // Every profile is still ticked. o'neil had no keywords, so it holds exactly the 400 in order,
    // and the blog keeps "diary" ahead of them.
    QCOMPARE(m_fixture->store()->keywordsForProfile(kProfiles.at(2)), keywords);
    QCOMPARE(m_fixture->store()->keywordsForProfile(kProfiles.at(1)), QStringList{"diary"} + keywords);
}

void DialogAddToMultipleProfilesTest::cancelRejects()
{
    addProfiles();
    const Opened opened = open();
    QVERIFY(opened.dialog);

    DialogDriver::click(opened.dialog.get(), "pushButtonCancel");

    // Cancel hides the dialog with a Rejected result and leaves both lists empty, even though the
    // box held the shop keywords.
    QVERIFY(!opened.dialog->isVisible());
    QCOMPARE(opened.dialog->result(), int(QDialog::Rejected));
    QVERIFY(opened.dialog->keywordsList().isEmpty());
    QVERIFY(opened.dialog->profilesList().isEmpty());
}

QTEST_MAIN(DialogAddToMultipleProfilesTest)
#include "tst_dialogaddtomultipleprofiles.moc"
