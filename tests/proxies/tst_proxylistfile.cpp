// Reading proxy list files (outside input: size, encoding, line ends, fields)
// and the assigned-area values the area tab writes.

#include "core/model/ProxyItem.h"
#include "dialogs/proxies/ProxyAreaValue.h"
#include "dialogs/proxies/ProxyListFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using Entry = ProxyListFile::Entry;
// Registers Entry with Qt's metatype system so it can be held in a QVariant.
Q_DECLARE_METATYPE(Entry)

namespace {

// Renders each entry as [address|port|country|username|password], joined by single spaces, so a
// whole list compares as one string; an empty list gives an empty string.
QString describe(const QList<Entry>& entries)
{
    QStringList lines;
    for (const Entry& e : entries)
        lines << QStringLiteral("[%1|%2|%3|%4|%5]").arg(e.address).arg(e.port).arg(e.country, e.username, e.password);
    return lines.join(QLatin1Char(' '));
}

} // namespace

class TestProxyListFile : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void loadRefusesWhatIsNoList_data();
    void loadRefusesWhatIsNoList();
    void loadReadsAFileOfTheLimit();

    void areaValueEdits();
    void areaEntryMatching_data();
    void areaEntryMatching();
    void areaOfLastBindingProxy();
};

// Each row gives raw file bytes, the expected rendering from describe and how many lines are
// reported skipped. Blank lines are not counted: in the blank-and-comma-only row only " , , " and
// ",,," count, giving 2.
void TestProxyListFile::parse_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("entries");
    QTest::addColumn<int>("skipped");

    QTest::newRow("help text samples") << QByteArray("100.1.1.1, 80, USA, , ,\n200.1.1.1, 8080, United Kingdom, "
                                                     "name, psd \n")
                                       << "[100.1.1.1|80|USA||] [200.1.1.1|8080|United Kingdom|name|psd]" << 0;
    QTest::newRow("crlf line ends") << QByteArray("1.1.1.1,80,USA,u,p\r\n2.2.2.2,81,Germany\r\n")
                                    << "[1.1.1.1|80|USA|u|p] [2.2.2.2|81|Germany||]" << 0;
    QTest::newRow("utf-8 mark dropped, text read as utf-8")
        << QByteArray("\xEF\xBB\xBF"
                      "1.1.1.1,80,USA,j\xC3\xB6rg,pw\n")
        << QString::fromUtf8("[1.1.1.1|80|USA|j\xC3\xB6rg|pw]") << 0;
    QTest::newRow("latin-1 without mark")
        << QByteArray("1.1.1.1,80,USA,j\xF6rg\n") << QString::fromUtf8("[1.1.1.1|80|USA|j\xC3\xB6rg|]") << 0;
    // The empty second field is dropped, so 8080 becomes the port and USA the country.
    QTest::newRow("empty field moves later ones forward")
        << QByteArray("1.1.1.1,,8080,USA\n") << "[1.1.1.1|8080|USA||]" << 0;
    QTest::newRow("sixth field ignored") << QByteArray("1.1.1.1,80,USA,u,p,extra,more\n") << "[1.1.1.1|80|USA|u|p]"
                                         << 0;
    QTest::newRow("address alone: no port") << QByteArray("1.1.1.1\n2.2.2.2,3128\n") << "[2.2.2.2|3128|||]" << 1;
    QTest::newRow("port not a number") << QByteArray("1.1.1.1,80a,USA\n1.1.1.2,http,USA\n") << "" << 2;
    // Accepted ports run from 1 to 65535. Here 0, 65536, -80 and 99999999999 are rejected (4
    // skipped) and 1 and 65535 are kept.
    QTest::newRow("ports at and beyond the ends")
        << QByteArray("1.1.1.1,0\n1.1.1.2,1\n1.1.1.3,65535\n1.1.1.4,65536\n1.1.1.5,-80\n1.1.1.6,99999999999\n")
        << "[1.1.1.2|1|||] [1.1.1.3|65535|||]" << 4;
    // The header counts as a skipped line because its port field is not a number.
    QTest::newRow("header line skipped") << QByteArray("address,port,country,user,password\n1.1.1.1,80,USA\n")
                                         << "[1.1.1.1|80|USA||]" << 1;
    QTest::newRow("blank and comma-only lines")
        << QByteArray("\n\n , , \n\r\n1.1.1.1,80,USA\n,,,\n") << "[1.1.1.1|80|USA||]" << 2;
    QTest::newRow("carriage returns alone end lines") << QByteArray("1.1.1.1,80,USA,u,secret\r2.2.2.2,81,Germany\r")
                                                      << "[1.1.1.1|80|USA|u|secret] [2.2.2.2|81|Germany||]" << 0;
    // The explicit length 16 keeps the embedded zero bytes, which would otherwise end the literal
    // at the first one.
    QTest::newRow("UTF-16 after its byte-order mark") << QByteArray("\xFF\xFE"
                                                                    "1\0.\0"
                                                                    "2\0,\0"
                                                                    "8\0"
                                                                    "0\0\n\0",
                                                                    16)
                                                      << "[1.2|80|||]" << 0;
    // Empty input still reports Read, with no entries and nothing skipped.
    QTest::newRow("empty file") << QByteArray() << "" << 0;
    QTest::newRow("line feeds only") << QByteArray("\n\n\n") << "" << 0;
}

void TestProxyListFile::parse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, entries);
    QFETCH(int, skipped);
    ProxyListFile file;
    // Every row expects Read: bad lines are skipped and counted, and never fail the parse.
    QCOMPARE(file.parse(bytes), ProxyListFile::Status::Read);
    QCOMPARE(describe(file.entries()), entries);
    QCOMPARE(file.skippedLines(), skipped);
}

void TestProxyListFile::loadRefusesWhatIsNoList_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::newRow("missing file") << "missing" << int(ProxyListFile::Status::Unreadable);
    QTest::newRow("a folder") << "folder" << int(ProxyListFile::Status::Unreadable);
    QTest::newRow("one byte over the limit") << "large" << int(ProxyListFile::Status::TooLarge);
}

void TestProxyListFile::loadRefusesWhatIsNoList()
{
    QFETCH(QString, kind);
    QFETCH(int, status);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("list.csv"));
    if (kind == QLatin1String("folder")) {
        path = dir.path();
    } else if (kind == QLatin1String("large")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray line("10.0.0.1,8080,USA,user,password\n");
        QByteArray bytes;
        // Whole lines are appended until the buffer passes maxBytes, then exactly maxBytes + 1
        // bytes are written, one byte over the limit.
        while (bytes.size() <= ProxyListFile::maxBytes)
            bytes += line;
        file.write(bytes.left(ProxyListFile::maxBytes + 1));
    }
    ProxyListFile file;
    // The earlier parse leaves entries behind, so the empty check below shows that a refused load
    // clears them.
    file.parse("1.1.1.1,80,USA\n");
    QCOMPARE(int(file.load(path)), status);
    QVERIFY(file.entries().isEmpty());
}

void TestProxyListFile::loadReadsAFileOfTheLimit()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.csv"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    const QByteArray first("10.0.0.1,8080,USA\n");
    // The file is exactly maxBytes long: one line padded with line feeds, which add no entries.
    out.write(first + QByteArray(ProxyListFile::maxBytes - first.size(), '\n'));
    out.close();
    ProxyListFile file;
    QCOMPARE(file.load(path), ProxyListFile::Status::Read);
    QCOMPARE(describe(file.entries()), QStringLiteral("[10.0.0.1|8080|USA||]"));
}

void TestProxyListFile::areaValueEdits()
{
    // An entry joins profile and key with '#'; the profile is kept as given, scheme and slash
    // included.
    const QString a = ProxyAreaValue::entry(QStringLiteral("http://a.com/"), QStringLiteral("Google_USA_English"));
    const QString b = ProxyAreaValue::entry(QStringLiteral("b.net"), QStringLiteral("Ask_USA_English"));
    QCOMPARE(a, QStringLiteral("http://a.com/#Google_USA_English"));
    QCOMPARE(ProxyAreaValue::appended(QString(), a), a);
    // Trailing empty items (",,") are dropped before appending, so a single comma separates the
    // two entries.
    QCOMPARE(ProxyAreaValue::appended(a + QStringLiteral(",,"), b), a + QLatin1Char(',') + b);
    // Only the first copy goes: an entry held twice stays bound.
    QCOMPARE(ProxyAreaValue::withoutFirst(QStringList{a, b, a}.join(QLatin1Char(',')), a), b + QLatin1Char(',') + a);
    // Removing an absent entry leaves the value unchanged; removing the only entry leaves an empty
    // string.
    QCOMPARE(ProxyAreaValue::withoutFirst(b, a), b);
    QCOMPARE(ProxyAreaValue::withoutFirst(a, a), QString());
}

void TestProxyListFile::areaEntryMatching_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("binds");
    // Together the rows show that the profile and the key must match exactly and case-sensitively,
    // that '#' is required, and that text after a second '#' is ignored.
    QTest::newRow("exact") << "a.com#Ask_USA_English" << true;
    QTest::newRow("text after a second # is no part of the key") << "a.com#Ask_USA_English#x" << true;
    QTest::newRow("other key") << "a.com#Ask_USA_Spanish" << false;
    QTest::newRow("key case differs") << "a.com#ask_USA_English" << false;
    QTest::newRow("other profile") << "a.co#Ask_USA_English" << false;
    QTest::newRow("no #") << "a.comAsk_USA_English" << false;
}

void TestProxyListFile::areaEntryMatching()
{
    QFETCH(QString, entry);
    QFETCH(bool, binds);
    QCOMPARE(ProxyAreaValue::binds(entry, QStringLiteral("a.com"), QStringLiteral("Ask_USA_English")), binds);
}

void TestProxyListFile::areaOfLastBindingProxy()
{
    // owned keeps the items alive for the whole test; proxies holds raw pointers to them in
    // insertion order for areaOf.
    std::vector<std::unique_ptr<ProxyItem>> owned;
    QList<ProxyItem*> proxies;
    const auto add = [&](const QString& country, const QString& engines) {
        owned.push_back(std::make_unique<ProxyItem>());
        owned.back()->country = country;
        owned.back()->engines = engines;
        proxies.append(owned.back().get());
    };
    add(QStringLiteral("USA"), QStringLiteral("a.com#Ask_USA_English,a.com#Google_USA_English"));
    add(QStringLiteral("Germany"), QStringLiteral("b.com#Ask_USA_English"));
    add(QStringLiteral("Japan"), QStringLiteral(",a.com#Ask_USA_English,"));
    const QString ask = QStringLiteral("Ask_USA_English");
    // Both USA (first) and Japan (third) bind a.com with Ask, and the last binding proxy gives the
    // area, so the result is Japan. Germany binds b.com only, and Japan's leading and trailing
    // commas do not stop the match.
    QCOMPARE(ProxyAreaValue::areaOf(proxies, QStringLiteral("a.com"), ask), QStringLiteral("Japan"));
    QCOMPARE(ProxyAreaValue::areaOf(proxies, QStringLiteral("a.com"), QStringLiteral("Google_USA_English")),
             QStringLiteral("USA"));
    // When no proxy binds the pair, the result is an empty string.
    QCOMPARE(ProxyAreaValue::areaOf(proxies, QStringLiteral("c.com"), ask), QString());
}

// Nothing here needs widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestProxyListFile)
#include "tst_proxylistfile.moc"
