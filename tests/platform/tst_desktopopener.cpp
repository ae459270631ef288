// Found addresses handed to the desktop: web addresses open, with or without
// the scheme the engine left out; every other scheme is refused.
#include "platform/DesktopOpener.h"
#include "tests/support/DesktopOpenRecorder.h"

#include <QtTest>

class TestDesktopOpener : public QObject
{
    Q_OBJECT

private slots:
    void foundAddressesOpenAsWebAddressesOnly_data();
    void foundAddressesOpenAsWebAddressesOnly();
};

// Each row pairs a found text with the URL the browser should get. A refused row carries a null
// QString, so an empty "opened" means refusal.
void TestDesktopOpener::foundAddressesOpenAsWebAddressesOnly_data()
{
    QTest::addColumn<QString>("found");
    // What the browser gets; empty when the address is refused.
    QTest::addColumn<QString>("opened");

    QTest::newRow("http") << "http://shop.example/a"
                          << "http://shop.example/a";
    QTest::newRow("https") << "https://shop.example/a?b=1"
                           << "https://shop.example/a?b=1";
    QTest::newRow("without a scheme") << "www.shop.example/page?q=1#top"
                                      << "http://www.shop.example/page?q=1#top";
    QTest::newRow("host alone") << "shop.example"
                                << "http://shop.example";
    QTest::newRow("host and port") << "shop.example:8080/a"
                                   << "http://shop.example:8080/a";
    // Surrounding blanks, including a trailing newline, are trimmed before the scheme is added.
    QTest::newRow("blanks around") << "  www.shop.example/a \n"
                                   << "http://www.shop.example/a";
    // A leading "//" is completed with "http:" alone, not with a second pair of slashes.
    QTest::newRow("scheme-relative") << "//shop.example/a"
                                     << "http://shop.example/a";
    QTest::newRow("local file") << "file:///etc/passwd" << QString();
    QTest::newRow("local file, one slash") << "file:/etc/passwd" << QString();
    // A bare path is refused, not read as a host name.
    QTest::newRow("local path") << "/etc/passwd" << QString();
    QTest::newRow("script") << "javascript:alert(1)" << QString();
    QTest::newRow("mail") << "mailto:me@shop.example" << QString();
    // Only http and https pass; ftp is refused even though it names a host.
    QTest::newRow("other web scheme") << "ftp://shop.example/a" << QString();
    QTest::newRow("empty") << "" << QString();
}

void TestDesktopOpener::foundAddressesOpenAsWebAddressesOnly()
{
    QFETCH(QString, found);
    QFETCH(QString, opened);
    DesktopOpenRecorder recorder;
    // The result is true exactly when the row expects a URL to be opened.
    QCOMPARE(DesktopOpener::openFoundAddress(found), !opened.isEmpty());
    // An accepted row records exactly one URL, compared as a parsed QUrl; a refused row records
    // none.
    QCOMPARE(recorder.urls(), opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
}

QTEST_MAIN(TestDesktopOpener)
#include "tst_desktopopener.moc"
