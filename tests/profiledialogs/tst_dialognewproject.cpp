// The new-profile dialog driven through its controls: the values it hands to
// its caller, every refusal of OK with its message (the dialog stays open
// with the input kept), the keyword box's context menu, and the keywords
// read from the site's meta tag.

#include "core/model/KeywordProject.h"
#include "core/store/SqlDb.h"
#include "dialogs/profiles/DialogNewProject.h"
#include "dialogs/profiles/GetMetaKeywordsDialog.h"
#include "gui/ModalSeam.h"
#include "gui/ScreenFitFilter.h"
#include "tests/profiledialogs/ChooserDriver.h"
#include "tests/profiledialogs/PopupMenus.h"
#include "tests/profiledialogs/StrictSeam.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/FixtureHttpServer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

// The page served for meta-keyword detection. Its content has a padded entry and a blank one, and
// detection lists three words from it: seo, rank tracker and tools, as the tests below expect.
const QByteArray kKeywordsPage = "<html><head><title>Shop</title>\n"
                                 "<meta name=\"keywords\" content=\"seo, rank tracker , ,tools\">\n"
                                 "</head><body>x</body></html>";

} // namespace

// init() gives each test a fresh store and a strict modal seam. cleanup() fails the test if any
// box had no queued answer or an answer was left over.
class DialogNewProjectTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void acceptedDialogHandsOverItsValues();
    void addressIsTrimmedWithOneSlashDropped_data();
    void addressIsTrimmedWithOneSlashDropped();
    void refusalKeepsTheDialogOpenWithItsInput_data();
    void refusalKeepsTheDialogOpenWithItsInput();
    void keywordBoxOfBlanksPassesWithoutKeywords();
    void addressDifferingInCaseFromAProfilePasses();
    void clearAllKeywordEmptiesTheBox();

    void autoDetectAsksForAnAddressFirst();
    void autoDetectAppendsTheTickedWords();
    void keywordBoxUnchangedWhenDetectionFailsOrIsCancelled_data();
    void keywordBoxUnchangedWhenDetectionFailsOrIsCancelled();
    void opensInsideAScreenSmallerThanItsForm();
    void aGrowingDialogIsFittedAgain();

private:
    // What open() returns: the shown dialog and its address and keyword boxes. It is all empty
    // when the window never got exposed, which each test catches with QVERIFY(opened.dialog).
    struct Opened
    {
        std::unique_ptr<DialogNewProject> dialog;
        QLineEdit* url = nullptr;
        QTextEdit* keywords = nullptr;
    };
    Opened open();
    static void typeKeywordLines(QTextEdit* box, const QStringList& lines);
    static void clickOk(DialogNewProject& dialog);
    GetMetaKeywordsDialog* startDetection(DialogNewProject& dialog);

    std::unique_ptr<StoreFixture> m_fixture;
    SqlDb* m_store = nullptr;
};

void DialogNewProjectTest::init()
{
    // Profiles appended through m_store are the ones the dialog's duplicate-address check sees.
    m_fixture = std::make_unique<StoreFixture>();
    m_store = m_fixture->openStore(m_fixture->defaultDataFile());
    StrictSeam::begin();
}

void DialogNewProjectTest::cleanup()
{
    // The seam is read and reset before the fixture goes. QVERIFY2 comes last because it returns
    // on failure, so the store is torn down whatever the seam reports.
    const QString seamProblems = StrictSeam::end();
    m_store = nullptr;
    m_fixture.reset();
    QVERIFY2(seamProblems.isEmpty(), qPrintable(seamProblems));
}

DialogNewProjectTest::Opened DialogNewProjectTest::open()
{
    Opened opened;
    opened.dialog = std::make_unique<DialogNewProject>(m_store);
    opened.dialog->show();
    // A window that never got exposed yields an empty Opened rather than a half-filled one.
    if (!QTest::qWaitForWindowExposed(opened.dialog.get()))
        return {};
    opened.url = opened.dialog->findChild<QLineEdit*>(QStringLiteral("lineEditSiteUrl"));
    opened.keywords = opened.dialog->findChild<QTextEdit*>(QStringLiteral("textEditKeywords"));
    return opened;
}

void DialogNewProjectTest::typeKeywordLines(QTextEdit* box, const QStringList& lines)
{
    // Focus comes first so the key clicks land in the box. Return goes only between lines, so
    // toPlainText() equals the lines joined by newlines, as the refusal test checks.
    box->setFocus();
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, lines.at(i));
    }
}

void DialogNewProjectTest::clickOk(DialogNewProject& dialog)
{
    // A real mouse click on OK, so the dialog's own slot runs its checks and any box goes through
    // the seam.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("pushButtonOk")), Qt::LeftButton);
}

void DialogNewProjectTest::acceptedDialogHandsOverItsValues()
{
    const Opened opened = open();
    QVERIFY(opened.dialog);
    // Blanks around the address, a trailing slash and a quote inside check trimming and that the
    // quote survives into projectUrl().
    QTest::keyClicks(opened.url, QStringLiteral(" http://www.example.com/o'neil/ "));
    typeKeywordLines(opened.keywords, {"seo", " rank tracker", "seo", "O'Brien's shop", "tools"});
    // Yahoo is ticked before Google, yet the list comes back with Google first, not in click
    // order.
    const ChooserDriver chooser(opened.dialog.get(), "treeWidgetSearchEngine", "treeWidget");
    chooser.toggle(QStringLiteral("Yahoo_USA_English"));
    chooser.toggle(QStringLiteral("Google_United Kingdom_English"));
    auto* updateNow = opened.dialog->findChild<QCheckBox*>(QStringLiteral("checkBoxUpdateImmediately"));
    QVERIFY(updateNow->isChecked());
    QVERIFY(opened.dialog->isUpdateNow());
    // The immediate-update box starts ticked; one click unticks it, and isUpdateNow() reflects
    // that after OK.
    QTest::mouseClick(updateNow, Qt::LeftButton);

    clickOk(*opened.dialog);
    QCOMPARE(opened.dialog->result(), int(QDialog::Accepted));
    // A valid accept shows no box at all.
    QVERIFY(ModalSeam::calls().isEmpty());
    QCOMPARE(opened.dialog->projectUrl(), QStringLiteral("http://www.example.com/o'neil"));
    // Lines are not trimmed; a repeated line counts once, at its first place.
    QCOMPARE(opened.dialog->projectKeywords(), (QStringList{"seo", " rank tracker", "O'Brien's shop", "tools"}));
    QCOMPARE(opened.dialog->projectSearchEngine(), (QStringList{"Google_United Kingdom_English", "Yahoo_USA_English"}));
    QVERIFY(!opened.dialog->isUpdateNow());
}

void DialogNewProjectTest::addressIsTrimmedWithOneSlashDropped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("address");
    QTest::newRow("plain") << "www.example.com"
                           << "www.example.com";
    QTest::newRow("blanks around") << "  www.example.com\t"
                                   << "www.example.com";
    QTest::newRow("one slash") << "http://www.example.com/"
                               << "http://www.example.com";
    QTest::newRow("two slashes keep one") << "www.example.com//"
                                          << "www.example.com/";
    QTest::newRow("slash before blanks") << "www.example.com/  "
                                         << "www.example.com";
    QTest::newRow("path kept") << "www.example.com/shop/"
                               << "www.example.com/shop";
}

// projectUrl() is read without pressing OK, so the cleaning does not depend on the OK checks.
void DialogNewProjectTest::addressIsTrimmedWithOneSlashDropped()
{
    QFETCH(QString, typed);
    QFETCH(QString, address);
    const Opened opened = open();
    QVERIFY(opened.dialog);
    QTest::keyClicks(opened.url, typed);
    QCOMPARE(opened.dialog->projectUrl(), address);
}

// Each row holds a profile to store first (empty for none), the typed address, the keyword lines,
// and whether to tick an engine. It also holds the expected box title and text, and the object
// name of the widget that must hold focus afterwards (empty when focus is not checked).
void DialogNewProjectTest::refusalKeepsTheDialogOpenWithItsInput_data()
{
    QTest::addColumn<QString>("storedProfile");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("keywords");
    QTest::addColumn<bool>("tickEngine");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("focus");

    const QStringList keywords{"seo"};
    const QString urlEmpty = QStringLiteral("Site url is empty");
    const QString urlEmptyText = QStringLiteral("Please enter your <b>site URL</b> first!");
    QTest::newRow("empty address") << QString() << QString() << keywords << true << urlEmpty << urlEmptyText
                                   << "lineEditSiteUrl";
    // A blank-only address counts as empty, because it is trimmed before the check.
    QTest::newRow("blank address") << QString() << "   " << keywords << true << urlEmpty << urlEmptyText
                                   << "lineEditSiteUrl";
    // The checks run in order: the first failing one answers.
    QTest::newRow("nothing at all") << QString() << QString() << QStringList() << false << urlEmpty << urlEmptyText
                                    << "lineEditSiteUrl";
    // With an address but no keywords, the keyword check answers next and focus moves to the
    // keyword box.
    QTest::newRow("empty keyword box") << QString() << "www.example.com" << QStringList() << true << "Keyword is empty"
                                       << "Please enter your <b>keywords</b> first!"
                                       << "textEditKeywords";
    // The stored address has no slash, but the typed one with a trailing slash still matches it
    // because the slash is dropped first. The message quotes the address as typed.
    QTest::newRow("address of a profile") << "www.example.com"
                                          << "www.example.com/" << keywords << true << "Site URL is exist"
                                          << "Please reset your site URL, <b>www.example.com/</b> is already exist!"
                                          << "lineEditSiteUrl";
    // A quote inside the address must still let the duplicate check find the stored profile.
    QTest::newRow("address with a quote of a profile")
        << "http://o'neil.example"
        << "http://o'neil.example" << keywords << true << "Site URL is exist"
        << "Please reset your site URL, <b>http://o'neil.example</b> is already exist!"
        << "lineEditSiteUrl";
    QTest::newRow("no engine ticked") << QString() << "www.example.com" << keywords << false
                                      << "Search engine is not selected"
                                      << "Please select the <b>search engine</b> first!" << QString();
    // Addresses that pass the earlier checks can still be refused as invalid: a blank inside the
    // host, or a port of 99999, above the 65535 maximum.
    QTest::newRow("blank in host") << QString() << "http://exa mple.com" << keywords << true << "URL is Valid"
                                   << "Please enter a valid URL of the website!"
                                   << "lineEditSiteUrl";
    QTest::newRow("port out of range") << QString() << "http://www.example.com:99999" << keywords << true
                                       << "URL is Valid"
                                       << "Please enter a valid URL of the website!"
                                       << "lineEditSiteUrl";
}

void DialogNewProjectTest::refusalKeepsTheDialogOpenWithItsInput()
{
    QFETCH(QString, storedProfile);
    QFETCH(QString, typed);
    QFETCH(QStringList, keywords);
    QFETCH(bool, tickEngine);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, focus);
    // Stored through the store before the dialog opens, so the dialog's duplicate check can see
    // it.
    if (!storedProfile.isEmpty()) {
        KeywordProject profile;
        profile.setUrl(storedProfile);
        QVERIFY(m_store->appendKeyProject(&profile));
    }
    const Opened opened = open();
    QVERIFY(opened.dialog);
    QTest::keyClicks(opened.url, typed);
    typeKeywordLines(opened.keywords, keywords);
    const ChooserDriver chooser(opened.dialog.get(), "treeWidgetSearchEngine", "treeWidget");
    if (tickEngine)
        chooser.toggle(QStringLiteral("Bing_USA_English"));
    // Ticked variants hidden by the filter still count.
    chooser.typeFilter(QStringLiteral("no such variant"));
    // Focus is moved to the address box, so the focus check shows where the dialog puts focus, not
    // where typing left it.
    opened.url->setFocus();

    // One answer for the single information box; the strict seam fails the test if it goes unused
    // or a second box appears.
    ModalSeam::queueAnswer(QMessageBox::Ok);
    clickOk(*opened.dialog);

    QCOMPARE(ModalSeam::calls().size(), 1);
    const ModalSeam::Call call = ModalSeam::lastCall();
    QCOMPARE(call.kind, ModalSeam::Kind::Information);
    QCOMPARE(call.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(call.title, title);
    QCOMPARE(call.text, text);
    QVERIFY(opened.dialog->isVisible());
    // A refusal leaves the dialog visible and not accepted, with the address, keywords and ticks
    // kept exactly as entered.
    QVERIFY(opened.dialog->result() != QDialog::Accepted);
    QCOMPARE(opened.url->text(), typed);
    QCOMPARE(opened.keywords->toPlainText(), keywords.join(QLatin1Char('\n')));
    QCOMPARE(chooser.tickedInTree().size(), tickEngine ? 1 : 0);
    if (!focus.isEmpty())
        QCOMPARE(opened.dialog->focusWidget()->objectName(), focus);
    // For a duplicate, the whole typed address is also selected, ready to be retyped.
    if (title == QLatin1String("Site URL is exist"))
        QCOMPARE(opened.url->selectedText(), typed);
}

// Lines holding only blanks do not count as an empty box for the OK check, yet they yield no
// keywords.
void DialogNewProjectTest::keywordBoxOfBlanksPassesWithoutKeywords()
{
    const Opened opened = open();
    QVERIFY(opened.dialog);
    QTest::keyClicks(opened.url, QStringLiteral("www.example.com"));
    typeKeywordLines(opened.keywords, {"  ", "", " "});
    ChooserDriver(opened.dialog.get(), "treeWidgetSearchEngine", "treeWidget")
        .toggle(QStringLiteral("AOL_USA_English"));
    clickOk(*opened.dialog);
    QCOMPARE(opened.dialog->result(), int(QDialog::Accepted));
    QVERIFY(opened.dialog->projectKeywords().isEmpty());
}

// The duplicate check is case-sensitive: an address that differs from a stored profile only in
// letter case is accepted.
void DialogNewProjectTest::addressDifferingInCaseFromAProfilePasses()
{
    KeywordProject profile;
    profile.setUrl(QStringLiteral("www.example.com"));
    QVERIFY(m_store->appendKeyProject(&profile));
    const Opened opened = open();
    QVERIFY(opened.dialog);
    QTest::keyClicks(opened.url, QStringLiteral("www.Example.com"));
    typeKeywordLines(opened.keywords, {"seo"});
    ChooserDriver(opened.dialog.get(), "treeWidgetSearchEngine", "treeWidget")
        .toggle(QStringLiteral("AOL_USA_English"));
    clickOk(*opened.dialog);
    QCOMPARE(opened.dialog->result(), int(QDialog::Accepted));
}

// A right-click on the viewport opens the keyword box's menu, whose only entry must read "Clear
// All Keyword".
void DialogNewProjectTest::clearAllKeywordEmptiesTheBox()
{
    const Opened opened = open();
    QVERIFY(opened.dialog);
    typeKeywordLines(opened.keywords, {"seo", "tools"});
    PopupMenus::chooseOnlyEntry(opened.dialog.get(), opened.keywords->viewport(), QStringLiteral("Clear All Keyword"));
    // The checks inside chooseOnlyEntry return only from that helper, so a failure there must be
    // caught here before the box is checked.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(opened.keywords->toPlainText().isEmpty());
}

// Clicks the auto-detect button and returns the detection dialog found among the dialog's
// children. It returns null when none opened or when it never got exposed.
GetMetaKeywordsDialog* DialogNewProjectTest::startDetection(DialogNewProject& dialog)
{
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("pushButtonGetMetaKeyword")), Qt::LeftButton);
    auto* detector = dialog.findChild<GetMetaKeywordsDialog*>();
    if (detector && !QTest::qWaitForWindowExposed(detector))
        return nullptr;
    return detector;
}

void DialogNewProjectTest::autoDetectAsksForAnAddressFirst()
{
    const Opened opened = open();
    QVERIFY(opened.dialog);
    // With an empty address, detection opens no dialog and shows one box instead, answered by this
    // queued Ok.
    ModalSeam::queueAnswer(QMessageBox::Ok);
    QVERIFY(!startDetection(*opened.dialog));
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Empty URL"));
    QCOMPARE(ModalSeam::lastCall().text, QStringLiteral("Please enter your website URL first!"));
}

void DialogNewProjectTest::autoDetectAppendsTheTickedWords()
{
    // A local server serves kKeywordsPage at /shop, so detection fetches a real page over HTTP.
    FixtureHttpServer site;
    QVERIFY(site.start());
    site.addRoute(FixtureRoute::at(QString(), QStringLiteral("/shop")),
                  FixtureResponse::bytes(kKeywordsPage, "text/html"));
    const Opened opened = open();
    QVERIFY(opened.dialog);
    // The address has a leading blank and no scheme, and the detector's title shows it exactly as
    // typed.
    const QString typed = QStringLiteral(" 127.0.0.1:%1/shop").arg(site.port());
    QTest::keyClicks(opened.url, typed);
    typeKeywordLines(opened.keywords, {"existing"});

    GetMetaKeywordsDialog* detector = startDetection(*opened.dialog);
    QVERIFY(detector);
    QCOMPARE(detector->windowTitle(), QStringLiteral("Auto Detect Keywords For: %1").arg(typed));
    // Polls until the fetch has finished before the list is read.
    QTRY_VERIFY(!detector->isFetching());
    QCOMPARE(site.lastRequest().path, QStringLiteral("/shop"));

    auto* list = detector->findChild<QListWidget*>(QStringLiteral("keywordListWidget"));
    // There are three words: the blank entry of the meta tag is dropped.
    QCOMPARE(list->count(), 3);
    list->setFocus();
    // Space on the second row unticks "rank tracker", so only seo and tools are appended after the
    // existing line.
    list->setCurrentRow(1);
    QTest::keyClick(list->viewport(), Qt::Key_Space);
    QCOMPARE(list->item(1)->checkState(), Qt::Unchecked);
    QTest::mouseClick(detector->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);

    QCOMPARE(opened.keywords->toPlainText(), QStringLiteral("existing\nseo\ntools"));
    // After OK the detector is removed from the dialog's children, which is found by polling.
    QTRY_VERIFY(!opened.dialog->findChild<GetMetaKeywordsDialog*>());

    // After "Clear All Keyword" the words start on the first line.
    opened.keywords->clear();
    // A second run on the emptied box: the three ticked words fill it with no leading blank line.
    detector = startDetection(*opened.dialog);
    QVERIFY(detector);
    QTRY_VERIFY(!detector->isFetching());
    QTest::mouseClick(detector->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    QCOMPARE(opened.keywords->toPlainText(), QStringLiteral("seo\nrank tracker\ntools"));
}

// Each row holds the path fetched and whether Cancel is pressed while the server is still silent.
// It also holds the title of the box expected, empty when no box should appear.
void DialogNewProjectTest::keywordBoxUnchangedWhenDetectionFailsOrIsCancelled_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("cancelWhileFetching");
    QTest::addColumn<QString>("message");
    QTest::newRow("page not found") << "/missing" << false << "Get keywords error";
    QTest::newRow("no tag") << "/plain" << false << "Empty meta keywords";
    QTest::newRow("words listed, then Cancel") << "/shop" << false << QString();
    QTest::newRow("Cancel while the server is silent") << "/silent" << true << QString();
}

void DialogNewProjectTest::keywordBoxUnchangedWhenDetectionFailsOrIsCancelled()
{
    QFETCH(QString, path);
    QFETCH(bool, cancelWhileFetching);
    QFETCH(QString, message);
    FixtureHttpServer site;
    QVERIFY(site.start());
    // Every row registers the same routes and the typed address picks one; /missing has no route.
    site.addRoute(FixtureRoute::at(QString(), QStringLiteral("/shop")), FixtureResponse::bytes(kKeywordsPage));
    site.addRoute(FixtureRoute::at(QString(), QStringLiteral("/plain")), FixtureResponse::bytes("<html>hi</html>"));
    site.addRoute(FixtureRoute::at(QString(), QStringLiteral("/silent")), FixtureResponse::stall());
    const Opened opened = open();
    QVERIFY(opened.dialog);
    QTest::keyClicks(opened.url, site.url(path).toString());
    typeKeywordLines(opened.keywords, {"mine"});
    // Only the two failures show a box, and its one answer is queued before the detector starts.
    if (!message.isEmpty())
        ModalSeam::queueAnswer(QMessageBox::Ok);

    GetMetaKeywordsDialog* detector = startDetection(*opened.dialog);
    QVERIFY(detector);
    // For the stalled route, this waits until the request has reached the server, so Cancel
    // interrupts a fetch still in progress.
    if (cancelWhileFetching)
        QVERIFY(site.waitForRequests(1));
    else
        QTRY_VERIFY(!detector->isFetching());
    QTest::mouseClick(detector->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);

    QTRY_VERIFY(!opened.dialog->findChild<GetMetaKeywordsDialog*>());
    QCOMPARE(opened.keywords->toPlainText(), QStringLiteral("mine"));
    // In every case the keyword box keeps "mine", and exactly one box appears for each failure.
    QCOMPARE(ModalSeam::calls().size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(ModalSeam::lastCall().title, message);
}

// On a screen smaller than the form (and than a minimum size the form asks
// for), the program's screen fit opens the dialog inside the screen with OK,
// Cancel and the immediate update still inside it and OK still working.
void DialogNewProjectTest::opensInsideAScreenSmallerThanItsForm()
{
    // The filter is installed application-wide and removed when fit is destroyed at the end of the
    // test.
    ScreenFitFilter fit;
    qApp->installEventFilter(&fit);
    DialogNewProject dialog(m_store);
    const QRect available = dialog.screen()->availableGeometry();
    // Both the minimum size and the size exceed the screen, and the window starts 150 pixels in,
    // so only the fit can bring it inside.
    dialog.setMinimumSize(available.size() + QSize(200, 200));
    dialog.resize(available.size() + QSize(300, 300));
    dialog.move(available.topLeft() + QPoint(150, 150));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY2(available.contains(dialog.frameGeometry()),
             qPrintable(QStringLiteral("%1x%2 at %3,%4").arg(dialog.width()).arg(dialog.height()).arg(dialog.x())
                            .arg(dialog.y())));
    // Each control must be visible and lie wholly within the dialog's client rect, once mapped to
    // dialog coordinates.
    for (const char* name : {"pushButtonOk", "pushButtonCancel", "checkBoxUpdateImmediately"}) {
        const QWidget* control = dialog.findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY2(control && control->isVisible(), name);
        QVERIFY2(dialog.rect().contains(QRect(control->mapTo(&dialog, QPoint(0, 0)), control->size())), name);
    }
    QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("lineEditSiteUrl")), QStringLiteral("small.example"));
    typeKeywordLines(dialog.findChild<QTextEdit*>(QStringLiteral("textEditKeywords")), {QStringLiteral("shoes")});
    const ChooserDriver chooser(&dialog, "treeWidgetSearchEngine", "treeWidget");
    chooser.toggle(QStringLiteral("Google_USA_English"));
    // After fitting, OK still works: a valid profile is accepted.
    clickOk(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// A shown dialog that the program makes larger than the screen (a form
// that grows) is fitted again, OK still inside.
void DialogNewProjectTest::aGrowingDialogIsFittedAgain()
{
    ScreenFitFilter fit;
    qApp->installEventFilter(&fit);
    DialogNewProject dialog(m_store);
    const QRect available = dialog.screen()->availableGeometry();
    // The dialog first shows at its minimum size hint in the corner. It is then moved and enlarged
    // past the screen while shown, which tests a fit on a later resize.
    dialog.resize(dialog.minimumSizeHint());
    dialog.move(available.topLeft());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.move(available.center());
    dialog.resize(available.size() + QSize(100, 100));
    QVERIFY2(
        available.contains(dialog.frameGeometry()),
        qPrintable(
            QStringLiteral("%1x%2 at %3,%4").arg(dialog.width()).arg(dialog.height()).arg(dialog.x()).arg(dialog.y())));
    const QWidget* ok = dialog.findChild<QWidget*>(QStringLiteral("pushButtonOk"));
    // QTRY polls because the refit may only land after the resize events are processed.
    QTRY_VERIFY(dialog.rect().contains(QRect(ok->mapTo(&dialog, QPoint(0, 0)), ok->size())));
}

QTEST_MAIN(DialogNewProjectTest)
#include "tst_dialognewproject.moc"
