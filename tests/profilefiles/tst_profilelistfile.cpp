// The profile list file: what a line means when read, the exact bytes
// written, and the text of files in other encodings.
#include "core/BoundedTextFile.h"
#include "dialogs/profilefiles/ProfileListFile.h"

#include <QtTest>

class TestProfileListFile : public QObject
{
    Q_OBJECT

private slots:
    void readsLines_data();
    void readsLines();
    void writesSortedLines();
    void writtenFileReadsBack();
    void decodesBytes_data();
    void decodesBytes();
};

void TestProfileListFile::readsLines_data()
{
    // The raw text the file would hold, passed to the reader as it is.
    QTest::addColumn<QString>("text");
    // One entry a line: shown name | address | keywords joined by "+".
    QTest::addColumn<QStringList>("entries");
    // Each line is one entry; when the address needs no cleaning, the shown name and the address
    // are the same.
    QTest::newRow("LF") << "a.com,k1,k2\nb.com,k3\n" << QStringList({"a.com|a.com|k1+k2", "b.com|b.com|k3"});
    QTest::newRow("CRLF and blank lines") << "a.com,k1\r\n\r\n\r\nb.com,k3\r\n   \r\n"
                                          << QStringList({"a.com|a.com|k1", "b.com|b.com|k3"});
    // A bare CR also ends a line, so old-style line endings split the same way as LF and CRLF.
    QTest::newRow("CR only") << "a.com,k1\rb.com,k2\r" << QStringList({"a.com|a.com|k1", "b.com|b.com|k2"});
    // The shown name loses its leading blanks but keeps its trailing one; the address also loses
    // the trailing blank and one "/"; inner runs of blanks and tabs in keywords collapse to a
    // single space.
    QTest::newRow("blanks simplified") << "  www.a.com/ ,  blue   widgets ,red\twidgets\n"
                                       << QStringList({"www.a.com/ |www.a.com|blue widgets+red widgets"});
    // Only one trailing slash is dropped: "a.com//" becomes "a.com/".
    QTest::newRow("one slash of two") << "a.com//,k\n" << QStringList({"a.com//|a.com/|k"});
    QTest::newRow("address only, with and without comma") << "a.com,\nb.com\n"
                                                          << QStringList({"a.com|a.com|", "b.com|b.com|"});
    // Empty and blank-only keywords are dropped, and a repeat keeps only its first place, so
    // k1,,,k1,k2,k1 reads as k1 then k2.
    QTest::newRow("empty and repeated keywords") << "a.com,k1,,  ,k1,k2,k1\n" << QStringList({"a.com|a.com|k1+k2"});
    // "/" turns into an empty address once its slash is removed, so that line is dropped like the
    // lines of commas and blanks.
    QTest::newRow("lines without an address") << ",,,\n , ,\n/,k\nb.com,k\n" << QStringList({"b.com|b.com|k"});
    // Reading does not merge entries: the same address twice gives two entries.
    QTest::newRow("same address twice") << "a.com,k1\na.com,k2\n" << QStringList({"a.com|a.com|k1", "a.com|a.com|k2"});
    QTest::newRow("empty") << "" << QStringList();
}

void TestProfileListFile::readsLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, entries);
    QStringList read;
    // Joins each entry as name|address|keywords, so the whole entry is checked with one string
    // comparison.
    for (const ProfileListFile::Entry& entry : ProfileListFile::read(text))
        read.append(entry.shownName + u'|' + entry.url + u'|' + entry.keywords.join(u'+'));
    QCOMPARE(read, entries);
}

void TestProfileListFile::writesSortedLines()
{
    // By character code, upper case first; no quoting, "\n" alone, a profile
    // without keywords keeps its ",".
    const QByteArray bytes = ProfileListFile::write(
        {{"beta", {"x"}}, {"Alpha", {"k2", "K1"}}, {"alpha", {}}, {"caf\u00e9.com", {"na\u00efve"}}});
    // Sorted by character code: "Alpha" comes before "alpha" because 'A' (0x41) is below 'a'
    // (0x61), and "K1" comes before "k2" in the same way; é and ï are written as their UTF-8
    // bytes.
    QCOMPARE(bytes, QByteArray("Alpha,K1,k2\nalpha,\nbeta,x\ncaf\xc3\xa9.com,na\xc3\xafve\n"));
}

void TestProfileListFile::writtenFileReadsBack()
{
    const QByteArray bytes = ProfileListFile::write({{"www.b.com", {"z", "a b"}}, {"www.a.com", {}}});
    const QList<ProfileListFile::Entry> entries = ProfileListFile::read(BoundedTextFile::decode(bytes));
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0).url, QStringLiteral("www.a.com"));
    QVERIFY(entries.at(0).keywords.isEmpty());
    // The keyword with a blank survives the round trip and sorts before "z".
    QCOMPARE(entries.at(1).keywords, QStringList({"a b", "z"}));
}

void TestProfileListFile::decodesBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9,k\n") << QStringLiteral("caf\u00e9,k\n");
    // The UTF-8 byte-order mark is removed and is not part of the text.
    QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf"
                                                   "a.com,k\n")
                                     << QStringLiteral("a.com,k\n");
    // The lone 0xE9 is not valid UTF-8, so the text is read as Latin-1, where that byte is é.
    QTest::newRow("Latin-1") << QByteArray("caf\xe9,k\n") << QStringLiteral("caf\u00e9,k\n");
    // A lead byte with nothing after it also makes the bytes invalid UTF-8, so the Latin-1 reading
    // gives Ã instead of dropping the byte.
    QTest::newRow("cut-off sequence") << QByteArray("a,\xc3") << QStringLiteral("a,\u00c3");
}

void TestProfileListFile::decodesBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(BoundedTextFile::decode(bytes), text);
}

QTEST_GUILESS_MAIN(TestProfileListFile)
#include "tst_profilelistfile.moc"
