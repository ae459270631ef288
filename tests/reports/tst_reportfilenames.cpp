// Report file names: site name, period, kind, quick prints, simple names and
// the CSV rule, and the folder an explicit file name makes.
#include "reports/Report.h"
#include "tests/reports/ReportFixture.h"

#include <QtTest>

// Checks the names Report builds for exported files, from one data table plus three single cases.
// Each test function and each data row starts from a fresh ReportFixture made in init and dropped
// in cleanup.
class TestReportFileNames : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<ReportFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void fileName_data();
    void fileName();
    void allProfilesCsvNameWhateverTheProfile();
    void explicitFileNameMakesItsFolder();
    void longNamesFitTheFileSystem_data();
    void longNamesFitTheFileSystem();

private:
    std::unique_ptr<ReportFixture> m_fixture;
};

// Column meanings: format is the upper-case kind passed to getReportFileName, formatWord is the
// extension set with setReportFormat, kind is the report kind, and name is the file name expected
// under the export folder. Expected shapes: "(kind)site(start To end).ext" for a period, a single
// date when start equals end, "site_group_start.ext" for a quick print, and the site plus four
// digits of month and day when simple names are on.
void TestReportFileNames::fileName_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("formatWord");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<bool>("quickPrint");
    QTest::addColumn<QString>("quickGroup");
    QTest::addColumn<QString>("quickKeyword");
    QTest::addColumn<bool>("simpleNames");
    QTest::addColumn<QString>("name");

    const QString site = QStringLiteral("http://shop.example/");
    const QDate first(2010, 6, 1);
    const QDate day(2010, 6, 12);
    const QDate last(2010, 6, 30);
    // A null string stands for no kind, no quick group and no quick keyword alike.
    const QString none;
    // clang-format off
    QTest::newRow("kind, several days") << site << "PDF" << "Basic" << "pdf" << first << last << false << none << none << false << "(Basic)shop.example(2010-06-01 To 2010-06-30).pdf";
    QTest::newRow("kind, one day") << site << "PDF" << "Basic" << "pdf" << day << day << false << none << none << false << "(Basic)shop.example(2010-06-12).pdf";
    QTest::newRow("html, no kind") << site << "HTML" << none << "html" << day << day << false << none << none << false << "shop.example(2010-06-12).html";
    // The kind is passed here, yet the expected CSV name leaves it out.
    QTest::newRow("csv names carry no kind") << site << "CSV" << "Basic" << "csv" << day << day << false << none << none << false << "shop.example(2010-06-12).csv";
    // Quick print names carry only the start date, even though this period runs to a later day.
    QTest::newRow("quick print of a group") << site << "PDF" << "Quick" << "pdf" << first << day << true << "G" << none << false << "shop.example_G_2010-06-01.pdf";
    QTest::newRow("quick print of a keyword") << site << "PDF" << none << "pdf" << first << day << true << none << "K" << false << "shop.example_K_2010-06-01.pdf";
    // With both a group and a keyword set, only the group shows in the name.
    QTest::newRow("group wins over keyword") << site << "PDF" << none << "pdf" << first << day << true << "G" << "K" << false << "shop.example_G_2010-06-01.pdf";
    QTest::newRow("quick print of the profile") << site << "PDF" << "Quick" << "pdf" << first << day << true << none << none << false << "shop.example_2010-06-01.pdf";
    // Simple names drop the period and the kind: day 12 of month 6 gives "0612", and the end date
    // plays no part.
    QTest::newRow("simple names") << site << "HTML" << none << "html" << day << last << false << none << none << true << "shop.example0612.html";
    QTest::newRow("simple names, quick print") << site << "PDF" << "Quick" << "pdf" << day << day << true << "G" << none << true << "shop.example0612.pdf";
    QTest::newRow("simple names, csv") << site << "CSV" << none << "csv" << day << day << false << none << none << true << "shop.example0612.csv";
    // The scheme is matched without regard to case, while the host keeps its own capitals.
    QTest::newRow("scheme in upper case") << "HTTP://Shop.example/" << "HTML" << none << "html" << day << day << false << none << none << false << "Shop.example(2010-06-12).html";
    // Only the http scheme is removed; https stays, and its two slashes become underscores like
    // any other slash.
    QTest::newRow("https keeps its scheme") << "https://secure.example/" << "HTML" << none << "html" << day << day << false << none << none << false << "https:__secure.example(2010-06-12).html";
    // Surrounding spaces and the trailing slash go, and each inner slash becomes an underscore.
    QTest::newRow("inner slashes of a path") << "  http://shop.example/shoes/red/  " << "HTML" << none << "html" << day << day << false << none << none << false << "shop.example_shoes_red(2010-06-12).html";
    // Characters other than the slash, such as "?", "*", ":" and "%", are kept as they are.
    QTest::newRow("other characters stay") << "http://shop.example/?q=*:x%1" << "HTML" << none << "html" << day << day << false << none << none << false << "shop.example_?q=*:x%1(2010-06-12).html";
    // A "/" in a group or kind would put the file into another folder.
    QTest::newRow("slash in a group") << site << "PDF" << none << "pdf" << first << day << true << "a/b" << none << false << "shop.example_a_b_2010-06-01.pdf";
    // The slash inside the kind is replaced the same way, inside the parentheses.
    QTest::newRow("slash in a kind") << site << "PDF" << "Basic-a/b" << "pdf" << day << day << false << none << none << false << "(Basic-a_b)shop.example(2010-06-12).pdf";
    // clang-format on
}

void TestReportFileNames::fileName()
{
    QFETCH(QString, address);
    QFETCH(QString, format);
    QFETCH(QString, kind);
    QFETCH(QString, formatWord);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(bool, quickPrint);
    QFETCH(QString, quickGroup);
    QFETCH(QString, quickKeyword);
    QFETCH(bool, simpleNames);
    QFETCH(QString, name);

    // The option lives on the process-wide ProgramOptions instance, so every row sets it
    // explicitly; otherwise a row with simple names on would change every later row.
    ProgramOptions::instance()->setIsUseSimpleNameForAutoReport(simpleNames);
    Report report;
    report.setProfile(m_fixture->profile(address));
    report.setReportDateRange(start, end);
    report.setReportFormat(formatWord);
    report.setIsQuickPrint(quickPrint);
    report.setQuickGroupName(quickGroup);
    report.setQuickKeywordName(quickKeyword);
    // Only the returned string is compared: the folder, a slash and the expected name.
    report.setReportExportDir(QStringLiteral("/reports"));
    QCOMPARE(report.getReportFileName(format, kind), QStringLiteral("/reports/") + name);
}

// Once doExportAllBasicCSV has run, the CSV is named "All profiles" plus the period, inside the
// export folder, instead of after the site.
void TestReportFileNames::allProfilesCsvNameWhateverTheProfile()
{
    Report report;
    report.setProfile(m_fixture->profile(QStringLiteral("http://shop.example/")));
    report.setReportDateRange(QDate(2010, 6, 1), QDate(2010, 6, 30));
    report.setReportFormat(QStringLiteral("csv"));
    report.setReportExportDir(m_fixture->exportDir());
    QVERIFY(report.doExportAllBasicCSV());
    const QString expected = m_fixture->exportDir() + QStringLiteral("/All profiles(2010-06-01 To 2010-06-30).csv");
    QCOMPARE(report.reportExportFileName(), expected);

    // The object keeps covering all profiles, also for another profile.
    report.setProfile(m_fixture->profile(QStringLiteral("http://other.example/")));
    // After switching to a different profile, a plain CSV export still writes under the
    // all-profiles name.
    QVERIFY(report.exportProfileToCsv());
    QCOMPARE(report.reportExportFileName(), expected);
}

// An explicit export path is kept as given, and a folder named after it without its last extension
// is created beside it. With "report.june.pdf" only ".pdf" is dropped, so the folder is
// "report.june", and names built afterwards land inside it.
void TestReportFileNames::explicitFileNameMakesItsFolder()
{
    const QString path = m_fixture->exportDir() + QStringLiteral("/month/report.june.pdf");
    Report report;
    report.setProfile(m_fixture->profile(QStringLiteral("http://shop.example/")));
    report.setReportDateRange(QDate(2010, 6, 12), QDate(2010, 6, 12));
    report.setReportFormat(QStringLiteral("pdf"));
    report.setExportFileName(path);
    QCOMPARE(report.reportExportFileName(), path);
    QVERIFY(QFileInfo(m_fixture->exportDir() + QStringLiteral("/month/report.june")).isDir());
    QCOMPARE(report.getReportFileName(QStringLiteral("PDF"), QString()),
             m_fixture->exportDir() + QStringLiteral("/month/report.june/shop.example(2010-06-12).pdf"));
}

// Here start and end are strings: the expected beginning and ending of the shortened file name,
// not dates.
void TestReportFileNames::longNamesFitTheFileSystem_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("formatWord");
    QTest::addColumn<QString>("quickKeyword");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");

    const QString site = QStringLiteral("http://shop.example/");
    // 80 CJK characters of 3 bytes, a character of 4 bytes (two UTF-16 units)
    // where the name is cut; 300 Latin characters; an address of 1,500.
    const QString cjk = QStringLiteral("防水登山靴女性宽脚款").repeated(8).left(70) + QStringLiteral("\U00020BB7") +
                        QStringLiteral("户外徒步").repeated(3).left(10);
    // 300 one-byte characters alone already exceed the 255-byte limit.
    const QString latin = QStringLiteral("waterproof trail running shoes for wide feet ").repeated(7).left(300);
    // 24 characters of scheme and host plus 1476 of path make the 1,500. The expected start shows
    // the scheme dropped and the first slash of the path turned into an underscore.
    const QString longSite = QStringLiteral("http://www.shop.example/") +
                             QStringLiteral("waterproof-trail-running-shoes/").repeated(50).left(1476);
    const QString none;
    // clang-format off
    QTest::newRow("quick print of a CJK keyword") << site << "PDF" << none << "pdf" << cjk << "shop.example_" + cjk.left(20) << "_2010-06-01.pdf";
    QTest::newRow("quick print of a Latin keyword") << site << "PDF" << none << "pdf" << latin << "shop.example_" + latin.left(20) << "_2010-06-01.pdf";
    // The kind prefix and the full period must survive the shortening of the address.
    QTest::newRow("report of a long address") << longSite << "PDF" << "Basic" << "pdf" << none << "(Basic)www.shop.example_waterproof-" << "(2010-06-01 To 2010-06-12).pdf";
    QTest::newRow("csv of a long address") << longSite << "CSV" << none << "csv" << none << "www.shop.example_waterproof-" << "(2010-06-01 To 2010-06-12).csv";
    // clang-format on
}

// A name past the 255 bytes a file name may have is shortened to them in
// whole characters; it keeps its start, the period or the day and the
// extension, and stays apart from the name of a text with the same start.
// The file can be made.
void TestReportFileNames::longNamesFitTheFileSystem()
{
    QFETCH(QString, address);
    QFETCH(QString, format);
    QFETCH(QString, kind);
    QFETCH(QString, formatWord);
    QFETCH(QString, quickKeyword);
    QFETCH(QString, start);
    QFETCH(QString, end);

    // Builds a fresh Report for the given keyword, with quick print on only when the keyword is
    // non-empty. It returns just the file name part, so the folder is not counted against the
    // limit.
    const auto nameOf = [&](const QString& keyword) {
        Report report;
        report.setProfile(m_fixture->profile(address));
        report.setReportDateRange(QDate(2010, 6, 1), QDate(2010, 6, 12));
        report.setReportFormat(formatWord);
        report.setIsQuickPrint(!keyword.isEmpty());
        report.setQuickKeywordName(keyword);
        report.setReportExportDir(m_fixture->exportDir());
        return QFileInfo(report.getReportFileName(format, kind)).fileName();
    };
    const QString name = nameOf(quickKeyword);
    // QFile::encodeName gives the bytes the file system sees; the 255 limit applies to these, not
    // to the UTF-16 length.
    const QByteArray bytes = QFile::encodeName(name);
    QVERIFY2(bytes.size() <= 255, qPrintable(QString::number(bytes.size())));
    // The lower bound shows the name was cut near the limit rather than to something much shorter.
    QVERIFY2(bytes.size() > 200, qPrintable(QString::number(bytes.size())));
    // A cut between the two halves of the four-byte character would leave a lone surrogate and
    // fail here.
    QVERIFY(QStringView(name).isValidUtf16());
    QCOMPARE(QString::fromUtf8(bytes), name);
    QVERIFY2(name.startsWith(start) && name.endsWith(end), qPrintable(name));

    // Opening the file for writing shows the file system accepts the name.
    QFile file(QDir(m_fixture->exportDir()).filePath(name));
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    file.close();
    if (!quickKeyword.isEmpty()) {
        // The twin differs from the keyword only in its last character. The two names must still
        // differ, and a second build with the unchanged keyword must give the same name again.
        QString twin = quickKeyword;
        twin.back() = QLatin1Char('~');
        QVERIFY(nameOf(twin) != name);
        QCOMPARE(nameOf(quickKeyword), name);
    }
}

// QTEST_MAIN supplies main, which creates the application object and runs the private slots as
// tests.
QTEST_MAIN(TestReportFileNames)
#include "tst_reportfilenames.moc"
