// The add-keywords wizard driven through its pages as a user would: keyword
// text files of every kind found in the wild, the typed box, another
// profile's keywords, the refusals of each page, files that cannot be read,
// and what the wizard hands its caller (keywordsList() and friends).

#include "core/model/KeywordTextFile.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "dialogs/keywords/WizardAddKeywords.h"
#include "gui/ModalSeam.h"
#include "tests/profiledialogs/StrictSeam.h"
#include "tests/store/StoreFixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

// The current profile's address includes a scheme and its colon.
const QString kSite = QStringLiteral("http://www.site.com");
const QString kOther = QStringLiteral("other.com");
const QString kThird = QStringLiteral("third.org");
// All three seeded profiles use this single engine key.
const QStringList kEngines{QStringLiteral("Google_USA_English")};

// Encodes to UTF-16 little-endian and puts the byte-order mark FF FE in front. For example, "é"
// becomes FF FE E9 00.
QByteArray utf16LittleEndianWithMark(const QString& text)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE);
    return QByteArray("\xFF\xFE") + QByteArray(encoder.encode(text));
}

} // namespace

// Every test drives a fresh wizard over a store seeded with three profiles, and the seam stands in
// for the file and message dialogs.
class WizardAddKeywordsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fileEntries_data();
    void fileEntries();
    void typedEntries_data();
    void typedEntries();
    void whiteSpaceOnlyBoxPassesButCannotFinish();
    void emptySourcePageIsRefused_data();
    void emptySourcePageIsRefused();
    void fileThatCannotBeReadIsToldAndLeavesTheBox_data();
    void fileThatCannotBeReadIsToldAndLeavesTheBox();
    void cancelledFileDialogChangesNothing();

    void profilePageOffersOtherProfilesKeywordsTheProfileLacks();
    void uncheckedProfileKeywordsStayOut();
    void onlyProfileInStoreLeavesNothingToPick();

    void backToStartShowsOnlyTheNewSourcesEntries();
    void updateFlagFollowsTheFinishPage();
    void cancelRejects();

    void tenThousandKeywordsAreHandedOverQuickly_data();
    void tenThousandKeywordsAreHandedOverQuickly();
    void pagesAsAUserSeesThem();

private:
    // The profile only sets the window title. The wizard itself is only given the session.
    std::unique_ptr<WizardAddKeywords> open(const QString& profile = kSite);
    // Returns an empty string when the file cannot be opened, or when fewer bytes are written than
    // were given.
    QString writeFile(const QString& name, const QByteArray& bytes);
    static void choose(WizardAddKeywords& wizard, const char* radioName);
    static void next(WizardAddKeywords& wizard);
    // Reads the result right after the click. A finish that is refused and stays on its page is
    // therefore reported as false.
    static bool finish(WizardAddKeywords& wizard);
    // Every source page names its keyword box "textEditKeywords", so the page id picks which one
    // is meant.
    static QTextEdit* box(WizardAddKeywords& wizard, int pageId);
    // Answers the open-file dialog with path and clicks "Import".
    static void importFile(WizardAddKeywords& wizard, const QString& path);
    // Used by itself when the test queues the seam's answers on its own, such as a cancel, or a
    // path followed by a message box answer.
    static void clickImport(WizardAddKeywords& wizard);
    static QStringList listTexts(const QListWidget* list);
    static QListWidget* finalList(WizardAddKeywords& wizard);

    // The fixture owns the data file and the home folder that the store and the temporary files
    // live in.
    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_files;
    // Filled by init from the fixture, and set back to null in cleanup before the fixture goes.
    SqlDb* m_store = nullptr;
    // Replaced by each open(), so it reflects the store as it stands at that call.
    std::unique_ptr<ProfileSession> m_session;
};

// kSite starts with "existing kw", "b" and "Zeta", and kOther shares "b" with it. The file and
// profile rows rely on this.
void WizardAddKeywordsTest::init()
{
    m_fixture = std::make_unique<StoreFixture>();
    m_store = m_fixture->openStore(m_fixture->defaultDataFile());
    // The files live under the fixture's home path, inside a folder the temporary directory
    // removes when it is reset.
    m_files = std::make_unique<QTemporaryDir>(m_fixture->homePath() + QStringLiteral("/files-XXXXXX"));
    m_store->duplicateProfiles({kSite}, {QStringLiteral("existing kw"), QStringLiteral("b"), QStringLiteral("Zeta")},
                               kEngines);
    m_store->duplicateProfiles({kOther},
                               {QStringLiteral("zulu"), QStringLiteral("Alpha"), QStringLiteral("b"),
                                QStringLiteral("apple"), QStringLiteral("o'brien's shop")},
                               kEngines);
    m_store->duplicateProfiles({kThird}, {QStringLiteral("third kw")}, kEngines);
    // The seam's strict checks begin only after the store has been seeded.
    StrictSeam::begin();
}

void WizardAddKeywordsTest::cleanup()
{
    // The report is taken before teardown and checked last, since QVERIFY2 returns at once and
    // would skip the resets.
    const QString seamProblems = StrictSeam::end();
    // The session, which was built on m_store, is released before the fixture that opened that
    // store.
    m_session.reset();
    m_store = nullptr;
    m_files.reset();
    m_fixture.reset();
    QVERIFY2(seamProblems.isEmpty(), qPrintable(seamProblems));
}

// A new session is loaded on each call. Store edits a test makes before open(), such as the added
// keywords or the deleted projects, are therefore seen by the wizard.
std::unique_ptr<WizardAddKeywords> WizardAddKeywordsTest::open(const QString& profile)
{
    // The wizard compares with the keywords the session has loaded.
    m_session = std::make_unique<ProfileSession>(m_store);
    m_session->loadProfiles();
    auto wizard = std::make_unique<WizardAddKeywords>(m_session.get());
    // Going by the profile-page tests, the current profile is told to the wizard only through this
    // title.
    wizard->setWindowTitle(QStringLiteral("Add New Keywords For Profile: %1").arg(profile));
    wizard->show();
    if (!QTest::qWaitForWindowExposed(wizard.get()))
        return nullptr;
    return wizard;
}

QString WizardAddKeywordsTest::writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = m_files->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

void WizardAddKeywordsTest::choose(WizardAddKeywords& wizard, const char* radioName)
{
    // On the button's circle: the row is wider than its text, and a click
    // beside the text does not reach the button.
    auto* radio = wizard.page(WizardAddKeywords::IntroPageId)->findChild<QRadioButton*>(radioName);
    // The click lands 8 pixels from the left edge, at half the button's height.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
    next(wizard);
}

void WizardAddKeywordsTest::next(WizardAddKeywords& wizard)
{
    QTest::mouseClick(wizard.button(QWizard::NextButton), Qt::LeftButton);
}

bool WizardAddKeywordsTest::finish(WizardAddKeywords& wizard)
{
    QTest::mouseClick(wizard.button(QWizard::FinishButton), Qt::LeftButton);
    return wizard.result() == QDialog::Accepted;
}

QTextEdit* WizardAddKeywordsTest::box(WizardAddKeywords& wizard, int pageId)
{
    return wizard.page(pageId)->findChild<QTextEdit*>(QStringLiteral("textEditKeywords"));
}

void WizardAddKeywordsTest::importFile(WizardAddKeywords& wizard, const QString& path)
{
    // The answer must be queued before the click, because the open-file dialog is asked for during
    // the click itself.
    ModalSeam::queueAnswer(path);
    clickImport(wizard);
}

void WizardAddKeywordsTest::clickImport(WizardAddKeywords& wizard)
{
    QTest::mouseClick(wizard.page(WizardAddKeywords::FilePageId)->findChild<QPushButton*>("pushButtonImport"),
                      Qt::LeftButton);
}

QStringList WizardAddKeywordsTest::listTexts(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

QListWidget* WizardAddKeywordsTest::finalList(WizardAddKeywords& wizard)
{
    return wizard.page(WizardAddKeywords::FinishedPageId)->findChild<QListWidget*>("listWidgetFinalKeywords");
}

// entries is both the final page's list and keywordsList(), keywords is
// keywordsListForExtraInfo(), and extras is extraInfoOf applied to each entry.
void WizardAddKeywordsTest::fileEntries_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("extraInfo");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("keywords");
    QTest::addColumn<QStringList>("extras");

    const QStringList three{"seo", "rank tracker", "tools"};
    QTest::newRow("LF") << QByteArray("seo\nrank tracker\ntools\n") << false << three << three
                        << QStringList{"", "", ""};
    QTest::newRow("CRLF") << QByteArray("seo\r\nrank tracker\r\ntools\r\n") << false << three << three
                          << QStringList{"", "", ""};
    // Bare CR separators are used, and the last line has no line break at all.
    QTest::newRow("CR alone") << QByteArray("seo\rrank tracker\rtools") << false << three << three
                              << QStringList{"", "", ""};
    // The UTF-8 mark bytes EF BB BF must not end up inside the first keyword.
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBFseo\r\nrank tracker\r\ntools") << false << three << three
                                << QStringList{"", "", ""};
    // The trailing CRLF gives no empty third entry.
    QTest::newRow("UTF-16 mark") << utf16LittleEndianWithMark(QStringLiteral("café\r\nmünchen hotel\r\n")) << false
                                 << QStringList{"café", "münchen hotel"} << QStringList{"café", "münchen hotel"}
                                 << QStringList{"", ""};
    // Blank and whitespace-only lines are dropped, and each kept line is trimmed: "  seo  " gives
    // "seo" and "\ttools " gives "tools".
    QTest::newRow("blank lines and blanks around")
        << QByteArray("\n  seo  \n\n\t \r\n\ttools \n\n\n") << false << QStringList{"seo", "tools"}
        << QStringList{"seo", "tools"} << QStringList{"", ""};
    // Bytes E9 and FC that are not valid UTF-8 are read as Latin-1, as é and ü.
    QTest::newRow("Latin-1") << QByteArray("caf\xE9 paris\r\nm\xFCnchen hotel\r\n") << false
                             << QStringList{"café paris", "münchen hotel"} << QStringList{"café paris", "münchen hotel"}
                             << QStringList{"", ""};
    // The same words as valid two-byte UTF-8 sequences come out identical to the Latin-1 row.
    QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9 paris\nm\xC3\xBCnchen hotel\n") << false
                           << QStringList{"café paris", "münchen hotel"} << QStringList{"café paris", "münchen hotel"}
                           << QStringList{"", ""};
    QTest::newRow("apostrophes") << QByteArray("o'brien's shop\nmen's shoes\n'quoted'\n") << false
                                 << QStringList{"o'brien's shop", "men's shoes", "'quoted'"}
                                 << QStringList{"o'brien's shop", "men's shoes", "'quoted'"} << QStringList{"", "", ""};
    // Lines are taken as plain text, and entity and tag text passes through unchanged.
    QTest::newRow("lines that look like markup")
        << QByteArray("<b>seo</b>\n<p>tools\n&amp;\n") << false << QStringList{"<b>seo</b>", "<p>tools", "&amp;"}
        << QStringList{"<b>seo</b>", "<p>tools", "&amp;"} << QStringList{"", "", ""};
    // Exact repeats are dropped after trimming, so "  seo" repeats "seo". Letter case makes "SEO"
    // a different keyword.
    QTest::newRow("repeats, letter case differs")
        << QByteArray("seo\nSEO\nseo\n  seo\n") << false << QStringList{"seo", "SEO"} << QStringList{"seo", "SEO"}
        << QStringList{"", ""};
    // "existing kw" and "b" are already in kSite and drop out, but "Existing kw" differs in case
    // and stays.
    QTest::newRow("keywords the profile has")
        << QByteArray("existing kw\nnew kw\nb\nExisting kw\n") << false << QStringList{"new kw", "Existing kw"}
        << QStringList{"new kw", "Existing kw"} << QStringList{"", ""};
    // Without the check box the entry stays whole, yet keywordsListForExtraInfo and extraInfoOf
    // still split it at the first comma.
    QTest::newRow("comma without extra info") << QByteArray("seo, tools\n") << false << QStringList{"seo, tools"}
                                              << QStringList{"seo"} << QStringList{"tools"};
    // Fields are trimmed and only the field after the first comma is the extra: "a , b ,c" gives
    // keyword "a" and extra "b".
    QTest::newRow("keyword,extra info") << QByteArray("seo tools, best tool\r\na , b ,c\r\nplain\r\n") << true
                                        << QStringList{"seo tools, best tool", "a , b ,c", "plain"}
                                        << QStringList{"seo tools", "a", "plain"} << QStringList{"best tool", "b", ""};
    // A stored keyword is kept when it brings extra info, while the bare repeat on the next line
    // is dropped.
    QTest::newRow("extra info for a keyword the profile has")
        << QByteArray("existing kw, a note\nexisting kw\n") << true << QStringList{"existing kw, a note"}
        << QStringList{"existing kw"} << QStringList{"a note"};
    // Repeats are judged on the whole line, so one keyword with two different infos yields two
    // entries.
    QTest::newRow("one keyword, two infos")
        << QByteArray("seo,first\nseo,second\n") << true << QStringList{"seo,first", "seo,second"}
        << QStringList{"seo", "seo"} << QStringList{"first", "second"};
}

void WizardAddKeywordsTest::fileEntries()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, extraInfo);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, keywords);
    QFETCH(QStringList, extras);

    const auto wizard = open();
    QVERIFY(wizard);
    choose(*wizard, "radioButtonFromFile");
    QCOMPARE(wizard->currentId(), int(WizardAddKeywords::FilePageId));
    // The check box has to be set before the import for the lines to be read as keyword and info.
    if (extraInfo)
        wizard->page(WizardAddKeywords::FilePageId)->findChild<QCheckBox*>("checkBoxExtraInfo")->click();
    importFile(*wizard, writeFile(QStringLiteral("keywords.txt"), bytes));
    // The seam records the title and filter the wizard passes to the open-file dialog.
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Import Keywords From File"));
    QCOMPARE(ModalSeam::lastCall().filter, QStringLiteral("Text Files (*.txt)"));
    next(*wizard);
    // From the file page, Next goes straight to the finished page.
    QCOMPARE(wizard->currentId(), int(WizardAddKeywords::FinishedPageId));
    QCOMPARE(listTexts(finalList(*wizard)), entries);
    QVERIFY(finish(*wizard));

    QCOMPARE(wizard->keywordsList(), entries);
    QCOMPARE(wizard->keywordsListForExtraInfo(), keywords);
    QCOMPARE(wizard->isExtraInfoImported(), extraInfo);
    QStringList readExtras;
    // The extras are read back from the handed-over entries, which checks that they survive in the
    // entry text.
    for (const QString& entry : wizard->keywordsList())
        readExtras.append(KeywordTextFile::extraInfoOf(entry));
    QCOMPARE(readExtras, extras);
}

void WizardAddKeywordsTest::typedEntries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries");

    // "a" comes once and the blank line goes, while "b" is dropped because kSite stores it.
    QTest::newRow("repeat, blank line and a stored keyword") << QStringLiteral("a\n\nb\na") << QStringList{"a"};
    // Unlike file lines, a typed line of blanks is kept as an entry.
    QTest::newRow("a line of blanks stays an entry")
        << QStringLiteral("kw1\n   \nkw2") << QStringList{"kw1", "   ", "kw2"};
    // "  x  \n  y  " gives "x  " and "  y": inner lines keep their blanks.
    QTest::newRow("only the ends of the whole text are trimmed")
        << QStringLiteral("  x  \n  y  ") << QStringList{"x  ", "  y"};
    // Typed lines keep their commas whole, since the typed path has no extra-info split.
    QTest::newRow("apostrophes and commas")
        << QStringLiteral("o'brien's shop\nseo, tools") << QStringList{"o'brien's shop", "seo, tools"};
}

void WizardAddKeywordsTest::typedEntries()
{
    QFETCH(QString, text);
    QFETCH(QStringList, entries);

    const auto wizard = open();
    QVERIFY(wizard);
    choose(*wizard, "radioButtonManually");
    QCOMPARE(wizard->currentId(), int(WizardAddKeywords::ManualInputPageId));
    box(*wizard, WizardAddKeywords::ManualInputPageId)->setPlainText(text);
    next(*wizard);
    QCOMPARE(listTexts(finalList(*wizard)), entries);
    QVERIFY(finish(*wizard));
    QCOMPARE(wizard->keywordsList(), entries);
    QVERIFY(!wizard->isExtraInfoImported());
    // The update flag is on unless the finished page's box is cleared.
    QVERIFY(wizard->isUpdateNow());
}

void WizardAddKeywordsTest::whiteSpaceOnlyBoxPassesButCannotFinish()
{
    const auto wizard = open();
    QVERIFY(wizard);
    choose(*wizard, "radioButtonManually");
    QTextEdit* keywords = box(*wizard, WizardAddKeywords::ManualInputPageId);
    keywords->setFocus();
    // Three blanks and a Return pass the manual page, which only refuses a box that is truly
    // empty.
    QTest::keyClicks(keywords, QStringLiteral("   "));
    QTest::keyClick(keywords, Qt::Key_Return);
    next(*wizard);
    QCOMPARE(wizard->currentId(), int(WizardAddKeywords::FinishedPageId));

    // Queued before Finish, so the information box that appears during the click is answered.
    ModalSeam::queueAnswer(QMessageBox::Ok);
    QVERIFY(!finish(*wizard));
    QCOMPARE(ModalSeam::lastCall().kind, ModalSeam::Kind::Information);
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Empty Keywords"));
    QCOMPARE(ModalSeam::lastCall().text, QStringLiteral("Please add the keywords first!"));
    // The refusal keeps the wizard open on the finished page.
    QCOMPARE(wizard->currentId(), int(WizardAddKeywords::FinishedPageId));
    QVERIFY(wizard->isVisible());
}

void WizardAddKeywordsTest::emptySourcePageIsRefused_data()
{
    QTest::addColumn<QByteArray>("radio");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("profile");

    QTest::newRow("typed box empty") << QByteArray("radioButtonManually") << int(WizardAddKeywords::ManualInputPageId)
                                     << QStringLiteral("Please enter the keywords first!") << kSite;
    QTest::newRow("nothing imported") << QByteArray("radioButtonFromFile") << int(WizardAddKeywords::FilePageId)
                                      << QStringLiteral("Please import the keywords first!") << kSite;
    // The other profile's keywords are all the current one's already.
    QTest::newRow("nothing to pick") << QByteArray("radioButtonFromProfile") << int(WizardAddKeywords::ProfilePageId)
                                     << QStringLiteral("Please select the keywords first!") << kOther;
}

void WizardAddKeywordsTest::emptySourcePageIsRefused()
{
    QFETCH(QByteArray, radio);
    QFETCH(int, page);
    QFETCH(QString, text);
    QFETCH(QString, profile);

    // With kOther as the current profile, this makes it hold every keyword of kThird and kSite
    // ("existing kw", "b", "Zeta" and "third kw"), so nothing is left to offer.
    m_store->addNewKeywords({QStringLiteral("existing kw"), QStringLiteral("Zeta"), QStringLiteral("third kw")},
                            kOther);
    const auto wizard = open(profile);
    QVERIFY(wizard);
    choose(*wizard, radio.constData());
    QCOMPARE(wizard->currentId(), page);
    // On the file page, whitespace alone in the box is refused as an empty import.
    if (page == WizardAddKeywords::FilePageId)
        box(*wizard, page)->setPlainText(QStringLiteral(" \n\t\n "));

    ModalSeam::queueAnswer(QMessageBox::Ok);
    next(*wizard);
    QCOMPARE(wizard->currentId(), page);
    // Exactly one modal dialog shows, which is the information box, and Next does not move on.
    QCOMPARE(ModalSeam::calls().size(), 1);
    QCOMPARE(ModalSeam::lastCall().kind, ModalSeam::Kind::Information);
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Empty Keywords"));
    QCOMPARE(ModalSeam::lastCall().text, text);
}

void WizardAddKeywordsTest::fileThatCannotBeReadIsToldAndLeavesTheBox_data()
{
    QTest::addColumn<QString>("fileName");
    // A null array writes no file. The test then builds the folder itself, or leaves the path
    // missing.
    QTest::addColumn<QByteArray>("bytes"); // null: no file written
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing") << QStringLiteral("gone.txt") << QByteArray() << QStringLiteral("cannot be opened");
    QTest::newRow("a folder") << QStringLiteral("folder.txt") << QByteArray() << QStringLiteral("cannot be opened");
    // One byte past KeywordTextFile::maxBytes is the smallest file that is refused for size.
    QTest::newRow("one byte too large") << QStringLiteral("huge.txt") << QByteArray(KeywordTextFile::maxBytes + 1, 'k')
                                        << QStringLiteral("larger than 4 MB");
    QTest::newRow("UTF-16 without a byte-order mark")
        << QStringLiteral("unicode.txt") << QByteArray("s\0e\0o\0\n\0t\0o\0o\0l\0s\0\n\0", 20)
        << QStringLiteral("holds no text");
    QTest::newRow("a picture") << QStringLiteral("picture.txt")
                               << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20)
                               << QStringLiteral("holds no text");
}

void WizardAddKeywordsTest::fileThatCannotBeReadIsToldAndLeavesTheBox()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    QString path = m_files->filePath(fileName);
    // A non-null bytes value writes the file, and "folder.txt" becomes a directory at that path.
    if (!bytes.isNull())
        path = writeFile(fileName, bytes);
    else if (fileName == QLatin1String("folder.txt"))
        QVERIFY(QDir().mkpath(path));

    const auto wizard = open();
    QVERIFY(wizard);
    choose(*wizard, "radioButtonFromFile");
    // A good import first fills the box, so the test can see that a failed one leaves it alone.
    importFile(*wizard, writeFile(QStringLiteral("good.txt"), "seo\ntools\n"));
    // The path answers the open-file dialog, then Ok answers the warning, in this order of calls.
    ModalSeam::queueAnswer(path);
    ModalSeam::queueAnswer(QMessageBox::Ok);
    clickImport(*wizard);

    QCOMPARE(ModalSeam::lastCall().kind, ModalSeam::Kind::Warning);
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Import Keywords From File"));
    // The path has to appear escaped for HTML in the warning text.
    QVERIFY2(ModalSeam::lastCall().text.contains(path.toHtmlEscaped()), qPrintable(ModalSeam::lastCall().text));
    QVERIFY2(ModalSeam::lastCall().text.contains(reason), qPrintable(ModalSeam::lastCall().text));
    // The trailing line break of "seo\ntools\n" does not reach the box.
    QCOMPARE(box(*wizard, WizardAddKeywords::FilePageId)->toPlainText(), QStringLiteral("seo\ntools"));
}

void WizardAddKeywordsTest::cancelledFileDialogChangesNothing()
{
    const auto wizard = open();
    QVERIFY(wizard);
    choose(*wizard, "radioButtonFromFile");
    QTextEdit* keywords = box(*wizard, WizardAddKeywords::FilePageId);
    keywords->setPlainText(QStringLiteral("typed by hand"));
    // The cancel answers the open-file request, which the wizard then treats as nothing chosen.
    ModalSeam::queueAnswer(QMessageBox::Cancel);
    clickImport(*wizard);
    QCOMPARE(ModalSeam::lastCall().kind, ModalSeam::Kind::OpenFileName);
    // The open-file dialog starts in the home folder.
    QCOMPARE(ModalSeam::lastCall().directory, QDir::homePath());
    QCOMPARE(keywords->toPlainText(), QStringLiteral("typed by hand"));
}

void WizardAddKeywordsTest::profilePageOffersOtherProfilesKeywordsTheProfileLacks()
{
    const auto wizard = open();
    QVERIFY(wizard);
    choose(*wizard, "radioButtonFromProfile");
    QWizardPage* page = wizard->page(WizardAddKeywords::ProfilePageId);
    auto* combo = page->findChild<QComboBox*>("comboBoxProfile");
    auto* list = page->findChild<QListWidget*>("listWidgetKeywords");

    // The current profile's address holds a ":" of its own and is not offered.
    QStringList offered;
    for (int i = 0; i < combo->count(); ++i)
        offered.append(combo->itemText(i));
    // Profiles follow the store's order, and kSite is missing from the list.
    QCOMPARE(offered, (QStringList{kOther, kThird}));
    // By character code, without "b", which the current profile has.
    QCOMPARE(listTexts(list), (QStringList{"Alpha", "apple", "o'brien's shop", "zulu"}));
    for (int row = 0; row < list->count(); ++row)
        QCOMPARE(list->item(row)->checkState(), Qt::Checked);

    // Index 1 is kThird, whose single keyword replaces the list.
    combo->setCurrentIndex(1);
    QCOMPARE(listTexts(list), QStringList{"third kw"});
    next(*wizard);
    QVERIFY(finish(*wizard));
    QCOMPARE(wizard->keywordsList(), QStringList{"third kw"});
}

void WizardAddKeywordsTest::uncheckedProfileKeywordsStayOut()
{
    const auto wizard = open();
    QVERIFY(wizard);
    choose(*wizard, "radioButtonFromProfile");
    auto* list = wizard->page(WizardAddKeywords::ProfilePageId)->findChild<QListWidget*>("listWidgetKeywords");
    // Rows 0 and 3 are "Alpha" and "zulu", so only the two middle keywords stay checked.
    list->item(0)->setCheckState(Qt::Unchecked);
    list->item(3)->setCheckState(Qt::Unchecked);
    next(*wizard);
    QCOMPARE(listTexts(finalList(*wizard)), (QStringList{"apple", "o'brien's shop"}));
    QVERIFY(finish(*wizard));
    QCOMPARE(wizard->keywordsList(), (QStringList{"apple", "o'brien's shop"}));
    QCOMPARE(wizard->keywordsListForExtraInfo(), (QStringList{"apple", "o'brien's shop"}));
}

void WizardAddKeywordsTest::onlyProfileInStoreLeavesNothingToPick()
{
    // Every project except kSite is deleted before open(), so the new session loads only the
    // current profile.
    QVERIFY(StoreFixture::execute(m_fixture->defaultDataFile(),
                                  QStringLiteral("DELETE FROM projects WHERE pro_url <> '%1';\n").arg(kSite)));
    const auto wizard = open();
    QVERIFY(wizard);
    choose(*wizard, "radioButtonFromProfile");
    QWizardPage* page = wizard->page(WizardAddKeywords::ProfilePageId);
    // The only profile left is the current one, which is not offered, so the combo is empty.
    QCOMPARE(page->findChild<QComboBox*>("comboBoxProfile")->count(), 0);
    QCOMPARE(page->findChild<QListWidget*>("listWidgetKeywords")->count(), 0);
    ModalSeam::queueAnswer(QMessageBox::Ok);
    next(*wizard);
    QCOMPARE(ModalSeam::lastCall().text, QStringLiteral("Please select the keywords first!"));
}

void WizardAddKeywordsTest::backToStartShowsOnlyTheNewSourcesEntries()
{
    const auto wizard = open();
    QVERIFY(wizard);
    choose(*wizard, "radioButtonManually");
    box(*wizard, WizardAddKeywords::ManualInputPageId)->setPlainText(QStringLiteral("typed one\ntyped two"));
    next(*wizard);
    QCOMPARE(finalList(*wizard)->count(), 2);

    // Two steps back run from the finished page through the manual page to the intro page.
    wizard->back();
    wizard->back();
    QCOMPARE(wizard->currentId(), int(WizardAddKeywords::IntroPageId));
    // Returning to the intro page clears the final list, so the earlier typed entries do not carry
    // over.
    QCOMPARE(finalList(*wizard)->count(), 0);
    choose(*wizard, "radioButtonFromFile");
    importFile(*wizard, writeFile(QStringLiteral("k.txt"), "from file\n"));
    next(*wizard);
    QCOMPARE(listTexts(finalList(*wizard)), QStringList{"from file"});
    QVERIFY(finish(*wizard));
    QCOMPARE(wizard->keywordsList(), QStringList{"from file"});
    // The typed box kept its text for a return visit.
    QCOMPARE(box(*wizard, WizardAddKeywords::ManualInputPageId)->toPlainText(), QStringLiteral("typed one\ntyped two"));
}

void WizardAddKeywordsTest::updateFlagFollowsTheFinishPage()
{
    const auto wizard = open();
    QVERIFY(wizard);
    QVERIFY(wizard->isUpdateNow());
    choose(*wizard, "radioButtonManually");
    box(*wizard, WizardAddKeywords::ManualInputPageId)->setPlainText(QStringLiteral("seo"));
    next(*wizard);
    wizard->page(WizardAddKeywords::FinishedPageId)->findChild<QCheckBox*>("checkBoxUpdateImmediately")->click();
    QVERIFY(finish(*wizard));
    QVERIFY(!wizard->isUpdateNow());
}

void WizardAddKeywordsTest::cancelRejects()
{
    const auto wizard = open();
    QVERIFY(wizard);
    choose(*wizard, "radioButtonManually");
    QTest::mouseClick(wizard->button(QWizard::CancelButton), Qt::LeftButton);
    QCOMPARE(wizard->result(), int(QDialog::Rejected));
    QVERIFY(!wizard->button(QWizard::HelpButton)->isVisible());
}

void WizardAddKeywordsTest::tenThousandKeywordsAreHandedOverQuickly_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::newRow("typed") << false;
    QTest::newRow("loaded from a file") << true;
}

void WizardAddKeywordsTest::tenThousandKeywordsAreHandedOverQuickly()
{
    QFETCH(bool, fromFile);

    // The profile has 2,000 keywords already; 1,000 of them come again.
    QStringList stored;
    // Stores "keyword number 0, 11, 22 … 10989" (1000 names) plus 1000 "older keyword" names, 2000
    // in all.
    for (int i = 0; i < 1000; ++i) {
        stored.append(QStringLiteral("keyword number %1").arg(i * 11));
        stored.append(QStringLiteral("older keyword %1").arg(i));
    }
    m_store->addNewKeywords(stored, kSite);
    QStringList lines;
    for (int i = 0; i < 11000; ++i)
        lines.append(QStringLiteral("keyword number %1").arg(i));
    const QString text = lines.join(QLatin1String("\r\n"));

    const auto wizard = open();
    QVERIFY(wizard);
    QElapsedTimer timer;
    if (fromFile) {
        choose(*wizard, "radioButtonFromFile");
        const QString path = writeFile(QStringLiteral("many.txt"), text.toUtf8());
        // The timer starts after the file is written, so only the import, Next, Finish and
        // hand-over are timed.
        timer.start();
        importFile(*wizard, path);
    } else {
        choose(*wizard, "radioButtonManually");
        // The CRs are stripped for the typed box, so the typed box gets LF-only lines.
        box(*wizard, WizardAddKeywords::ManualInputPageId)->setPlainText(QString(text).remove(QLatin1Char('\r')));
        timer.start();
    }
    next(*wizard);
    QVERIFY(finish(*wizard));
    const QStringList handedOver = wizard->keywordsList();
    const qint64 elapsed = timer.elapsed();

    QCOMPARE(handedOver.size(), 10000);
    QCOMPARE(wizard->keywordsListForExtraInfo().size(), 10000);
    // "keyword number 0" is stored, so the first new entry is number 1.
    QCOMPARE(handedOver.first(), QStringLiteral("keyword number 1"));
    qInfo("10,000 keywords %s and handed over in %lld ms", fromFile ? "loaded" : "typed", elapsed);
    // How fast is bench/keywordwizard's to say; here only that the checks do
    // not grow out of hand with the list (a busy machine allowed for).
    QVERIFY2(elapsed < 10000, qPrintable(QString::number(elapsed)));
}

void WizardAddKeywordsTest::pagesAsAUserSeesThem()
{
    // The pictures are written only when the environment variable names a folder.
    const QString folder = qEnvironmentVariable("QUORVANE_WIZARD_SHOTS");
    if (folder.isEmpty())
        QSKIP("set QUORVANE_WIZARD_SHOTS to a folder to write the pictures");
    const auto wizard = open();
    QVERIFY(wizard);
    wizard->grab().save(folder + QStringLiteral("/wizard-1.png"));
    choose(*wizard, "radioButtonFromFile");
    wizard->page(WizardAddKeywords::FilePageId)->findChild<QCheckBox*>("checkBoxExtraInfo")->click();
    importFile(*wizard, writeFile(QStringLiteral("k.txt"), "seo tools, best tool\nrank tracker\n"));
    // Lets 50 ms of event processing pass before the grab.
    QTest::qWait(50);
    wizard->grab().save(folder + QStringLiteral("/wizard-3.png"));
    // Back from the file page returns to the intro page, so the profile source can be chosen next.
    wizard->back();
    choose(*wizard, "radioButtonFromProfile");
    wizard->grab().save(folder + QStringLiteral("/wizard-4.png"));
    next(*wizard);
    wizard->grab().save(folder + QStringLiteral("/wizard-5.png"));
}

QTEST_MAIN(WizardAddKeywordsTest)
#include "tst_wizardaddkeywords.moc"
