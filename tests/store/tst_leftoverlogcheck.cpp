// The decision on a log left beside the data file, from the file's first
// page and the log's images of it, for the cases the program's own runs
// rarely meet: a VACUUM's image, a log that never wrote the first page, a
// new file, files and logs of the version before the marks.

#include "core/store/LeftoverLogCheck.h"

#include <QtEndian>
#include <QtTest>

namespace {

// A first page of 4096 bytes with the two marks and a byte of content.
QByteArray page(qint32 from, qint32 mark, char content = 'a')
{
    QByteArray bytes(4096, content);
    qToBigEndian(mark, bytes.data() + 60);
    qToBigEndian(from, bytes.data() + 68);
    return bytes;
}

// The same page as SQLite commits it once more: its change counter, the
// counter its SQLite version belongs to, and that version moved on.
QByteArray committedAgain(QByteArray bytes, qint32 from, qint32 mark)
{
    qToBigEndian(from, bytes.data() + 68);
    qToBigEndian(mark, bytes.data() + 60);
    for (const int offset : {24, 92, 96})
        qToBigEndian(qFromBigEndian<quint32>(bytes.constData() + offset) + 1, bytes.data() + offset);
    return bytes;
}

// The page with its count of the database's pages set.
QByteArray withPageCount(QByteArray bytes, quint32 pages)
{
    qToBigEndian(pages, bytes.data() + 28);
    return bytes;
}

} // namespace

class TestLeftoverLogCheck : public QObject
{
    Q_OBJECT

private slots:
    void decision_data();
    void decision();
    void logThatBeginsWithAMarkAlone_data();
    void logThatBeginsWithAMarkAlone();
};

void TestLeftoverLogCheck::decision_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QByteArray>>("log");
    QTest::addColumn<bool>("fits");
    const qint32 a = -11, b = -22, c = -33, d = -44;
    QTest::newRow("the program's log from the file's state") << page(a, b) << QList<QByteArray>{page(b, c)} << true;
    // Another program's transaction carries the marks on; so does a VACUUM,
    // whose page differs from the file's.
    QTest::newRow("another program's first") << page(a, b) << QList<QByteArray>{page(a, b, 'v'), page(b, c)} << true;
    QTest::newRow("no image of the first page") << page(a, b) << QList<QByteArray>{} << true;
    // A checkpoint copied the log up to the second transaction.
    QTest::newRow("a checkpoint ended halfway")
        << page(b, c) << QList<QByteArray>{page(a, b), page(b, c), page(c, d)} << true;
    QTest::newRow("the same marks, another page")
        << page(b, c, 'x') << QList<QByteArray>{page(a, b), page(b, c), page(c, d)} << false;
    QTest::newRow("a backup from before the log") << page(-5, a) << QList<QByteArray>{page(b, c)} << false;
    QTest::newRow("an empty file and its first log") << QByteArray() << QList<QByteArray>{page(0, a)} << true;
    QTest::newRow("an empty file and another file's log") << QByteArray() << QList<QByteArray>{page(a, b)} << false;
    // A new computer's first log beside the user's own file.
    QTest::newRow("a new file's log beside a marked file") << page(a, b) << QList<QByteArray>{page(0, c)} << false;
    QTest::newRow("the previous version's file and log") << page(0, 1111) << QList<QByteArray>{page(0, 2222)} << true;
    QTest::newRow("the program's log beside the previous version's file")
        << page(0, 1111) << QList<QByteArray>{page(0, c)} << false;
}

void TestLeftoverLogCheck::decision()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<QByteArray>, log);
    QFETCH(bool, fits);
    const QString mismatch = LeftoverLogCheck::mismatch(file, log);
    QVERIFY2(mismatch.isEmpty() == fits, qPrintable(mismatch));
}

// The program commits a new mark alone before its first write of content;
// a reader may keep it in the log until a kill. Folded into a file of the
// same mark, it may change nothing but the mark: a backup taken before
// another program grew or changed the file carries the mark as well.
void TestLeftoverLogCheck::logThatBeginsWithAMarkAlone_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("filePages");
    QTest::addColumn<QByteArray>("mark");
    QTest::addColumn<qint64>("committedPages");
    QTest::addColumn<bool>("fits");
    const qint32 a = -11, b = -22;
    const QByteArray state = withPageCount(page(-5, a), 40);
    QTest::newRow("the state the mark was written to")
        << state << qint64(40) << committedAgain(state, a, b) << qint64(40) << true;
    QTest::newRow("a backup before another program grew the file")
        << state << qint64(40) << committedAgain(withPageCount(page(-5, a), 52), a, b) << qint64(52) << false;
    QTest::newRow("a backup before another program changed the first page")
        << state << qint64(40) << committedAgain(withPageCount(page(-5, a, 'z'), 40), a, b) << qint64(40) << false;
    QTest::newRow("a file of another length")
        << state << qint64(44) << committedAgain(state, a, b) << qint64(40) << false;
    // A reader let the checkpoint copy the mark before the kill.
    QTest::newRow("the mark copied into the file already")
        << committedAgain(state, a, b) << qint64(40) << committedAgain(state, a, b) << qint64(40) << true;
    QTest::newRow("an empty file") << QByteArray() << qint64(0) << committedAgain(withPageCount(page(0, 0), 1), 0, b)
                                   << qint64(1) << true;
}

void TestLeftoverLogCheck::logThatBeginsWithAMarkAlone()
{
    QFETCH(QByteArray, file);
    QFETCH(qint64, filePages);
    QFETCH(QByteArray, mark);
    QFETCH(qint64, committedPages);
    QFETCH(bool, fits);
    LeftoverLogCheck::FirstWrite first;
    first.firstPageAlone = true;
    first.committedPages = committedPages;
    first.filePages = filePages;
    const QString mismatch = LeftoverLogCheck::mismatch(file, {mark}, first);
    QVERIFY2(mismatch.isEmpty() == fits, qPrintable(mismatch));
}

QTEST_GUILESS_MAIN(TestLeftoverLogCheck)
#include "tst_leftoverlogcheck.moc"
