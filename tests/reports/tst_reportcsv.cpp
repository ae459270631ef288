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
    // FF FE is the little-endian UTF-16 byte-order mark. Each QChar then goes low byte first; 'A'
    // gives 41 00, and a character beyond the BMP gives two surrogate QChars written this way.
    QByteArray bytes("\xff\xfe", 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xff));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// A CSV field as the rank-history layout writes it, with its ",".
QString csvField(const QString& field)
{
    // A field is quoted only when it holds a comma, a quote, CR or LF, and inner quotes are
    // doubled. So size 42, wide becomes "size 42, wide", and a"b becomes "a""b",.
    const bool quote = field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) ||
                       field.contains(QLatin1Char('\r')) || field.contains(QLatin1Char('\n'));
    if (!quote)
        return field + QLatin1Char(',');
    return QLatin1Char('"') + QString(field).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QStringLiteral("\",");
}

// The text of a report file after its byte-order mark, read as UTF-16LE
// (empty without the mark), so that a failure shows readable text.
QString textAfterMark(const QByteArray& bytes)
{
    // Without the mark, a marker text is returned instead of decoded bytes, so a comparison fails
    // with something readable.
    if (!bytes.startsWith("\xff\xfe"))
        return QStringLiteral("<no byte-order mark>");
    QStringDecoder decoder(QStringDecoder::Utf16LE);
    // Decoding starts after the two mark bytes.
    return decoder.decode(bytes.mid(2));
}

} // namespace

class TestReportCsv : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // Destroying the fixture after each test function resets the modal seam and the clock and
    // closes the store before the next init.
    void cleanup() { m_fixture.reset(); }

    void rankHistoryBytes();
    void basicLayout_data();
    void basicLayout();
    void fieldsWithSeparatorsStayWhole();
    void firstCheckHasNoChange();
    void allProfilesBasicReport();
    void emptyPeriodGivesHeadersOnly_data();
    void emptyPeriodGivesHeadersOnly();
    void laterExportReplacesTheFile();
    void unwritableFile_data();
    void unwritableFile();
    void fromTheEventLoop_data();
    void fromTheEventLoop();
    void rankHistoryAsTheDatabaseLayerReadsIt_data();
    void rankHistoryAsTheDatabaseLayerReadsIt();

private:
    // The report of the shop profile for 2010-06-12, ranks 0 to 30.
    std::unique_ptr<Report> shopReport(const QString& folder = QString());
    // Reads the file the report last recorded; empty when it cannot be opened, for example after a
    // failed export left no name.
    QByteArray written(const Report& report) const { return ReportFixture::readBytes(report.reportExportFileName()); }

    // Rows whose values the report's reading could get wrong.
    void addAwkwardRows();

    // Made anew in init for every test function, so each starts on a fresh data file.
    std::unique_ptr<ReportFixture> m_fixture;
};

void TestReportCsv::init()
{
    m_fixture = std::make_unique<ReportFixture>();
    ReportFixture& f = *m_fixture;
    // Added out of name order: the reports list keywords as the store orders them.
    f.addKeyword(kShop, QStringLiteral("cheap boots"));
    // The extra info holds a comma, so the extra-info column must quote it.
    f.addKeyword(kShop, QStringLiteral("blue shoes"), QStringLiteral("size 42, wide"));
    const QString blue = QStringLiteral("blue shoes");
    const QString boots = QStringLiteral("cheap boots");
    // Change is previous minus current: cheap boots goes from 4 to 3, giving a change of 1.
    f.addResult(kShop, boots, kGoogle, 3, 4, QStringLiteral("2010-06-12 08:00:00"),
                QStringLiteral("http://shop.example/boots"));
    // blue shoes on Google goes from 8 to 5, giving 3.
    f.addResult(kShop, blue, kGoogle, 5, 8, QStringLiteral("2010-06-12 08:00:01"),
                QStringLiteral("http://shop.example/blue"));
    // A failed check and a rank outside 0 to 30 are left out.
    f.addResult(kShop, blue, QStringLiteral("Yahoo_USA_English"), -1, 3, QStringLiteral("2010-06-12 08:00:02"));
    f.addResult(kShop, blue, QStringLiteral("AOL_USA_English"), 31, 3, QStringLiteral("2010-06-12 08:00:03"));
    // One second before midnight is still in the report day. Current rank 0 against previous 12
    // gives -88, since 0 counts as 100 here (12 - 100).
    f.addResult(kShop, blue, kBing, 0, 12, QStringLiteral("2010-06-12 23:59:59"));
    // Outside the period, and another profile.
    f.addResult(kShop, blue, kGoogle, 1, 1, QStringLiteral("2010-06-11 23:59:59"));
    f.addResult(kShop, blue, kGoogle, 2, 2, QStringLiteral("2010-06-13 00:00:00"));
    f.addKeyword(kOther, QStringLiteral("anchors"));
    // Only the all-profile reports show this keyword, with change 0 (9 to 9).
    f.addResult(kOther, QStringLiteral("anchors"), kGoogle, 9, 9, QStringLiteral("2010-06-12 10:00:00"));
    // Earlier ranks for the week and month changes.
    f.addResult(kShop, blue, kGoogle, 8, 8, QStringLiteral("2010-06-05 09:00:00"));
    f.addResult(kShop, boots, kGoogle, 2, 2, QStringLiteral("2010-06-05 09:00:00"));
    // Month change for Bing: 6 a month earlier against 0 counted as 100 gives -94. Rows with no
    // such earlier rank show N.
    f.addResult(kShop, blue, kBing, 6, 6, QStringLiteral("2010-05-12 10:00:00"));
}

std::unique_ptr<Report> TestReportCsv::shopReport(const QString& folder)
{
    // All CSV tests use this one-day report with ranks 0 to 30 unless they change its range
    // afterwards.
    return m_fixture->dayReport(kShop, QStringLiteral("csv"), 30, folder);
}

void TestReportCsv::rankHistoryBytes()
{
    const auto report = shopReport();
    // Date format 2 writes day first, 12-06-2010, matching the dd-MM-yyyy entry at index 2 below.
    report->setReportDateFormat(2);
    QVERIFY(report->exportProfileToCsv());
    // The file is named after the profile's host and the start date.
    QCOMPARE(report->reportExportFileName(), m_fixture->exportDir() + QStringLiteral("/shop.example(2010-06-12).csv"));
    // The rank-history layout has no change column, and the Bing row keeps its empty URL as an
    // empty field. The order follows the store, not insertion: cheap boots was added first yet
    // comes after blue shoes.
    const QString expected =
        QStringLiteral("Update Date,Profile,Keyword,Search Engine,Area,Rank,URL,\n"
                       "12-06-2010,http://shop.example/,blue shoes,Google,USA_English,5,http://shop.example/blue,\n"
                       "12-06-2010,http://shop.example/,blue shoes,Bing,United Kingdom_English,0,,\n"
                       "12-06-2010,http://shop.example/,cheap boots,Google,USA_English,3,http://shop.example/boots,\n");
    const QByteArray bytes = written(*report);
    QCOMPARE(textAfterMark(bytes), expected);
    // Comparing the decoded text first gives a readable failure; the byte comparison then also
    // checks the mark and the byte order.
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
    // The week and month columns are driven by the program option, while extra info is set on the
    // report itself.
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
    // The keyword holds a comma, quotes, a newline and HTML entities, and the extra info holds CR
    // LF. Each must stay a single quoted field.
    m_fixture->addKeyword(kShop, awkward, QStringLiteral("line one\r\nline two"));
    m_fixture->addResult(kShop, awkward, QStringLiteral("Google_Côte d'Ivoire_French"), 7, 7,
                         QStringLiteral("2010-06-12 12:00:00"), QStringLiteral("http://shop.example/a,b"));
    const auto report = shopReport();
    report->setIsExportExtraInfo(true);
    QVERIFY(report->doExportBasicCSV());
    // Change is 0 because the previous and current ranks are both 7. The URL is quoted for its
    // comma.
    const QString line = QStringLiteral("\"red, \"\"big\"\"\nshoes <b>&amp;\",Google,Côte d'Ivoire_French,7,0,"
                                        "\"line one\r\nline two\",\"http://shop.example/a,b\",\n");
    const QByteArray bytes = written(*report);
    // mid(2) drops the mark so the encoded line can be found anywhere in the file. On failure the
    // bytes are shown as hex.
    QVERIFY2(bytes.contains(utf16WithMark(line).mid(2)), bytes.toHex().constData());

    // Exporting again on the same report gives the rank-history layout of the same row, with the
    // date as yyyy-MM-dd.
    QVERIFY(report->exportProfileToCsv());
    QVERIFY(written(*report).contains(
        utf16WithMark(QStringLiteral("2010-06-12,http://shop.example/,\"red, \"\"big\"\"\nshoes <b>&amp;\",Google,"
                                     "Côte d'Ivoire_French,7,\"http://shop.example/a,b\",\n"))
            .mid(2)));
}

void TestReportCsv::firstCheckHasNoChange()
{
    // Previous rank 0: a first check when no check stored a time, an
    // earlier "not found" (counted as 100) when one did.
    m_fixture->addKeyword(kShop, QStringLiteral("new boots"));
    m_fixture->addKeyword(kShop, QStringLiteral("lost boots"));
    const QString insert = QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, lup_rank, lup_time, "
                                          "nup_rank, nup_url, nup_time, pro_url) VALUES(?, ?, ?, 0, ?, 5, '', ?, ?)");
    // An empty previous time with previous rank 0 makes a first check, shown as N.
    StoreFixture::rows(m_fixture->dataFile(), insert,
                       {QStringLiteral("new boots"), QStringLiteral("Google"), QStringLiteral("USA_English"),
                        QStringLiteral(""), QStringLiteral("2010-06-12 09:00:00"), kShop});
    // A previous time with previous rank 0 counts that rank as 100, so the change is 100 - 5 = 95.
    StoreFixture::rows(m_fixture->dataFile(), insert,
                       {QStringLiteral("lost boots"), QStringLiteral("Google"), QStringLiteral("USA_English"),
                        QStringLiteral("2010-06-11 09:00:00"), QStringLiteral("2010-06-12 09:00:00"), kShop});
    const auto report = shopReport();
    QVERIFY(report->doExportBasicCSV());
    const QString text = textAfterMark(written(*report));
    QVERIFY2(text.contains(QLatin1String("\nnew boots,Google,USA_English,5,N,,\n")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("\nlost boots,Google,USA_English,5,95,,\n")), qPrintable(text));
}

void TestReportCsv::allProfilesBasicReport()
{
    const auto report = shopReport();
    QVERIFY(report->doExportAllBasicCSV());
    // The all-profile report is named "All profiles" plus the date, whichever profile the report
    // holds.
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
    // The basic layout's title still carries the range's start date when no row falls in it.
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
    // Both layouts use the same file name, so the second export replaces the first. Only that one
    // file remains, and it begins with the rank-history header.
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
    // Calls 0 and 2 cover one profile and calls 1 and 3 cover all profiles, for each of the two
    // ways the folder can fail.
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
        // The export folder path names an ordinary file, so no folder can be made there.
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
    // Odd calls are the all-profile exports, which write the "All profiles" name.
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
    // After a failed export the report records no file name.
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
    // The bytes written within one call are the reference for the event-loop run.
    QVERIFY(within->exportAllProfilesToCsv());
    const QByteArray expected = written(*within);
    const QString path = within->reportExportFileName();
    QFile earlier(path);
    // Replacing that file with "earlier" shows whether a cancelled run left it untouched.
    QVERIFY(earlier.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(earlier.write("earlier") == 7);
    earlier.close();

    const auto report = shopReport();
    QList<QPair<int, int>> progress;
    connect(report.get(), &Report::progressChanged, report.get(), [&](int done, int total) {
        progress.append({done, total});
    });
    QSignalSpy finished(report.get(), &Report::pdfReportFinished);
    // startCsvReport returns at once with the report still running; the result comes later through
    // pdfReportFinished with a success flag.
    QVERIFY(report->startCsvReport(Report::CsvReport::AllProfiles));
    QVERIFY(report->isRunning());
    // The file is open already; Cancel before its end gives it up.
    if (cancel)
        report->cancel();
    // wait() runs the event loop that writes the report keyword by keyword, until the finished
    // signal or ten seconds.
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), !cancel);
    QVERIFY(ModalSeam::calls().isEmpty());
    // Either way only the report file is in the folder, so a cancelled run leaves no partial file
    // beside it.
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
    // The last progress step is done equal to total: three keywords.
    QCOMPARE(progress.last(), qMakePair(3, 3));
}

void TestReportCsv::addAwkwardRows()
{
    ReportFixture& f = *m_fixture;
    const QString odd = QStringLiteral("http://a,b.example/\"x\"");
    const QString books = QStringLiteral("http://bücher.example/");
    const QString snow = QStringLiteral("größe – ☃ 😀");
    f.addKeyword(odd, QStringLiteral("red, \"big\"\nshoes"));
    f.addKeyword(books, snow);
    f.addKeyword(books, QStringLiteral("many"));
    // %1 and %2 take raw SQL text, so a rank can be stored as text, a real or NULL and an address
    // as a blob. The remaining values are bound.
    const QString insert = QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, lup_rank, nup_rank, "
                                          "nup_url, nup_time, pro_url) VALUES(?, ?, ?, 0, %1, %2, ?, ?)");
    // rank, address (as SQL), engine, area, time, keyword, profile.
    struct Row
    {
        const char* rank;
        const char* address;
        QString engine;
        QString area;
        QString time;
        QString keyword;
        QString url;
    };
    const QString red = QStringLiteral("red, \"big\"\nshoes");
    const QList<Row> rows = {
        {"-1", "NULL", QStringLiteral("Google"), QStringLiteral("USA_English"), QStringLiteral("2010-06-12 08:00:00"),
         red, odd},
        {"0", "''", QStringLiteral(""), QStringLiteral(""), QStringLiteral("2010-06-12 08:00:01"), red, odd},
        {"100", "'http://x/a,b \"q\"'", QStringLiteral("Bing"), QStringLiteral("Côte d'Ivoire_French"),
         QStringLiteral("2010-06-12 08:00:02"), red, odd},
        {"101", "'out of range'", QStringLiteral("Bing"), QStringLiteral("USA_English"),
         QStringLiteral("2010-06-12 08:00:03"), red, odd},
        // A rank kept as text and as a real, and none at all.
        {"'7'", "'http://bücher.example/ä'", QStringLiteral("Yahoo"), QStringLiteral("中国_中文"),
         QStringLiteral("2010-06-13 09:00:00"), snow, books},
        {"3.6", "'http://bücher.example/b'", QStringLiteral("AOL"), QStringLiteral("USA_English"),
         QStringLiteral("2010-06-13 09:00:01"), snow, books},
        {"NULL", "'http://bücher.example/c'", QStringLiteral("Ask"), QStringLiteral("USA_English"),
         QStringLiteral("2010-06-13 09:00:02"), snow, books},
        // Times that are no day: the date field stays empty.
        {"5", "'a'", QStringLiteral("Google"), QStringLiteral("USA_English"), QStringLiteral("2010-02-30 10:00:00"),
         snow, books},
        {"5", "'b'", QStringLiteral("Google"), QStringLiteral("UK_English"), QStringLiteral("2010-06-12 24:00:00"),
         snow, books},
        {"5", "'c'", QStringLiteral("Google"), QStringLiteral("CA_English"), QStringLiteral("2010-06-14"), snow, books},
        // Bytes that are no UTF-8 (a broken sequence, a lone surrogate) and
        // bytes kept as bytes.
        {"6", "CAST(X'68C3A9FF2C' AS TEXT)", QStringLiteral("Bing"), QStringLiteral("USA_English"),
         QStringLiteral("2010-06-15 10:00:00"), snow, books},
        {"6", "CAST(X'EDA080' AS TEXT)", QStringLiteral("Bing"), QStringLiteral("UK_English"),
         QStringLiteral("2010-06-15 10:00:00"), snow, books},
        {"6", "X'414243'", QStringLiteral("Bing"), QStringLiteral("CA_English"), QStringLiteral("2010-06-15 10:00:00"),
         snow, books},
    };
    // Each row is one insert into the engines table under its keyword and profile.
    for (const Row& row : rows) {
        StoreFixture::rows(f.dataFile(), insert.arg(QLatin1String(row.rank), QLatin1String(row.address)),
                           {row.keyword, row.engine, row.area, row.time, row.url});
    }
    // One keyword of more lines than the report gathers before writing.
    StoreFixture::rows(f.dataFile(),
                       QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                                      "INSERT INTO engines(keyword_id, engine_name, language, lup_rank, nup_rank, "
                                      "nup_url, nup_time, pro_url) SELECT 'many', 'E' || i, 'USA_English', 0, i % 102 "
                                      "- 1, 'http://bücher.example/' || hex(randomblob(20)), '2010-07-01 08:00:00', ? "
                                      "FROM n"),
                       {books});
}

void TestReportCsv::rankHistoryAsTheDatabaseLayerReadsIt_data()
{
    QTest::addColumn<int>("dateFormat");
    QTest::addColumn<bool>("allProfiles");
    QTest::newRow("year first, every profile") << 0 << true;
    QTest::newRow("month first, one profile") << 1 << false;
    QTest::newRow("day first, every profile") << 2 << true;
}

void TestReportCsv::rankHistoryAsTheDatabaseLayerReadsIt()
{
    // The report reads SQLite's rows itself; its lines must be those made
    // from the database layer's values, the way it made them before, for
    // every value a row may hold.
    QFETCH(int, dateFormat);
    QFETCH(bool, allProfiles);
    addAwkwardRows();
    const QString books = QStringLiteral("http://bücher.example/");
    // A year of ranks -1 to 100 includes failed checks and the out-of-range 101, which must drop
    // out.
    const auto report = m_fixture->dayReport(books, QStringLiteral("csv"), 100);
    report->setReportDateRange(QDate(2010, 1, 1), QDate(2010, 12, 31));
    report->setReportRankRange(-1, 100);
    report->setReportDateFormat(dateFormat);
    QVERIFY(allProfiles ? report->exportAllProfilesToCsv() : report->exportProfileToCsv());

    // The date format index chooses year first, month first or day first.
    const QString format = QStringList{"yyyy-MM-dd", "MM-dd-yyyy", "dd-MM-yyyy"}.at(dateFormat);
    QString expected = QStringLiteral("Update Date,Profile,Keyword,Search Engine,Area,Rank,URL,\n");
    qsizetype lines = 0;
    // Keywords are taken in the store's own order, which the report's lines must follow.
    const auto keys =
        allProfiles ? SqlDb::instance()->keywordKeysInOrder() : SqlDb::instance()->keywordKeysInOrder(books);
    for (const auto& [url, keyword] : keys) {
        // The upper bound is the text "2011-01-01", so every time on 2010-12-31 still compares
        // below it.
        const QList<QVariantList> rows = StoreFixture::rows(
            m_fixture->dataFile(),
            QStringLiteral("SELECT engine_name, language, nup_rank, nup_url, nup_time FROM engines WHERE pro_url=? "
                           "AND keyword_id=? AND nup_time>=? AND nup_time<=? ORDER BY nup_time ASC, id ASC"),
            {url, keyword, QStringLiteral("2010-01-01"), QStringLiteral("2011-01-01")});
        for (const QVariantList& row : rows) {
            const int rank = row.at(2).toInt();
            // Rows outside -1 to 100 are skipped, as the report's rank range does; 101 is dropped.
            if (rank < -1 || rank > 100)
                continue;
            // The date comes from ProgramClock::dayOfTimeText and is empty for an invalid time.
            // The rank is written unquoted, since a number needs no quoting.
            expected += csvField(ProgramClock::dayOfTimeText(row.at(4).toString()).toString(format)) + csvField(url) +
                        csvField(keyword) + csvField(row.at(0).toString()) + csvField(row.at(1).toString()) +
                        QString::number(rank) + QLatin1Char(',') + csvField(row.at(3).toString()) + QLatin1Char('\n');
            ++lines;
        }
    }
    // More than 1000 lines shows that the 1500-row keyword, more than the report gathers at once,
    // was written in full.
    QVERIFY(lines > 1000);
    const QByteArray bytes = written(*report);
    QCOMPARE(textAfterMark(bytes), expected);
    QCOMPARE(bytes, utf16WithMark(expected));
}

// QTEST_MAIN creates the application and runs each private slot as a test function, with init and
// cleanup around each.
QTEST_MAIN(TestReportCsv)
#include "tst_reportcsv.moc"
