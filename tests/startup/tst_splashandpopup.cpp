// The start-up splash (one instance, its texts, deleting itself after
// finished()) and the sliding pop-up notice (slide in, stay, slide out,
// restart, Hide).

#include "app/LoadingSplash.h"
#include "app/PopupMessage.h"
#include "tests/support/TextContrast.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

class TestSplashAndPopup : public QObject
{
    Q_OBJECT

private slots:
    void splashIsOneInstanceAndGoesAfterFinished();
    void splashShowsVersionAndRichMessage();
    void splashTextsReadOnItsPicture();
    void popupSlidesInStaysAndSlidesOut();
    void popupRestartsFromTheRightEdge();
    void hiddenPopupIgnoresTicks();
    void screenshot();
};

void TestSplashAndPopup::splashIsOneInstanceAndGoesAfterFinished()
{
    // A QPointer becomes null when the splash is deleted, which is how the wait below notices the
    // deletion.
    QPointer<LoadingSplash> splash = LoadingSplash::instance();
    QCOMPARE(LoadingSplash::instance(), splash.data());
    QVERIFY(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(splash->windowType(), Qt::ToolTip);
    // Not shown by being made.
    QVERIFY(!splash->isVisible());
    // It stays a moment after finished(), then deletes itself.
    QElapsedTimer lingering;
    lingering.start();
    splash->finished();
    // The 30 s timeout only bounds the wait; the next check asks for at least 350 ms between
    // finished() and deletion.
    QTRY_VERIFY_WITH_TIMEOUT(!splash, 30000);
    QVERIFY2(lingering.elapsed() >= 350, qPrintable(QString::number(lingering.elapsed())));
    // A later call makes a new one.
    LoadingSplash* again = LoadingSplash::instance();
    QVERIFY(again);
    // Each splash test ends with closeLoading on the instance it used.
    again->closeLoading();
}

void TestSplashAndPopup::splashShowsVersionAndRichMessage()
{
    LoadingSplash* splash = LoadingSplash::instance();
    // The size is fixed at 450 x 200.
    QCOMPARE(splash->size(), QSize(450, 200));
    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    // The splash is centred horizontally and placed 50 pixels above the vertical centre; on an 800
    // x 800 screen that gives (175, 250).
    QCOMPARE(splash->pos(), QPoint((desktop.width() - 450) / 2, (desktop.height() - 200) / 2 - 50));
    auto* version = splash->findChild<QLabel*>(QStringLiteral("lblVersion"));
    // The version text is wrapped in a black font tag.
    QCOMPARE(version->text(), QStringLiteral("<font color=black>version: 3.5.0</font>"));
    splash->setMessage(QStringLiteral("<b>Loading</b>"));
    auto* message = splash->findChild<QLabel*>(QStringLiteral("lblMessage"));
    // setMessage keeps the caller's rich text and wraps it in the same black font tag.
    QCOMPARE(message->text(), QStringLiteral("<font color=black><b>Loading</b></font>"));
    auto* background = splash->findChild<QLabel*>(QStringLiteral("lblBackground"));
    QVERIFY(!background->pixmap().isNull());
    splash->closeLoading();
}

void TestSplashAndPopup::splashTextsReadOnItsPicture()
{
    LoadingSplash* splash = LoadingSplash::instance();
    splash->setMessage(QStringLiteral("Loading data... please wait..."));
    splash->show();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    auto* background = splash->findChild<QLabel*>(QStringLiteral("lblBackground"));
    // The picture as the label shows it: scaled to the label, which fills the splash.
    QCOMPARE(background->geometry(), splash->rect());
    // The label fills the splash, so scaling the picture to the label's size makes picture pixels
    // line up with splash coordinates.
    const QImage picture = background->pixmap().toImage().scaled(background->size());
    // Both texts are black; the whole of each label must read, whatever its text.
    for (const char* name : {"lblVersion", "lblMessage"}) {
        auto* label = splash->findChild<QLabel*>(QString::fromLatin1(name));
        // The label's area is mapped into splash coordinates, which are also picture coordinates.
        const QRect area(label->mapTo(splash, QPoint(0, 0)), label->size());
        const double contrast = TextContrast::lowestWithin(picture, area, Qt::black);
        // The lowest contrast anywhere in the label's area, against black text, must reach 4.5.
        QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name)).arg(contrast)));
    }
    splash->closeLoading();
}

void TestSplashAndPopup::popupSlidesInStaysAndSlidesOut()
{
    PopupMessage popup;
    // Before any display the state is 0.
    QCOMPARE(popup.state(), 0);
    // A stay of zero seconds makes the popup slide out as soon as it is fully in.
    popup.setDisplaySecs(0);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    popup.displayPopup(QIcon(QStringLiteral(":bulb green.png")), QStringLiteral("<b>Alert</b>"),
                       QStringLiteral("Rankings update finished!"));
    QVERIFY(popup.isVisible());
    QCOMPARE(popup.state(), 1);
    // The popup sits on the bottom edge of the available area.
    QCOMPARE(popup.y(), area.height() - popup.height());
    QVERIFY(!popup.findChild<QLabel*>(QStringLiteral("labelIcon"))->pixmap().isNull());
    QCOMPARE(popup.findChild<QLabel*>(QStringLiteral("labelTitle"))->text(), QStringLiteral("<b>Alert</b>"));
    // Fully in, then (with no stay) out and hidden.
    QTRY_VERIFY_WITH_TIMEOUT(popup.state() >= 2 || popup.x() <= area.width() - popup.width(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!popup.isVisible(), 5000);
    QCOMPARE(popup.state(), 2);
    // After hiding, the state is 2 and the popup lies wholly beyond the area's right edge.
    QVERIFY(popup.x() >= area.width());
}

void TestSplashAndPopup::popupRestartsFromTheRightEdge()
{
    PopupMessage popup;
    // A long stay keeps the first popup showing at state 2 when the second display arrives.
    popup.setDisplaySecs(60000);
    popup.displayPopup(QIcon(), QStringLiteral("one"), QStringLiteral("first"));
    QTRY_COMPARE_WITH_TIMEOUT(popup.state(), 2, 5000);
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    popup.displayPopup(QIcon(), QStringLiteral("two"), QStringLiteral("second"));
    QCOMPARE(popup.state(), 1);
    // A new display restarts at state 1 from the screen's full width, not from the available
    // width, whatever position the first popup had reached.
    QCOMPARE(popup.x(), screenWidth);
    QCOMPARE(popup.findChild<QLabel*>(QStringLiteral("labelMessage"))->text(), QStringLiteral("second"));
}

void TestSplashAndPopup::hiddenPopupIgnoresTicks()
{
    PopupMessage popup;
    popup.displayPopup(QIcon(), QStringLiteral("t"), QStringLiteral("m"));
    // The 20 ms wait lets the slide start before Hide is clicked.
    QTest::qWait(20);
    popup.findChild<QPushButton*>(QStringLiteral("pushButtonHide"))->click();
    QVERIFY(!popup.isVisible());
    const QPoint stopped = popup.pos();
    const int state = popup.state();
    QTest::qWait(50);
    QCOMPARE(popup.pos(), stopped);
    // Timer ticks after hiding neither move the popup nor change its state.
    QCOMPARE(popup.state(), state);
}

void TestSplashAndPopup::screenshot()
{
    const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
    // Pictures are saved only when the folder variable is set.
    if (folder.isEmpty())
        QSKIP("set QUORVANE_SCREENSHOT_DIR to save pictures of the splash and the notice");
    LoadingSplash* splash = LoadingSplash::instance();
    splash->setMessage(QStringLiteral("Loading data... please wait..."));
    QVERIFY(splash->grab().save(folder + QStringLiteral("/splash.png")));
    splash->closeLoading();
    PopupMessage popup;
    popup.setDisplaySecs(60000);
    popup.displayPopup(QIcon(QStringLiteral(":bulb green.png")), QStringLiteral("<b>Alert</b>"),
                       QStringLiteral("Rankings update finished!"));
    // Waiting for state 2 makes the grab show the popup in place rather than mid-slide.
    QTRY_COMPARE_WITH_TIMEOUT(popup.state(), 2, 5000);
    QVERIFY(popup.grab().save(folder + QStringLiteral("/popup.png")));
}

// QTEST_MAIN creates the application object that the widgets need.
QTEST_MAIN(TestSplashAndPopup)
#include "tst_splashandpopup.moc"
