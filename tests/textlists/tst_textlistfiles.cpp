// The three text lists a user imports (keyword lists, proxy lists, profile
// lists) are read by one reader: each bad file is refused by all three, each
// good file in an odd encoding or with odd line ends is read by all three.

#include "core/BoundedTextFile.h"
#include "core/model/KeywordTextFile.h"
#include "dialogs/profilefiles/ProfileListFile.h"
#include "dialogs/proxies/ProxyListFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

// Lets the Status enum serve as a data column in QTest tables.
Q_DECLARE_METATYPE(BoundedTextFile::Status)

namespace {

// Two proxies, which read as two keywords or as two profiles as well.
const QString twoLines = QStringLiteral("10.0.0.1,8080,USA,j\u00f6rg,secret\n10.0.0.2,8081,Japan\n");

// Encodes text in the given encoding and puts a byte-order mark in front only when mark is true.
// Without the mark, the UTF-16 of this ASCII-heavy text is full of zero bytes, and the bad-file
// table expects it to be refused.
QByteArray encoded(QStringConverter::Encoding encoding, const QString& text, bool mark)
{
    QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

// Returns the first 4096 bytes of this test's own executable as a sample of binary data. It is
// empty when the file cannot be opened, which the size check in the test then reports.
QByteArray programStart()
{
    QFile program(QCoreApplication::applicationFilePath());
    return program.open(QIODevice::ReadOnly) ? program.read(4096) : QByteArray();
}

// Reads an image from the resources beside the test data. It is empty when the file is missing,
// which the size check also catches.
QByteArray picture()
{
    QFile png(QStringLiteral(QUORVANE_TEST_DATA_DIR "/../../resources/proxy.png"));
    return png.open(QIODevice::ReadOnly) ? png.readAll() : QByteArray();
}

} // namespace

class TestTextListFiles : public QObject
{
    Q_OBJECT

private slots:
    void badFilesAreRefusedByEveryList_data();
    void badFilesAreRefusedByEveryList();
    void oddButGoodFilesReadAlike_data();
    void oddButGoodFilesReadAlike();

private:
    // Writes bytes to a new numbered file in the temporary folder. Returns its path, or an empty
    // string when opening or writing fails.
    QString write(const QByteArray& bytes);

    // Holds every file the rows write and is removed with them when the test object is destroyed.
    QTemporaryDir m_folder;
    // Counter that makes each file name unique across rows.
    int m_files = 0;
};

QString TestTextListFiles::write(const QByteArray& bytes)
{
    // Pre-increment, so the files are named list1.txt, list2.txt and so on.
    const QString path = m_folder.filePath(QStringLiteral("list%1.txt").arg(++m_files));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

void TestTextListFiles::badFilesAreRefusedByEveryList_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<BoundedTextFile::Status>("status");
    const auto notText = BoundedTextFile::Status::NotText;
    QTest::newRow("UTF-16 LE without a byte-order mark")
        << encoded(QStringConverter::Utf16LE, twoLines, false) << notText;
    QTest::newRow("UTF-16 BE without a byte-order mark")
        << encoded(QStringConverter::Utf16BE, twoLines, false) << notText;
    QTest::newRow("a program") << programStart() << notText;
    QTest::newRow("a picture") << picture() << notText;
    // qCompress of 20 copies of the two lines, which gives binary bytes.
    QTest::newRow("compressed text") << qCompress(twoLines.toUtf8().repeated(20)) << notText;
    // The replacement is a 3-byte array so that the zero byte is kept; a plain C string would end
    // at it.
    QTest::newRow("one zero byte inside") << twoLines.toUtf8().replace("USA", QByteArray("U\0A", 3)) << notText;
    QTest::newRow("terminal escapes") << QByteArray("\x1b[1mseo\x1b[0m\n") << notText;
    QTest::newRow("UTF-16 with its mark, holding zero characters")
        << encoded(QStringConverter::Utf16LE, QStringView(u"alpha\0beta", 10).toString(), true) << notText;
    // Some 50 MB: the size a list of profiles froze the window with.
    QTest::newRow("50 MB of profiles") << twoLines.toUtf8().repeated(50 * 1024 * 1024 / twoLines.size())
                                       << BoundedTextFile::Status::TooLarge;
}

void TestTextListFiles::badFilesAreRefusedByEveryList()
{
    QFETCH(QByteArray, bytes);
    QFETCH(BoundedTextFile::Status, status);
    // Every row needs more than 8 bytes, which also catches an empty sample from programStart or
    // picture.
    QVERIFY(bytes.size() > 8);
    const QString path = write(bytes);
    QVERIFY(!path.isEmpty());

    // All three readers must return the row's status and hold no lines, no entries and no
    // skipped-line count.
    const KeywordTextFile::Loaded keywords = KeywordTextFile::load(path);
    QCOMPARE(keywords.status, status);
    QVERIFY(keywords.lines.isEmpty());
    ProxyListFile proxies;
    QCOMPARE(proxies.load(path), status);
    QVERIFY(proxies.entries().isEmpty());
    QCOMPARE(proxies.skippedLines(), 0);
    // profiles starts out non-empty, so the check below proves that a refused load clears it.
    QString profiles = QStringLiteral("left over");
    QCOMPARE(ProfileListFile::load(path, &profiles), status);
    QVERIFY(profiles.isEmpty());
}

void TestTextListFiles::oddButGoodFilesReadAlike_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("UTF-16 LE with its mark") << encoded(QStringConverter::Utf16LE, twoLines, true);
    QTest::newRow("UTF-16 BE with its mark") << encoded(QStringConverter::Utf16BE, twoLines, true);
    QTest::newRow("UTF-8 with its mark") << encoded(QStringConverter::Utf8, twoLines, true);
    QTest::newRow("Latin-1") << encoded(QStringConverter::Latin1, twoLines, false);
    // Each newline becomes a lone carriage return.
    QTest::newRow("line ends of old Macs") << twoLines.toUtf8().replace('\n', '\r');
    QTest::newRow("line ends of Windows") << twoLines.toUtf8().replace("\n", "\r\n");
    // A tab after each comma; all three readers must still give the same fields.
    QTest::newRow("tabs around the fields") << twoLines.toUtf8().replace(",", ",\t");
}

void TestTextListFiles::oddButGoodFilesReadAlike()
{
    QFETCH(QByteArray, bytes);
    const QString path = write(bytes);
    QVERIFY(!path.isEmpty());

    // The same two lines must come out of every encoding and line-end variant.
    const KeywordTextFile::Loaded keywords = KeywordTextFile::load(path);
    QCOMPARE(keywords.status, BoundedTextFile::Status::Read);
    QCOMPARE(keywords.lines.size(), 2);
    // keywordOf is expected to give the text before the first comma of the second line.
    QCOMPARE(KeywordTextFile::keywordOf(keywords.lines.at(1)), QStringLiteral("10.0.0.2"));

    ProxyListFile proxies;
    QCOMPARE(proxies.load(path), BoundedTextFile::Status::Read);
    QCOMPARE(proxies.entries().size(), 2);
    // The non-ASCII user name must decode the same from every encoding in the table.
    QCOMPARE(proxies.entries().at(0).username, QStringLiteral("j\u00f6rg"));
    QCOMPARE(proxies.entries().at(0).password, QStringLiteral("secret"));
    QCOMPARE(proxies.entries().at(1).port, 8081);

    QString text;
    QCOMPARE(ProfileListFile::load(path, &text), BoundedTextFile::Status::Read);
    // For the first entry, the keywords are expected to be the four fields after the first one.
    const QList<ProfileListFile::Entry> profiles = ProfileListFile::read(text);
    QCOMPARE(profiles.size(), 2);
    QCOMPARE(profiles.at(0).keywords, (QStringList{"8080", "USA", "j\u00f6rg", "secret"}));
}

// QTEST_GUILESS_MAIN builds a QCoreApplication, which programStart needs for applicationFilePath.
QTEST_GUILESS_MAIN(TestTextListFiles)
#include "tst_textlistfiles.moc"
