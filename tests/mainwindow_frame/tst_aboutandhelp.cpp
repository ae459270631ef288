// The About window (folding licence panel, version, web-site link, Close) and
// the help centre (pages, links, light legend, closing).

#include "dialogs/about/DialogAbout.h"
#include "dialogs/about/DialogHelpCenter.h"
#include "tests/support/DesktopOpenRecorder.h"
#include "tests/support/TextContrast.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>

#include <functional>

namespace {

// Runs the dialog's exec() and does what act says once it is showing.
int execAnd(QDialog& dialog, const std::function<void()>& act)
{
    // The zero-delay timer fires only once the event loop that exec() starts is running, so act
    // runs against a dialog that is already showing. Both timers use the dialog as their context
    // object, so neither fires once the dialog is destroyed.
    QTimer::singleShot(0, &dialog, act);
    // Ends a run that act failed to end, so that a fault fails instead of hanging.
    QTimer::singleShot(5000, &dialog, [&dialog] { dialog.done(99); });
    // Returns the code that ended the loop. A 99 means the guard timer ended it, so a comparison
    // against Rejected then fails with a visible mismatch instead of a hang.
    return dialog.exec();
}

} // namespace

// Each slot builds its own dialog, so no state carries between cases; each slot ending in _data
// feeds rows to the slot of the same name without that suffix.
class TestAboutAndHelp : public QObject
{
    Q_OBJECT

private slots:
    void aboutStartsFolded();
    void aboutTextsReadOnItsPicture();
    void creditsFoldOutAndIn();
    void aboutLinkOpensSiteAndStaysOpen();
    void aboutCloseEndsTheRun();
    void aboutKeepsVersionAcrossLanguageChange();
    void helpCenterPages_data();
    void helpCenterPages();
    void helpCenterWindow();
    void helpCenterLegend();
    void helpCenterCloses_data();
    void helpCenterCloses();
    void screenshots();
};

void TestAboutAndHelp::aboutStartsFolded()
{
    DialogAbout about(nullptr);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // 225 is the folded height that creditsFoldOutAndIn also expects after folding the licence
    // panel back in.
    QCOMPARE(about.size(), QSize(450, 225));
    // The dialog is exposed at this point, so isVisible being false means the licence panel itself
    // is hidden, not just an ancestor.
    QVERIFY(!about.findChild<QTextEdit*>(QStringLiteral("textEditCredits"))->isVisible());
    QCOMPARE(about.findChild<QLabel*>(QStringLiteral("labelVersion"))->text(), QStringLiteral("Version: 3.5.0"));
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    QVERIFY(about.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!about.findChild<QLabel*>(QStringLiteral("label"))->pixmap().isNull());
    QVERIFY(!about.windowIcon().isNull());
}

void TestAboutAndHelp::aboutTextsReadOnItsPicture()
{
    DialogAbout about(nullptr);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    auto* banner = about.findChild<QLabel*>(QStringLiteral("label"));
    const QImage picture = banner->pixmap().toImage();
    // The label offsets below index straight into the pixmap's pixels, which only lines up when
    // the picture is exactly the banner label's size.
    QCOMPARE(picture.size(), banner->size());
    // Version, notice and link are white on the banner.
    for (const char* name : {"labelVersion", "labelCopyright", "labelWebSite"}) {
        auto* label = about.findChild<QLabel*>(QString::fromLatin1(name));
        // The labels lie over the banner; both belong to the same frame.
        const QPoint place = label->mapTo(banner->parentWidget(), QPoint(0, 0)) - banner->pos();
        const QRect area(place, label->size());
        // Takes the value TextContrast::lowestWithin reports for white text over that area and
        // requires at least 4.5; the failure message names the label and the measured value.
        const double contrast = TextContrast::lowestWithin(picture, area, Qt::white);
        QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name)).arg(contrast)));
    }
}

void TestAboutAndHelp::creditsFoldOutAndIn()
{
    DialogAbout about(nullptr);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    auto* credits = about.findChild<QToolButton*>(QStringLiteral("toolButtonCredits"));
    auto* licence = about.findChild<QTextEdit*>(QStringLiteral("textEditCredits"));
    // The button toggles the panel: the first click unfolds it to 372 high with the licence shown,
    // and the second folds it back to 225 with the licence hidden.
    credits->click();
    QCOMPARE(about.height(), 372);
    QVERIFY(licence->isVisible());
    QVERIFY(licence->isReadOnly());
    QVERIFY(licence->toPlainText().contains(QStringLiteral("Licence")));
    credits->click();
    QCOMPARE(about.height(), 225);
    QVERIFY(!licence->isVisible());
}

void TestAboutAndHelp::aboutLinkOpensSiteAndStaysOpen()
{
    DesktopOpenRecorder opened;
    DialogAbout about(nullptr);
    about.show();
    auto* site = about.findChild<QLabel*>(QStringLiteral("labelWebSite"));
    QVERIFY(site->text().contains(QStringLiteral("href=\"https://")));
    // Emitting the signal directly drives the dialog's handler without a mouse click. The recorder
    // must then hold exactly this one address, and the dialog must still be showing.
    emit site->linkActivated(QStringLiteral("https://www.quorvane.example/"));
    QCOMPARE(opened.urls(), QList<QUrl>{QUrl(QStringLiteral("https://www.quorvane.example/"))});
    QVERIFY(about.isVisible());
    // The link opens web pages only.
    emit site->linkActivated(QStringLiteral("file:///etc/passwd"));
    QCOMPARE(opened.count(), 1);
}

void TestAboutAndHelp::aboutCloseEndsTheRun()
{
    DialogAbout about(nullptr);
    const int result =
        execAnd(about, [&about] { about.findChild<QPushButton*>(QStringLiteral("pushButtonClose"))->click(); });
    // Rejected, rather than the guard's 99, shows that the Close button itself ended exec().
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(!about.isVisible());
}

void TestAboutAndHelp::aboutKeepsVersionAcrossLanguageChange()
{
    DialogAbout about(nullptr);
    // The event is sent directly, with no translator installed; the version text must read the
    // same afterwards as it does after construction.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&about, &change);
    QCOMPARE(about.findChild<QLabel*>(QStringLiteral("labelVersion"))->text(), QStringLiteral("Version: 3.5.0"));
}

// Each row pairs a tool-box index with the page's object name, title, browser name and whether its
// links open outside. Page names do not follow index order (index 2 is page_4, index 5 is page_3).
// An empty browser name marks the last page, which has no browser to check.
void TestAboutAndHelp::helpCenterPages_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("browser");
    QTest::addColumn<bool>("externalLinks");
    QTest::newRow("1") << 0 << "page"
                       << "Why \"Update Failed\"?"
                       << "textBrowser" << true;
    QTest::newRow("2") << 1 << "page_2"
                       << "Why rank results are inaccurate?"
                       << "textBrowser_2" << true;
    QTest::newRow("3") << 2 << "page_4"
                       << "Why my data all gone?"
                       << "textBrowser_3" << false;
    QTest::newRow("4") << 3 << "page_5"
                       << "What is \"Dif\""
                       << "textBrowser_4" << false;
    QTest::newRow("5") << 4 << "page_6"
                       << "How to import extra data from CSV file"
                       << "textBrowser_5" << false;
    QTest::newRow("6") << 5 << "page_3"
                       << "Other FAQs:"
                       << "" << false;
}

void TestAboutAndHelp::helpCenterPages()
{
    QFETCH(int, index);
    QFETCH(QString, page);
    QFETCH(QString, title);
    QFETCH(QString, browser);
    QFETCH(bool, externalLinks);
    DialogHelpCenter help(nullptr);
    auto* box = help.findChild<QToolBox*>(QStringLiteral("toolBox"));
    QCOMPARE(box->count(), 6);
    QCOMPARE(box->widget(index)->objectName(), page);
    QCOMPARE(box->itemText(index), title);
    QVERIFY(box->itemIcon(index).isNull());
    // For the last page, only its name, title and missing icon are checked.
    if (browser.isEmpty())
        return;
    auto* text = box->widget(index)->findChild<QTextBrowser*>(browser);
    QVERIFY(text);
    QVERIFY(text->isReadOnly());
    QCOMPARE(text->openExternalLinks(), externalLinks);
    // More than 100 characters shows that the page carries real text rather than an empty browser.
    QVERIFY(text->toPlainText().size() > 100);
    // The setting and the content must agree: pages that open external links contain an href, and
    // the others contain none.
    QCOMPARE(text->toHtml().contains(QStringLiteral("href=")), externalLinks);
    QVERIFY(!text->toPlainText().contains(QStringLiteral("Rank Tracker")));
}

void TestAboutAndHelp::helpCenterWindow()
{
    DialogHelpCenter help(nullptr);
    QCOMPARE(help.windowTitle(), QStringLiteral("HelpCenter"));
    QCOMPARE(help.size(), QSize(700, 602));
    // The context-help button flag must be cleared from the title bar flags.
    QVERIFY(!(help.windowFlags() & Qt::WindowContextHelpButtonHint));
    auto* box = help.findChild<QToolBox*>(QStringLiteral("toolBox"));
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(box->font().pointSize(), 12);
    QVERIFY(help.findChild<QTextBrowser*>(QStringLiteral("textBrowser"))
                ->toPlainText()
                .contains(QStringLiteral("How to fix:")));
    QVERIFY(help.findChild<QTextBrowser*>(QStringLiteral("textBrowser_3"))
                ->toPlainText()
                .contains(QStringLiteral("data.db")));
    // Each opening is a new window on page 1.
    box->setCurrentIndex(3);
    DialogHelpCenter again(nullptr);
    QCOMPARE(again.findChild<QToolBox*>(QStringLiteral("toolBox"))->currentIndex(), 0);
}

void TestAboutAndHelp::helpCenterLegend()
{
    DialogHelpCenter help(nullptr);
    const struct
    {
        const char* image;
        const char* label;
        const char* text;
    } rows[] = {{"lblBulbGreenImg", "lblBulbGreen", "Keywords updated on current date"},
                {"lblBulbYellowImg", "lblBulbYellow", "Keywords partially updated on current date"},
                {"lblBulbRedImg", "lblBulbRed", "Keywords not updated on current date"}};
    // previous starts as a null image, so the first light only has to be non-empty. Each later
    // light is compared with the one just before it, so the check is between neighbours: the first
    // and third lights are not compared with each other.
    QImage previous;
    for (const auto& row : rows) {
        auto* image = help.findChild<QLabel*>(QString::fromLatin1(row.image));
        auto* label = help.findChild<QLabel*>(QString::fromLatin1(row.label));
        QVERIFY(image && label);
        QCOMPARE(image->pixmap().size(), QSize(16, 16));
        QVERIFY(image->text().isEmpty());
        QCOMPARE(label->text(), QString::fromLatin1(row.text));
        QVERIFY(!label->wordWrap());
        // Each caption must neither wrap nor stretch horizontally.
        QCOMPARE(label->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        // Three different lights.
        QVERIFY(image->pixmap().toImage() != previous);
        previous = image->pixmap().toImage();
    }
    // This "label" is the help centre's own heading, not the About banner that has the same object
    // name.
    QCOMPARE(help.findChild<QLabel*>(QStringLiteral("label"))->text(),
             QStringLiteral("What does this light sign mean?"));
}

void TestAboutAndHelp::helpCenterCloses_data()
{
    // Three routes to closing: the button box's Close button, the Escape key, and close() called
    // on the window.
    QTest::addColumn<QString>("how");
    QTest::newRow("Close button") << "button";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("close control") << "close";
}

void TestAboutAndHelp::helpCenterCloses()
{
    QFETCH(QString, how);
    DialogHelpCenter help(nullptr);
    // Every route must end exec() with Rejected, and none may leave the run to the 5-second guard.
    const int result = execAnd(help, [&] {
        if (how == QLatin1String("button"))
            help.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->click();
        else if (how == QLatin1String("escape"))
            QTest::keyClick(&help, Qt::Key_Escape);
        else
            help.close();
    });
    QCOMPARE(result, int(QDialog::Rejected));
}

void TestAboutAndHelp::screenshots()
{
    // Without the environment variable the test is skipped; with it, four PNG files are written
    // into that folder.
    const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("set QUORVANE_SCREENSHOT_DIR to save pictures of the windows");
    DialogAbout about(nullptr);
    about.show();
    // The short wait lets the event loop lay out and paint after each show or click, before the
    // window is grabbed.
    QTest::qWait(30);
    QVERIFY(about.grab().save(folder + QStringLiteral("/about.png")));
    about.findChild<QToolButton*>(QStringLiteral("toolButtonCredits"))->click();
    QTest::qWait(30);
    QVERIFY(about.grab().save(folder + QStringLiteral("/about_credits.png")));

    DialogHelpCenter help(nullptr);
    help.show();
    QTest::qWait(30);
    QVERIFY(help.grab().save(folder + QStringLiteral("/helpcenter.png")));
    // Index 5 is the page titled "Other FAQs:" in helpCenterPages_data.
    help.findChild<QToolBox*>(QStringLiteral("toolBox"))->setCurrentIndex(5);
    QTest::qWait(30);
    QVERIFY(help.grab().save(folder + QStringLiteral("/helpcenter_legend.png")));
}

// QTEST_MAIN, unlike the GUI-less variant, creates the QApplication that the dialogs need.
QTEST_MAIN(TestAboutAndHelp)
#include "tst_aboutandhelp.moc"
