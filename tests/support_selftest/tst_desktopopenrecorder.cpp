/*
 * Checks that DesktopOpenRecorder records, in order, what is opened through
 * QDesktopServices::openUrl and through DesktopOpener's web address and folder calls, that last
 * gives the newest entry, and that clear empties the record.
 */
#include "platform/DesktopOpener.h"
#include "tests/support/DesktopOpenRecorder.h"

#include <QDesktopServices>
#include <QTemporaryDir>
#include <QtTest>

class TestDesktopOpenRecorder : public QObject
{
    Q_OBJECT

private slots:
    void recordsWebAddressesAndFolders()
    {
        DesktopOpenRecorder recorder;
        QTemporaryDir folder;

        QVERIFY(QDesktopServices::openUrl(QUrl("https://example.invalid/page?x=1")));
        QVERIFY(DesktopOpener::openWebAddress(QStringLiteral("http://example.invalid/")));
        // A folder is recorded as the file URL of its path.
        QVERIFY(DesktopOpener::openFolder(folder.path()));

        QCOMPARE(recorder.urls(), (QList<QUrl>{QUrl("https://example.invalid/page?x=1"),
                                               QUrl("http://example.invalid/"), QUrl::fromLocalFile(folder.path())}));
        QCOMPARE(recorder.last(), QUrl::fromLocalFile(folder.path()));
        recorder.clear();
        QCOMPARE(recorder.count(), 0);
    }
};

QTEST_MAIN(TestDesktopOpenRecorder)
#include "tst_desktopopenrecorder.moc"
