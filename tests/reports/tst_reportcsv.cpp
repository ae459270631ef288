// The CSV reports: exact bytes of both layouts, fields that hold separators,
// all-profile reports, and exports that cannot write their file.
#include "reports/Report.h"
#include "tests/reports/ReportFixture.h"

#include <QSignalSpy>
#include <QStringDecoder>
#include <QtTest>

namespace {

const QString kShop = QStringLiteral("http://shop.example/");
const QString kOther = QStringLiteral("http://other.example/");
const QString kGoogle = QStringLiteral("Google_USA_English");
const QString kBing = QStringLiteral("Bing_United Kingdom_English");

// The bytes of a report file: a little-endian byte-order mark, then the text.
QByteArray utf16WithMark(const QString& text)
{
    QByteArray bytes("\xff\xfe", 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xff));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// The text of a report file after its byte-order mark, read as UTF-16LE
// (empty without the mark), so that a failure shows readable text.
QString textAfterMark(const QByteArray& bytes)
{
    if (!bytes.startsWith("\xff\xfe"))
        return QStringLiteral("<no byte-order mark>");
    QStringDecoder decoder(QStringDecoder::Utf16LE);
    return decoder.decode(bytes.mid(2));
}

} // namespace

class TestReportCsv : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_fixture.reset(); }

    void rankHistoryBytes();
    void basicLayout_data();
    void basicLayout();
    void fieldsWithSeparatorsStayWhole();
    void allProfilesBasicReport();
    void emptyPeriodGivesHeadersOnly_data();
    void emptyPeriodGivesHeadersOnly();
    void laterExportReplacesTheFile();
    void unwritableFile_data();
    void unwritableFile();
    void fromTheEventLoop_data();
    void fromTheEventLoop();

private:
    // The report of the shop profile for 2010-06-12, ranks 0 to 30.
    std::unique_ptr<Report> shopReport(const QString& folder = QString());
    QByteArray written(const Report& report) const { return ReportFixture::readBytes(report.reportExportFileName()); }

    std::unique_ptr<ReportFixture> m_fixture;
};

void TestReportCsv::init()
{
    m_fixture = std::make_unique<ReportFixture>();
    ReportFixture& f = *m_fixture;
    // Added out of name order: the reports list keywords as the store orders them.
    f.addKeyword(kShop, QStringLiteral("cheap boots"));
    f.addKeyword(kShop, QStringLiteral("blue shoes"), QStringLiteral("size 42, wide"));
    const QString blue = QStringLiteral("blue shoes");
    const QString boots = QStringLiteral("cheap boots");
    f.addResult(kShop, boots, kGoogle, 3, 4, QStringLiteral("2010-06-12 08:00:00"),
                QStringLiteral("http://shop.example/boots"));
    f.addResult(kShop, blue, kGoogle, 5, 8, QStringLiteral("2010-06-12 08:00:01"),
                QStringLiteral("http://shop.example/blue"));
    // A failed check and a rank outside 0 to 30 are left out.
    f.addResult(kShop, blue, QStringLiteral("Yahoo_USA_English"), -1, 3, QStringLiteral("2010-06-12 08:00:02"));
    f.addResult(kShop, blue, QStringLiteral("AOL_USA_English"), 31, 3, QStringLiteral("2010-06-12 08:00:03"));
    f.addResult(kShop, blue, kBing, 0, 12, QStringLiteral("2010-06-12 23:59:59"));
    // Outside the period, and another profile.
    f.addResult(kShop, blue, kGoogle, 1, 1, QStringLiteral("2010-06-11 23:59:59"));
    f.addResult(kShop, blue, kGoogle, 2, 2, QStringLiteral("2010-06-13 00:00:00"));
    f.addKeyword(kOther, QStringLiteral("anchors"));
    f.addResult(kOther, QStringLiteral("anchors"), kGoogle, 9, 9, QStringLiteral("2010-06-12 10:00:00"));
    // Earlier ranks for the week and month changes.
    f.addResult(kShop, blue, kGoogle, 8, 8, QStringLiteral("2010-06-05 09:00:00"));
    f.addResult(kShop, boots, kGoogle, 2, 2, QStringLiteral("2010-06-05 09:00:00"));
    f.addResult(kShop, blue, kBing, 6, 6, QStringLiteral("2010-05-12 10:00:00"));
}

std::unique_ptr<Report> TestReportCsv::shopReport(const QString& folder)
{
    return m_fixture->dayReport(kShop, QStringLiteral("csv"), 30, folder);
}

void TestReportCsv::rankHistoryBytes()
{
    const auto report = shopReport();
    report->setReportDateFormat(2);
    QVERIFY(report->exportProfileToCsv());
    QCOMPARE(report->reportExportFileName(), m_fixture->exportDir() + QStringLiteral("/shop.example(2010-06-12).csv"));
    const QString expected =
        QStringLiteral("Update Date,Profile,Keyword,Search Engine,Area,Rank,URL,\n"
                       "12-06-2010,http://shop.example/,blue shoes,Google,USA_English,5,http://shop.example/blue,\n"
                       "12-06-2010,http://shop.example/,blue shoes,Bing,United Kingdom_English,0,,\n"
                       "12-06-2010,http://shop.example/,cheap boots,Google,USA_English,3,http://shop.example/boots,\n");
    const QByteArray bytes = written(*report);
    QCOMPARE(textAfterMark(bytes), expected);
    QCOMPARE(bytes, utf16WithMark(expected));
    QVERIFY(ModalSeam::calls().isEmpty());
}

void TestReportCsv::basicLayout_data()
{
    QTest::addColumn<bool>("weekAndMonth");
    QTest::addColumn<bool>("extraInfo");
    QTest::addColumn<QString>("text");
    const QString title = QStringLiteral("shop.example(2010-06-12),,\n");
    QTest::newRow("plain") << false << false
                           << title + "Keyword,Search Engine,Area,Rank,Change,URL,\n"
                                      "blue shoes,Google,USA_English,5,3,http://shop.example/blue,\n"
                                      "blue shoes,Bing,United Kingdom_English,0,-88,,\n"
                                      "cheap boots,Google,USA_English,3,1,http://shop.example/boots,\n";
    QTest::newRow("week and month") << true << false
                                    << title + "Keyword,Search Engine,Area,Rank,Change,Week Change,Month Change,URL,\n"
                                               "blue shoes,Google,USA_English,5,3,3,N,http://shop.example/blue,\n"
                                               "blue shoes,Bing,United Kingdom_English,0,-88,N,-94,,\n"
                                               "cheap boots,Google,USA_English,3,1,-1,N,http://shop.example/boots,\n";
    QTest::newRow("extra info") << false << true
                                << title +
                                       "Keyword,Search Engine,Area,Rank,Change,Extra Info,URL,\n"
                                       "blue shoes,Google,USA_English,5,3,\"size 42, wide\",http://shop.example/blue,\n"
                                       "blue shoes,Bing,United Kingdom_English,0,-88,\"size 42, wide\",,\n"
                                       "cheap boots,Google,USA_English,3,1,,http://shop.example/boots,\n";
    QTest::newRow("both") << true << true
                          << title +
                                 "Keyword,Search Engine,Area,Rank,Change,Week Change,Month Change,Extra Info,URL,\n"
                                 "blue shoes,Google,USA_English,5,3,3,N,\"size 42, wide\",http://shop.example/blue,\n"
                                 "blue shoes,Bing,United Kingdom_English,0,-88,N,-94,\"size 42, wide\",,\n"
                                 "cheap boots,Google,USA_English,3,1,-1,N,,http://shop.example/boots,\n";
}

void TestReportCsv::basicLayout()
{
    QFETCH(bool, weekAndMonth);
    QFETCH(bool, extraInfo);
    QFETCH(QString, text);
    ProgramOptions::instance()->setIsAddWeekMonthColumnForAutoReport(weekAndMonth);
    const auto report = shopReport();
    report->setIsExportExtraInfo(extraInfo);
    QVERIFY(report->doExportBasicCSV());
    QCOMPARE(report->reportExportFileName(), m_fixture->exportDir() + QStringLiteral("/shop.example(2010-06-12).csv"));
    QCOMPARE(textAfterMark(written(*report)), text);
}

void TestReportCsv::fieldsWithSeparatorsStayWhole()
{
    const QString awkward = QStringLiteral("red, \"big\"\nshoes <b>&amp;");
    m_fixture->addKeyword(kShop, awkward, QStringLiteral("line one\r\nline two"));
    m_fixture->addResult(kShop, awkward, QStringLiteral("Google_Côte d'Ivoire_French"), 7, 7,
                         QStringLiteral("2010-06-12 12:00:00"), QStringLiteral("http://shop.example/a,b"));
    const auto report = shopReport();
    report->setIsExportExtraInfo(true);
    QVERIFY(report->doExportBasicCSV());
    const QString line = QStringLiteral("\"red, \"\"big\"\"\nshoes <b>&amp;\",Google,Côte d'Ivoire_French,7,0,"
                                        "\"line one\r\nline two\",\"http://shop.example/a,b\",\n");
    const QByteArray bytes = written(*report);
    QVERIFY2(bytes.contains(utf16WithMark(line).mid(2)), bytes.toHex().constData());

    QVERIFY(report->exportProfileToCsv());
    QVERIFY(written(*report).contains(
        utf16WithMark(QStringLiteral("2010-06-12,http://shop.example/,\"red, \"\"big\"\"\nshoes <b>&amp;\",Google,"
                                     "Côte d'Ivoire_French,7,\"http://shop.example/a,b\",\n"))
            .mid(2)));
}

void TestReportCsv::allProfilesBasicReport()
{
    const auto report = shopReport();
    QVERIFY(report->doExportAllBasicCSV());
    QCOMPARE(report->reportExportFileName(), m_fixture->exportDir() + QStringLiteral("/All profiles(2010-06-12).csv"));
    QCOMPARE(textAfterMark(written(*report)),
             (QStringLiteral("All profiles(2010-06-12),,\n"
                             "Keyword,Search Engine,Area,Rank,Change,URL,\n"
                             "anchors,Google,USA_English,9,0,,\n"
                             "blue shoes,Google,USA_English,5,3,http://shop.example/blue,\n"
                             "blue shoes,Bing,United Kingdom_English,0,-88,,\n"
                             "cheap boots,Google,USA_English,3,1,http://shop.example/boots,\n")));
}

void TestReportCsv::emptyPeriodGivesHeadersOnly_data()
{
    QTest::addColumn<bool>("basic");
    QTest::addColumn<QString>("text");
    QTest::newRow("rank history") << false << "Update Date,Profile,Keyword,Search Engine,Area,Rank,URL,\n";
    QTest::newRow("basic") << true << "shop.example(2011-01-01),,\nKeyword,Search Engine,Area,Rank,Change,URL,\n";
}

void TestReportCsv::emptyPeriodGivesHeadersOnly()
{
    QFETCH(bool, basic);
    QFETCH(QString, text);
    const auto report = shopReport();
    report->setReportDateRange(QDate(2011, 1, 1), QDate(2011, 1, 1));
    QVERIFY(basic ? report->doExportBasicCSV() : report->exportProfileToCsv());
    QCOMPARE(textAfterMark(written(*report)), text);
}

void TestReportCsv::laterExportReplacesTheFile()
{
    const auto report = shopReport();
    QVERIFY(report->doExportBasicCSV());
    QVERIFY(report->exportProfileToCsv());
    QCOMPARE(ReportFixture::entries(m_fixture->exportDir()),
             QStringList{QStringLiteral("shop.example(2010-06-12).csv")});
    QVERIFY(written(*report).startsWith(utf16WithMark(QStringLiteral("Update Date,"))));
}

void TestReportCsv::unwritableFile_data()
{
    QTest::addColumn<int>("exportCall");
    QTest::addColumn<bool>("throughAFile");
    for (int call = 0; call < 4; ++call) {
        QTest::addRow("export %d, missing folder", call) << call << false;
        QTest::addRow("export %d, folder is a file", call) << call << true;
    }
}

void TestReportCsv::unwritableFile()
{
    QFETCH(int, exportCall);
    QFETCH(bool, throughAFile);
    // Tests may run as root, for whom no permission bit refuses a file.
    QString folder = m_fixture->exportDir() + QStringLiteral("/missing");
    if (throughAFile) {
        QFile plain(m_fixture->exportDir() + QStringLiteral("/plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        folder = plain.fileName();
    }
    const auto report = shopReport(folder);
    if (throughAFile)
        ModalSeam::queueAnswer(QMessageBox::Ok);
    bool written = true;
    switch (exportCall) {
    case 0:
        written = report->exportProfileToCsv();
        break;
    case 1:
        written = report->exportAllProfilesToCsv();
        break;
    case 2:
        written = report->doExportBasicCSV();
        break;
    default:
        written = report->doExportAllBasicCSV();
        break;
    }
    const QString name = exportCall % 2 ? QStringLiteral("All profiles(2010-06-12).csv")
                                        : QStringLiteral("shop.example(2010-06-12).csv");
    const QString path = folder + QLatin1Char('/') + name;
    if (!throughAFile) {
        // A missing folder is made, as the automatic export makes its own.
        QVERIFY(written);
        QCOMPARE(report->reportExportFileName(), path);
        QVERIFY(ReportFixture::readBytes(path).startsWith("\xff\xfe"));
        QVERIFY(ModalSeam::calls().isEmpty());
        return;
    }
    QVERIFY(!written);
    QVERIFY(report->reportExportFileName().isEmpty());
    ReportFixture::expectFileFailureWarning(QStringLiteral("Folder Missing"), path);
    QVERIFY(!QFileInfo::exists(path));
}

void TestReportCsv::fromTheEventLoop_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("written") << false;
    QTest::newRow("cancelled") << true;
}

void TestReportCsv::fromTheEventLoop()
{
    // Written a keyword at a time from the event loop, as the report dialog
    // runs it: the same bytes as within the call, progress by keywords, and
    // Cancel keeps the earlier file and leaves nothing else.
    QFETCH(bool, cancel);
    const auto within = shopReport();
    QVERIFY(within->exportAllProfilesToCsv());
    const QByteArray expected = written(*within);
    const QString path = within->reportExportFileName();
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(earlier.write("earlier") == 7);
    earlier.close();

    const auto report = shopReport();
    QList<QPair<int, int>> progress;
    connect(report.get(), &Report::progressChanged, report.get(), [&](int done, int total) {
        progress.append({done, total});
    });
    QSignalSpy finished(report.get(), &Report::pdfReportFinished);
    QVERIFY(report->startCsvReport(Report::CsvReport::AllProfiles));
    QVERIFY(report->isRunning());
    // The file is open already; Cancel before its end gives it up.
    if (cancel)
        report->cancel();
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), !cancel);
    QVERIFY(ModalSeam::calls().isEmpty());
    QCOMPARE(ReportFixture::entries(m_fixture->exportDir()), QStringList{QFileInfo(path).fileName()});
    if (cancel) {
        QVERIFY(report->reportExportFileName().isEmpty());
        QCOMPARE(ReportFixture::readBytes(path), QByteArray("earlier"));
        return;
    }
    QCOMPARE(report->reportExportFileName(), path);
    QCOMPARE(textAfterMark(written(*report)), textAfterMark(expected));
    // Three keywords of two profiles.
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last(), qMakePair(3, 3));
}

QTEST_MAIN(TestReportCsv)
#include "tst_reportcsv.moc"
