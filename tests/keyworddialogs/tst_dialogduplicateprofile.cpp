// The profile duplication dialog driven through its controls over a
// temporary data file: the source profile's keywords offered ticked, the
// refusals of OK, the lists it hands to its caller, and what the store makes
// of them when the caller passes them on.

#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "dialogs/profiles/CheckableList.h"
#include "dialogs/profiles/DialogDuplicateProfile.h"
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

// The source profile's engine keys; a duplicate receives these as its own engine list.
const QStringList kShopKeys{"Google_USA_English", "Bing_United Kingdom_English"};
// The shop keywords in the order they are stored, which is the order keywordsForProfile returns
// for the shop.
const QStringList kShopKeywords{"seo", "O'Brien's shop", "rank tracker"};
// As the session and the profile tree list them: by name.
const QStringList kShopKeywordsListed{"O'Brien's shop", "rank tracker", "seo"};

} // namespace

// Each test starts from a fresh temporary data file and a strict modal seam, built in init and
// torn down in cleanup.
class DialogDuplicateProfileTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensWithTheFirstProfilesKeywordsTicked();
    void choosingAnotherSourceShowsItsKeywords();
    void selectAllAndUnselectAll();
    void okIsRefusedWithTheFocusOnTheMissingInput_data();
    void okIsRefusedWithTheFocusOnTheMissingInput();
    void typedAddressesLoseRepeatsButKeepEmptyLines_data();
    void typedAddressesLoseRepeatsButKeepEmptyLines();
    void duplicatesStoreTheTickedKeywordsWithTheSourceVariants();
    void hundredsOfKeywordsIntoSeveralNewProfiles();
    void cancelRejects();

private:
    // An Opened with a null dialog means the window was never exposed; tests check the dialog
    // before they use the controls.
    struct Opened
    {
        std::unique_ptr<DialogDuplicateProfile> dialog;
        QComboBox* source = nullptr;
        QListWidget* keywords = nullptr;
        QTextEdit* addresses = nullptr;
    };
    Opened open();
    void addShops();
    // By default no answer is queued, for clicks that should accept without raising any box.
    void clickOk(const Opened& opened, QMessageBox::StandardButton expectedBox = QMessageBox::NoButton);

    std::unique_ptr<AnalysisFixture> m_fixture;
    std::unique_ptr<ProfileSession> m_session;
};

void DialogDuplicateProfileTest::init()
{
    m_fixture = std::make_unique<AnalysisFixture>();
    StrictSeam::begin();
}

void DialogDuplicateProfileTest::cleanup()
{
    // The seam is ended and the objects are reset before QVERIFY2, which returns on failure.
    const QString seamProblems = StrictSeam::end();
    m_session.reset();
    m_fixture.reset();
    QVERIFY2(seamProblems.isEmpty(), qPrintable(seamProblems));
}

void DialogDuplicateProfileTest::addShops()
{
    // The shop is stored first, so it is the source the dialog opens with.
    m_fixture->addProfile(QStringLiteral("shop.example"), kShopKeys);
    for (const QString& keyword : kShopKeywords)
        m_fixture->addKeyword(QStringLiteral("shop.example"), keyword);
    m_fixture->addProfile(QStringLiteral("blog.example"), {"Yahoo_USA_English"});
    m_fixture->addKeyword(QStringLiteral("blog.example"), QStringLiteral("diary"));
}

DialogDuplicateProfileTest::Opened DialogDuplicateProfileTest::open()
{
    Opened opened;
    // The dialog lists the profiles and keywords the session has loaded.
    m_session = std::make_unique<ProfileSession>(m_fixture->store());
    m_session->loadProfiles();
    opened.dialog = std::make_unique<DialogDuplicateProfile>(m_session.get());
    opened.dialog->show();
    if (!QTest::qWaitForWindowExposed(opened.dialog.get()))
        return {};
    opened.source = DialogDriver::child<QComboBox>(opened.dialog.get(), "comboBoxFromProfile");
    opened.keywords = DialogDriver::child<QListWidget>(opened.dialog.get(), "listWidgetSelectKeywords");
    opened.addresses = DialogDriver::child<QTextEdit>(opened.dialog.get(), "textEditNewProfilesUrl");
    return opened;
}

void DialogDuplicateProfileTest::clickOk(const Opened& opened, QMessageBox::StandardButton expectedBox)
{
    if (expectedBox != QMessageBox::NoButton)
        ModalSeam::queueAnswer(expectedBox);
    DialogDriver::click(opened.dialog.get(), "pushButtonOK");
}

void DialogDuplicateProfileTest::opensWithTheFirstProfilesKeywordsTicked()
{
    addShops();
    const Opened opened = open();
    QVERIFY(opened.dialog);

    // engineList already holds the source's keys before OK is clicked.
    QCOMPARE(opened.dialog->windowTitle(), QStringLiteral("Duplicate Profiles"));
    QCOMPARE(opened.source->currentText(), QStringLiteral("shop.example"));
    // The keywords are listed by name, not in stored order, and every one is ticked.
    QCOMPARE(DialogDriver::texts(opened.keywords), kShopKeywordsListed);
    QCOMPARE(CheckableList::checkedTexts(opened.keywords), kShopKeywordsListed);
    QCOMPARE(opened.dialog->engineList(), kShopKeys);
}

void DialogDuplicateProfileTest::choosingAnotherSourceShowsItsKeywords()
{
    addShops();
    const Opened opened = open();
    QVERIFY(opened.dialog);

    // Switching the source refills the list with the blog's keywords, all ticked again, and the
    // engine list follows the new source.
    ChooserDriver::choose(opened.source, QStringLiteral("blog.example"));

    QCOMPARE(DialogDriver::texts(opened.keywords), QStringList{"diary"});
    QCOMPARE(CheckableList::checkedTexts(opened.keywords), QStringList{"diary"});
    QCOMPARE(opened.dialog->engineList(), QStringList{"Yahoo_USA_English"});
}

void DialogDuplicateProfileTest::selectAllAndUnselectAll()
{
    addShops();
    const Opened opened = open();
    QVERIFY(opened.dialog);

    // Row 0 in name order is "O'Brien's shop", so it is the only ticked keyword before Select All
    // ticks them all again.
    DialogDriver::click(opened.dialog.get(), "pushButtonUnselectAll");
    QVERIFY(CheckableList::checkedTexts(opened.keywords).isEmpty());
    DialogDriver::toggleRows(opened.keywords, {0});
    QCOMPARE(CheckableList::checkedTexts(opened.keywords), QStringList{"O'Brien's shop"});
    DialogDriver::click(opened.dialog.get(), "pushButtonSelectAll");
    QCOMPARE(CheckableList::checkedTexts(opened.keywords), kShopKeywordsListed);
}

void DialogDuplicateProfileTest::okIsRefusedWithTheFocusOnTheMissingInput_data()
{
    // The columns are whether profiles are stored, the address lines typed, whether Unselect All
    // is clicked, the expected box title and text, and the object name that must hold focus.
    QTest::addColumn<bool>("withProfiles");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<bool>("untickAll");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("focused");

    const QString noUrl = QStringLiteral("Please enter the profiles URL first!");
    const QString noKeywords = QStringLiteral("Please select the keywords first!");
    // With an empty list typeLines types nothing, so the address box stays empty.
    QTest::newRow("no address typed") << true << QStringList{} << false << "Empty Profiles URL" << noUrl
                                      << "textEditNewProfilesUrl";
    QTest::newRow("every keyword unticked")
        << true << QStringList{"new.example"} << true << "Empty Keywords" << noKeywords << "listWidgetSelectKeywords";
    // With no stored profile the keyword list is empty, so the keywords refusal comes even though
    // an address was typed.
    QTest::newRow("no stored profile") << false << QStringList{"new.example"} << false << "Empty Keywords" << noKeywords
                                       << "listWidgetSelectKeywords";
}

void DialogDuplicateProfileTest::okIsRefusedWithTheFocusOnTheMissingInput()
{
    QFETCH(bool, withProfiles);
    QFETCH(QStringList, typed);
    QFETCH(bool, untickAll);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, focused);
    if (withProfiles)
        addShops();
    const Opened opened = open();
    QVERIFY(opened.dialog);
    // The window must be active for the focus check after the refusal to mean anything.
    QVERIFY(QTest::qWaitForWindowActive(opened.dialog.get()));
    DialogDriver::typeLines(opened.addresses, typed);
    if (untickAll)
        DialogDriver::click(opened.dialog.get(), "pushButtonUnselectAll");

    clickOk(opened, QMessageBox::Ok);

    DialogDriver::verifyRefusal(title, text);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(opened.dialog->isVisible());
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    // The refusal leaves the typed addresses untouched.
    QCOMPARE(opened.addresses->toPlainText(), typed.join(QLatin1Char('\n')));
}

void DialogDuplicateProfileTest::typedAddressesLoseRepeatsButKeepEmptyLines_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("addresses");

    // Only repeats are dropped, and the first copy keeps its place.
    QTest::newRow("repeat dropped") << QStringList{"a.example", "b.example", "a.example"}
                                    << QStringList{"a.example", "b.example"};
    QTest::newRow("empty line kept") << QStringList{"a.example", "", "b.example"}
                                     << QStringList{"a.example", "", "b.example"};
    // Three typed empty lines give the text "\n\n", which is three empty lines; dropping the
    // repeats leaves one empty address.
    QTest::newRow("line breaks only") << QStringList{"", "", ""} << QStringList{""};
    QTest::newRow("apostrophe and markup kept")
        << QStringList{"o'neil.example", "<b>x</b>.example"} << QStringList{"o'neil.example", "<b>x</b>.example"};
}

void DialogDuplicateProfileTest::typedAddressesLoseRepeatsButKeepEmptyLines()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, addresses);
    addShops();
    const Opened opened = open();
    QVERIFY(opened.dialog);
    DialogDriver::typeLines(opened.addresses, typed);

    // No box is expected, so nothing is queued and the click should accept.
    clickOk(opened);

    QCOMPARE(opened.dialog->result(), int(QDialog::Accepted));
    QCOMPARE(opened.dialog->profilesList(), addresses);
    // The keyword list comes in listed order, since every keyword was ticked when the dialog
    // opened.
    QCOMPARE(opened.dialog->keywordList(), kShopKeywordsListed);
}

void DialogDuplicateProfileTest::duplicatesStoreTheTickedKeywordsWithTheSourceVariants()
{
    addShops();
    const Opened opened = open();
    QVERIFY(opened.dialog);
    // Row 1 in name order is "rank tracker".
    DialogDriver::toggleRows(opened.keywords, {1}); // "rank tracker" left out
    // The dialog keeps the empty line, the blank line and " shop.example " and drops only the
    // second o'neil. The store then adds only o'neil and x.example, skipping the blank lines, the
    // existing blog and the padded shop address.
    DialogDriver::typeLines(opened.addresses, {"o'neil.example", "", "   ", "blog.example", " shop.example ",
                                               "o'neil.example", "x.example"});
    clickOk(opened);
    QCOMPARE(opened.dialog->result(), int(QDialog::Accepted));

    SqlDb* store = m_fixture->store();
    // The source's engine keys travel with the lists, so each new profile gets the source's
    // variants.
    QVERIFY(store->duplicateProfiles(opened.dialog->profilesList(), opened.dialog->keywordList(),
                                     opened.dialog->engineList()));

    QCOMPARE(store->profilesList(), (QStringList{"shop.example", "blog.example", "o'neil.example", "x.example"}));
    // Each new profile gets the two ticked keywords, the source's two keys, and one engine row per
    // key for each keyword.
    for (const QString& url : {QStringLiteral("o'neil.example"), QStringLiteral("x.example")}) {
        // In the order the dialog listed them.
        QCOMPARE(store->keywordsForProfile(url), (QStringList{"O'Brien's shop", "seo"}));
        // The new profile's engine list matches the source's two keys.
        QCOMPARE(store->fullEngineListByProject(url), kShopKeys);
        const QList<QVariantList> rows =
            StoreFixture::rows(m_fixture->dataFile(),
                               QStringLiteral("SELECT engine_name, language FROM engines WHERE pro_url=? AND "
                                              "keyword_id=? ORDER BY id"),
                               {url, QStringLiteral("O'Brien's shop")});
        // Each key is split at its first underscore, so "Bing_United Kingdom_English" gives "Bing"
        // and "United Kingdom_English".
        QCOMPARE(rows, (QList<QVariantList>{{"Google", "USA_English"}, {"Bing", "United Kingdom_English"}}));
    }
    // The existing profiles are untouched.
    QCOMPARE(store->keywordsForProfile(QStringLiteral("blog.example")), QStringList{"diary"});
    // The shop keeps all three keywords in stored order, including "rank tracker", which was only
    // unticked in the dialog.
    QCOMPARE(store->keywordsForProfile(QStringLiteral("shop.example")), kShopKeywords);
}

void DialogDuplicateProfileTest::hundredsOfKeywordsIntoSeveralNewProfiles()
{
    // big.example is the only profile, so it is the source the dialog opens with, and all 300
    // keywords start ticked.
    m_fixture->addProfile(QStringLiteral("big.example"), kShopKeys);
    QStringList keywords;
    for (int i = 0; i < 300; ++i) {
        keywords.append(QStringLiteral("keyword %1").arg(i));
        m_fixture->addKeyword(QStringLiteral("big.example"), keywords.constLast());
    }
    QStringList addresses;
    for (int i = 0; i < 5; ++i)
        addresses.append(QStringLiteral("copy%1.example").arg(i));
    const Opened opened = open();
    QVERIFY(opened.dialog);
    // The five addresses are pasted instead of typed, which keeps the test fast.
    DialogDriver::pasteText(opened.addresses, addresses.join(QLatin1Char('\n')));

    QElapsedTimer timer;
    timer.start();
    // The time covers the OK click and the store call, and it is printed only.
    clickOk(opened);
    QVERIFY(m_fixture->store()->duplicateProfiles(opened.dialog->profilesList(), opened.dialog->keywordList(),
                                                  opened.dialog->engineList()));
    qInfo("duplicating 300 keywords into 5 profiles took %lld ms", timer.elapsed());

    // In the order the dialog listed them: by name, as the tree does.
    keywords.sort();
    for (const QString& url : addresses)
        QCOMPARE(m_fixture->store()->keywordsForProfile(url), keywords);
}

void DialogDuplicateProfileTest::cancelRejects()
{
    addShops();
    const Opened opened = open();
    QVERIFY(opened.dialog);
    // The typed address must not reach profilesList after Cancel.
    DialogDriver::typeLines(opened.addresses, {"new.example"});

    DialogDriver::click(opened.dialog.get(), "pushButtonCancel");

    QVERIFY(!opened.dialog->isVisible());
    QCOMPARE(opened.dialog->result(), int(QDialog::Rejected));
    QVERIFY(opened.dialog->profilesList().isEmpty());
    QVERIFY(opened.dialog->keywordList().isEmpty());
}

QTEST_MAIN(DialogDuplicateProfileTest)
#include "tst_dialogduplicateprofile.moc"
