// The HTML report: the page text, its rank tables and sections, the images
// beside it, escaping of every outside text, and a page that cannot be
// written.
#include "reports/Report.h"
#include "tests/reports/ReportFixture.h"

#include <QtTest>

namespace {

// Shared expectations: the shop address, the Google engine name as stored in results, the report
// day, and the image folder, which is the page name without ".html".
const QString kShop = QStringLiteral("http://shop.example/");
const QString kGoogle = QStringLiteral("Google_USA_English");
const QString kDay = QStringLiteral("2010-06-12");
const QString kFolder = QStringLiteral("shop.example(2010-06-12)");

// The page uses CRLF line ends, so the expected pieces spell them out.
const QString kDocType = QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\"\r\n"
                                        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">");
const QString kHeadStart = QStringLiteral("<head>\r\n"
                                          "<META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\r\n"
                                          "<style type=\"text/css\" media=\"screen\">\r\n"
                                          "<!--\r\n");
const QString kHeadEnd = QStringLiteral("\r\n-->\r\n</style>");
// Expected title box of the shop report for the single report day, from the opening body tag to
// the end of the credit block.
const QString kTitleBox =
    QStringLiteral("<body><div class=\"titlebox\"><h3>\"http://shop.example/\" report (2010-06-12)</h3><h5>Powered by "
                   "Quorvane 2010-06-12</span><br><a href=\"mailto:support@quorvane.example\">"
                   "support@quorvane.example</a></h5></div>");

// Expected start of one rank table: the given heading, then the fixed header row. weekAndMonth
// fills the slot between the Change and URL headers; left empty, it leaves two spaces there.
QString tableHead(const QString& heading, const QString& weekAndMonth = QStringLiteral(""))
{
    return heading +
           QStringLiteral("<div id='rankdetails'><table id=\"currenttable\"> <thead> <tr> <td nowrap=\"nowrap\">Update "
                          "Date</td> <td nowrap=\"nowrap\">Keyword</td> <td nowrap=\"nowrap\">Search Engine</td> <td "
                          "nowrap=\"nowrap\">Area</td> <td nowrap=\"nowrap\">Current Rank</td> <td "
                          "nowrap=\"nowrap\">Previous Rank</td> <td nowrap=\"nowrap\">Change</td> %1 <td "
                          "nowrap=\"nowrap\">URL</td> </tr> </thead><tbody>")
               .arg(weekAndMonth);
}

const QString kTableEnd = QStringLiteral("</tbody> </table> </div>");

// An image element as the page writes it, with a source relative to the page: folder, slash, file.
QString image(const QString& file, const QString& folder = kFolder)
{
    return QStringLiteral("<img src=\"%1/%2\"/>").arg(folder, file);
}

// The rank tables of a page: the text from each "<h2>" to the next.
QStringList tablesOf(const QString& page)
{
    // The text before the first heading (head and title box) is dropped, and the last table keeps
    // everything up to the end of the page.
    QStringList tables = page.split(QStringLiteral("<h2>"));
    tables.removeFirst();
    return tables;
}

} // namespace

// Exports the shop profile's HTML report and checks three things: the page text, the image folder
// beside it and the failure path. init fills a new fixture for every test, and each test builds
// its own Report through shopReport.
class TestReportHtml : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_fixture.reset(); }

    void wholePage();
    void imagesBesideThePage();
    void topRankSections();
    void changeCells_data();
    void changeCells();
    void titleBox_data();
    void titleBox();
    void logoFileFollowsTheLogoName();
    void basicReportShowsTextCells();
    void weekAndMonthColumns();
    void profileWithoutKeywords();
    void outsideTextsAreEscaped();
    void httpsSiteImagesResolve();
    void secondExportReplacesTheImages();
    void unwritableFolder();

private:
    // The report of the shop profile for 2010-06-12, ranks 0 to 50.
    std::unique_ptr<Report> shopReport(const QString& url = kShop);
    // Reads whatever file the report last exported, as UTF-8, so it is only meaningful after a
    // successful export.
    QString page(const Report& report) const
    {
        return QString::fromUtf8(ReportFixture::readBytes(report.reportExportFileName()));
    }
    QString imageFolder(const QString& name = kFolder) const
    {
        return m_fixture->exportDir() + QLatin1Char('/') + name;
    }

    std::unique_ptr<ReportFixture> m_fixture;
};

// Three keywords with results on the report day. The arguments after the engine are the current
// rank, the previous rank and the check time, then the result address when one is given.
void TestReportHtml::init()
{
    m_fixture = std::make_unique<ReportFixture>();
    ReportFixture& f = *m_fixture;
    f.addKeyword(kShop, QStringLiteral("blue shoes"));
    f.addKeyword(kShop, QStringLiteral("cheap boots"));
    f.addKeyword(kShop, QStringLiteral("green hats"));
    f.addResult(kShop, QStringLiteral("blue shoes"), kGoogle, 5, 8, QStringLiteral("2010-06-12 08:00:01"),
                QStringLiteral("http://shop.example/blue"));
    // Rank 0 with previous 12 is the dropped-out case; it appears in the full details table but
    // not in the top-10 section.
    f.addResult(kShop, QStringLiteral("blue shoes"), QStringLiteral("Bing_United Kingdom_English"), 0, 12,
                QStringLiteral("2010-06-12 08:00:05"));
    // Outside the rank range: the keyword lists no row and keeps the colour.
    f.addResult(kShop, QStringLiteral("cheap boots"), kGoogle, 60, 60, QStringLiteral("2010-06-12 08:00:06"));
    // A previous rank of 0 makes this a newly found keyword.
    f.addResult(kShop, QStringLiteral("green hats"), QStringLiteral("Yahoo_USA_English"), 7, 0,
                QStringLiteral("2010-06-12 08:00:07"), QStringLiteral("http://shop.example/hats"));
    // Outside the period.
    f.addResult(kShop, QStringLiteral("green hats"), kGoogle, 1, 1, QStringLiteral("2010-06-13 00:00:00"));
}

// Every test starts from this one-day HTML report with ranks up to 50, then changes what it needs.
std::unique_ptr<Report> TestReportHtml::shopReport(const QString& url)
{
    return m_fixture->dayReport(url, QStringLiteral("html"), 50);
}

void TestReportHtml::wholePage()
{
    const auto report = shopReport();
    // Adds the top-10 section ahead of the full details table.
    report->setInsertTop10(true);
    QVERIFY(report->exportProfileToHtml());
    QCOMPARE(report->reportExportFileName(), imageFolder() + QStringLiteral(".html"));
    const QString text = page(*report);
    QVERIFY(text.startsWith(kDocType + kHeadStart));
    // The style rules, in order.
    qsizetype at = 0;
    // Each search starts where the previous selector was found, so the selectors must appear in
    // this order. A result above 0 also places the first one after the doctype.
    for (const char* selector :
         {"html, body {", "BODY {", "#graph {", "h2 {", "h3 {", "h2:before {", "h4 {", "#title {", ".titlebox {",
          "table#currenttable {", "#currenttable tr {", "#currenttable td {", ".even {", ".odd {", "thead {",
          "#rankdetails {", ".section {"}) {
        at = text.indexOf(QLatin1String(selector), at);
        QVERIFY2(at > 0, selector);
    }
    QVERIFY(text.contains(QStringLiteral("h2:before { color: #555; content: '\\25BA'; padding-right: 0.25em; }")));

    // Change is previous minus current: 8 to 5 gives plus 3. The flag and the language come from
    // the country and language parts of the engine name.
    const QString blueOnGoogle =
        "<tr class=\"normal odd\"><td>2010-06-12</td><td>blue shoes</td><td>" + image("google.png") + "</td><td>" +
        image("United-States.png") + "English</td><td>5</td><td>8</td><td>" + image("plus.png") +
        "3</td><td><a href=\"http://shop.example/blue\">http://shop.example/blue</a></td></tr>";
    // The second row of a keyword leaves the keyword cell empty and keeps the keyword's row class.
    // A result without an address gets an empty last cell.
    const QString blueOnBing = "<tr class=\"normal odd\"><td>2010-06-12</td><td></td><td>" + image("bing.png") +
                               "</td><td>" + image("United-Kingdom.png") + "English</td><td>0</td><td>12</td><td>" +
                               image("minus.png") + "88</td><td></td></tr>";
    // Green hats gets "even" because cheap boots, which lists no row, does not advance the
    // alternation.
    const QString hatsOnYahoo = "<tr class=\"normal even\"><td>2010-06-12</td><td>green hats</td><td>" +
                                image("yahoo.png") + "</td><td>" + image("United-States.png") +
                                "English</td><td>7</td><td>0</td><td>" + image("plus.png") +
                                "7</td><td><a href=\"http://shop.example/hats\">http://shop.example/hats</a></td></tr>";
    // Everything after the style block is compared at once. The top-10 section holds only ranks 1
    // to 10, so the Bing row with rank 0 shows up only in the full table.
    QCOMPARE(text.section(kHeadEnd, 1),
             kTitleBox + tableHead(QStringLiteral("<h2>Keywords rank details in 1 - 10:</h2>")) + blueOnGoogle +
                 hatsOnYahoo + kTableEnd + tableHead(QStringLiteral("<h2>Keywords rank details</h2>")) + blueOnGoogle +
                 blueOnBing + hatsOnYahoo + kTableEnd + "</body> </html>");
    // A successful export shows no message box.
    QVERIFY(ModalSeam::calls().isEmpty());
}

void TestReportHtml::imagesBesideThePage()
{
    const auto report = shopReport();
    QVERIFY(report->exportProfileToHtml());
    // The export folder holds only the page and its image folder.
    QCOMPARE(ReportFixture::entries(m_fixture->exportDir()), (QStringList{kFolder, kFolder + ".html"}));
    QStringList images = ReportFixture::entries(imageFolder());
    images.sort();
    // The aol and ask pictures are expected even though no result uses those engines.
    QCOMPARE(images, (QStringList{"United-Kingdom.png", "United-States.png", "aol.png", "ask.png", "bing.png",
                                  "google.png", "minus.png", "plus.png", "yahoo.png"}));
    // Each copied file must load as an image, not just exist.
    for (const QString& file : images)
        QVERIFY2(!QImage(imageFolder() + QLatin1Char('/') + file).isNull(), qPrintable(file));
}

void TestReportHtml::topRankSections()
{
    ReportFixture& f = *m_fixture;
    f.addKeyword(kShop, QStringLiteral("bands"));
    // Boundary ranks around each section limit, plus 0 and -1, each with an address naming its
    // rank so the tables can be searched for it.
    const QList<int> ranks{10, 11, 30, 31, 50, 51, 0, -1};
    for (int i = 0; i < ranks.size(); ++i)
        f.addResult(kShop, QStringLiteral("bands"), kGoogle, ranks.at(i), ranks.at(i),
                    QStringLiteral("2010-06-12 10:00:%1").arg(i, 2, 10, QLatin1Char('0')),
                    QStringLiteral("http://shop.example/r%1").arg(ranks.at(i)));
    // A flag shown only in a section: its picture must be beside the page too.
    f.addResult(kShop, QStringLiteral("bands"), QStringLiteral("Google_Germany_German"), 4, 4,
                QStringLiteral("2010-06-12 11:00:00"), QStringLiteral("http://shop.example/r4"));

    const auto report = shopReport();
    // The rank range limits only the full details table; the section ranges stay fixed.
    report->setReportRankRange(20, 100);
    report->setInsertTop10(true);
    report->setInsertTop30(true);
    report->setInsertTop50(true);
    QVERIFY(report->doBasicHTMLReport());
    const QStringList tables = tablesOf(page(*report));
    QCOMPARE(tables.size(), 4);
    const QStringList headings{"Keywords rank details in 1 - 10:</h2>", "Keywords rank details in 11 - 30:</h2>",
                               "Keywords rank details in 31 - 50:</h2>", "Keywords rank details</h2>"};
    // Worked case: with the range 20 to 100, the full table lists 30, 31, 50 and 51 but not 10 or
    // 11. Rank 51 lies in no section, 0 and -1 appear nowhere, and the German result at 4 joins
    // the 1 - 10 section.
    const QList<QList<int>> listed{{10, 4}, {11, 30}, {31, 50}, {30, 31, 50, 51}};
    const QList<int> all{10, 11, 30, 31, 50, 51, 0, -1, 4};
    for (int t = 0; t < tables.size(); ++t) {
        QVERIFY(tables.at(t).startsWith(headings.at(t)));
        for (int rank : all) {
            // The closing quote keeps one rank's address from matching a longer address that
            // starts with the same digits.
            const bool shown = tables.at(t).contains(QStringLiteral("http://shop.example/r%1\"").arg(rank));
            QVERIFY2(shown == listed.at(t).contains(rank),
                     qPrintable(QStringLiteral("table %1 rank %2").arg(t).arg(rank)));
        }
    }
    // Sections show pictures, the basic details table shows text.
    QVERIFY(tables.at(0).contains(image("google.png")));
    QVERIFY(tables.at(0).contains(image("Germany.png") + "German"));
    QVERIFY(!tables.at(3).contains(QStringLiteral("<img src")));
    // In the basic table the engine and country become text: a host with a language code, then the
    // language.
    QVERIFY(tables.at(3).contains(QStringLiteral("<td>google.com (en)</td><td>English</td>")));
    QVERIFY(QFileInfo::exists(imageFolder() + QStringLiteral("/Germany.png")));
}

// Each row gives the current and previous rank, the expected rank and change cells, and the
// previous check time, which is empty when there was no earlier check.
void TestReportHtml::changeCells_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("previous");
    QTest::addColumn<QString>("cells");
    QTest::addColumn<QString>("previousTime");
    const QString before = QStringLiteral("2010-06-11 12:00:00");
    // Dropping to 0 from 12 shows minus 88, the distance from 12 to 100.
    QTest::newRow("dropped out") << 0 << 12 << "<td>0</td><td>12</td><td>" + image("minus.png") + "88</td>" << before;
    QTest::newRow("newly found") << 7 << 0 << "<td>7</td><td>0</td><td>" + image("plus.png") + "7</td>" << before;
    QTest::newRow("better") << 4 << 9 << "<td>4</td><td>9</td><td>" + image("plus.png") + "5</td>" << before;
    QTest::newRow("worse") << 9 << 4 << "<td>9</td><td>4</td><td>" + image("minus.png") + "5</td>" << before;
    QTest::newRow("unchanged") << 6 << 6 << "<td>6</td><td>6</td><td>0</td>" << before;
    // A failed previous check, stored as -1, is shown as 0 and treated like a newly found keyword.
    QTest::newRow("previous check failed")
        << 7 << -1 << "<td>7</td><td>0</td><td>" + image("plus.png") + "7</td>" << before;
    // A first check: no previous rank, no change, and no "0" for either.
    QTest::newRow("first check") << 7 << 0 << "<td>7</td><td>-</td><td>-</td>" << QString("");
}

void TestReportHtml::changeCells()
{
    QFETCH(int, current);
    QFETCH(int, previous);
    QFETCH(QString, cells);
    QFETCH(QString, previousTime);
    m_fixture->addKeyword(kShop, QStringLiteral("change"));
    // No result address is given; the previous check time follows the current one.
    m_fixture->addResult(kShop, QStringLiteral("change"), kGoogle, current, previous,
                         QStringLiteral("2010-06-12 12:00:00"), QString(), previousTime);
    const auto report = shopReport();
    QVERIFY(report->exportProfileToHtml());
    const QString text = page(*report);
    // Searching from the keyword's own cell onward keeps the cells of the init rows from matching.
    const QString row = text.mid(text.indexOf(QStringLiteral("<td>change</td>")));
    QVERIFY2(row.contains(cells), qPrintable(row));
}

// Date formats: 0 writes year-month-day, 1 month-day-year, 2 day-month-year. The credit line shows
// the end date, and the file name keeps year-month-day whatever the format.
void TestReportHtml::titleBox_data()
{
    QTest::addColumn<int>("dateFormat");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<bool>("logo");
    QTest::addColumn<QString>("titleBox");
    QTest::addColumn<QString>("fileName");
    const QString powered =
        QStringLiteral("<h5>Powered by Quorvane %1</span><br><a "
                       "href=\"mailto:support@quorvane.example\">support@quorvane.example</a></h5>");
    QTest::newRow("day first") << 2 << QDate(2010, 6, 12) << false
                               << "<h3>\"http://shop.example/\" report (12-06-2010)</h3>" + powered.arg("12-06-2010")
                               << "shop.example(2010-06-12).html";
    QTest::newRow("several days") << 1 << QDate(2010, 6, 1) << false
                                  << "<h3>\"http://shop.example/\" report (06-01-2010 To 06-12-2010)</h3>" +
                                         powered.arg("06-12-2010")
                                  << "shop.example(2010-06-01 To 2010-06-12).html";
    // The logo element points at logo.png inside the image folder, although the logo name given in
    // titleBox is a JPEG path.
    QTest::newRow("logo")
        << 0 << QDate(2010, 6, 12) << true
        << "<img src=\"shop.example(2010-06-12)/logo.png\" float=\"top\" align=\"right\" alt=\"Company "
           "Logo\"/><h3>\"http://shop.example/\" report (2010-06-12)</h3>" +
               powered.arg("2010-06-12")
        << "shop.example(2010-06-12).html";
}

void TestReportHtml::titleBox()
{
    QFETCH(int, dateFormat);
    QFETCH(QDate, start);
    QFETCH(bool, logo);
    QFETCH(QString, titleBox);
    QFETCH(QString, fileName);
    const auto report = shopReport();
    report->setReportDateFormat(dateFormat);
    report->setInsertLogo(logo);
    // This is set for every row, but only the row with logo on shows the element.
    report->setCompanyLogoName(QStringLiteral("/home/user/company.jpg"));
    // The image folder is named after the period the folder is set with.
    report->setReportDateRange(start, QDate(2010, 6, 12));
    report->setReportExportDir(m_fixture->exportDir());
    QVERIFY(report->exportProfileToHtml());
    QCOMPARE(QFileInfo(report->reportExportFileName()).fileName(), fileName);
    const QString text = page(*report);
    QVERIFY2(text.contains(QStringLiteral("<body><div class=\"titlebox\">") + titleBox + QStringLiteral("</div>")),
             qPrintable(text));
    // Dates inside the page follow the format; names keep theirs.
    const QString shownDay = QDate(2010, 6, 12)
                                 .toString(dateFormat == 2   ? QStringLiteral("dd-MM-yyyy")
                                           : dateFormat == 1 ? QStringLiteral("MM-dd-yyyy")
                                                             : QStringLiteral("yyyy-MM-dd"));
    QVERIFY(text.contains(QStringLiteral("<td>%1</td><td>blue shoes</td>").arg(shownDay)));
}

void TestReportHtml::logoFileFollowsTheLogoName()
{
    // The logo file depends on the logo name alone; the element on both.
    const auto withName = shopReport();
    // With an empty logo name and the element left off, the page has no logo element, yet logo.png
    // is still written and matches the bundled image resource.
    withName->setCompanyLogoName(QString());
    QVERIFY(withName->exportProfileToHtml());
    QVERIFY(!page(*withName).contains(QStringLiteral("Company Logo")));
    const QByteArray logo = ReportFixture::readBytes(imageFolder() + QStringLiteral("/logo.png"));
    QVERIFY(!logo.isEmpty());
    QCOMPARE(logo, ReportFixture::readBytes(QStringLiteral(":quorvane.png")));

    // Removing the file first shows whether the second export writes one.
    QFile::remove(imageFolder() + QStringLiteral("/logo.png"));
    const auto withoutName = shopReport();
    // With the element on and the logo name left as shopReport sets it, neither the element nor
    // the file appears.
    withoutName->setInsertLogo(true);
    QVERIFY(withoutName->exportProfileToHtml());
    QVERIFY(!page(*withoutName).contains(QStringLiteral("Company Logo")));
    QVERIFY(!QFileInfo::exists(imageFolder() + QStringLiteral("/logo.png")));
}

void TestReportHtml::basicReportShowsTextCells()
{
    // A folder named "Basic" makes no full report basic.
    const QString folder = m_fixture->exportDir() + QStringLiteral("/Basic reports");
    // The folder name contains "Basic"; the full report written there must still show engine
    // pictures.
    QVERIFY(QDir().mkpath(folder));
    const auto report = shopReport();
    report->setReportExportDir(folder);
    QVERIFY(report->exportProfileToHtml());
    QVERIFY(page(*report).contains(image("google.png")));

    // A basic export of the same report gets the "(Basic)" prefix and text cells for engine and
    // country.
    QVERIFY(report->doBasicHTMLReport());
    QCOMPARE(report->reportExportFileName(), folder + QStringLiteral("/(Basic)shop.example(2010-06-12).html"));
    const QString text = page(*report);
    QVERIFY(text.contains(QStringLiteral("<td>blue shoes</td><td>google.com (en)</td><td>English</td>")));
    QVERIFY(text.contains(QStringLiteral("<td>uk.bing.com (en)</td><td>English</td>")));
    // The change signs stay pictures.
    QVERIFY(text.contains(image("plus.png") + "3"));
}

void TestReportHtml::weekAndMonthColumns()
{
    // The option is switched on through the global ProgramOptions instance before the report is
    // built.
    ProgramOptions::instance()->setIsAddWeekMonthColumnForAutoReport(true);
    // A rank of 10 one week before the report day supplies the week change for blue shoes on
    // Google.
    m_fixture->addResult(kShop, QStringLiteral("blue shoes"), kGoogle, 10, 10, QStringLiteral("2010-06-05 09:00:00"));
    const auto report = shopReport();
    report->setInsertTop10(true);
    QVERIFY(report->exportProfileToHtml());
    const QStringList tables = tablesOf(page(*report));
    // One table for the top-10 section, one for the full details.
    QCOMPARE(tables.size(), 2);
    const QString header =
        QStringLiteral("<td nowrap=\"nowrap\">Week Change</td> <td nowrap=\"nowrap\">Month Change</td>");
    for (const QString& table : tables) {
        QVERIFY(table.contains(QStringLiteral("<td nowrap=\"nowrap\">Change</td> ") + header +
                               QStringLiteral(" <td nowrap=\"nowrap\">URL</td>")));
        // Week change 10 -> 5 is 5; no rank a month before: an empty cell.
        QVERIFY(table.contains(image("plus.png") + QStringLiteral("3</td><td>5</td><td></td><td><a href")));
    }
}

void TestReportHtml::profileWithoutKeywords()
{
    // An address with no keywords in the fixture.
    const auto report = shopReport(QStringLiteral("http://empty.example/"));
    report->setInsertTop30(true);
    QVERIFY(report->exportProfileToHtml());
    const QString text = page(*report);
    // The top-30 section is still written as an empty table, directly followed by the full table's
    // heading, and the full table is empty as well.
    QVERIFY(text.contains(QStringLiteral("<tbody>") + kTableEnd + "<h2>Keywords rank details</h2>"));
    QVERIFY(text.endsWith(QStringLiteral("<tbody>") + kTableEnd + QStringLiteral("</body> </html>")));
}

void TestReportHtml::outsideTextsAreEscaped()
{
    // The address, the keyword and both result addresses carry markup, quotes and ampersands, so
    // each kind of text is checked for escaping.
    const QString url = QStringLiteral("http://shop.example/<b>\"&");
    const QString keyword = QStringLiteral("<script>parent.injected=1</script> & \"quotes\"");
    m_fixture->addKeyword(url, keyword);
    m_fixture->addResult(url, keyword, kGoogle, 3, 3, QStringLiteral("2010-06-12 08:00:00"),
                         QStringLiteral("javascript:parent.injected=1"));
    m_fixture->addResult(url, keyword, QStringLiteral("Bing_USA_English"), 4, 4, QStringLiteral("2010-06-12 08:00:01"),
                         QStringLiteral("http://x.example/?a=\"><script>parent.injected=1</script>"));
    const auto report = shopReport(url);
    QVERIFY(report->exportProfileToHtml());
    const QString text = page(*report);
    // No raw script or bold tag may survive anywhere in the page.
    QVERIFY(!text.contains(QStringLiteral("<script")));
    QVERIFY(!text.contains(QStringLiteral("<b>")));
    QVERIFY(text.contains(QStringLiteral("<h3>\"http://shop.example/&lt;b&gt;&quot;&amp;\" report")));
    QVERIFY(text.contains(QStringLiteral("<td>&lt;script&gt;parent.injected=1&lt;/script&gt; &amp; "
                                         "&quot;quotes&quot;</td>")));
    // Only web addresses become links.
    QVERIFY(text.contains(QStringLiteral("<td>javascript:parent.injected=1</td></tr>")));
    const QString escapedAddress =
        QStringLiteral("http://x.example/?a=&quot;&gt;&lt;script&gt;parent.injected=1&lt;/script&gt;");
    // A web address becomes a link, escaped both in the href and in the link text.
    QVERIFY(text.contains(QStringLiteral("<td><a href=\"%1\">%1</a></td>").arg(escapedAddress)));
    // The folder name keeps the markup on disk and is escaped in the page.
    const QString folder = QStringLiteral("shop.example_<b>\"&(2010-06-12)");
    // On disk the folder name keeps the markup; only the slash after the host became an
    // underscore.
    QVERIFY(QFileInfo::exists(imageFolder(folder) + QStringLiteral("/google.png")));
    QVERIFY(text.contains(QStringLiteral("<img src=\"shop.example_&lt;b&gt;&quot;&amp;(2010-06-12)/google.png\"/>")));
}

void TestReportHtml::httpsSiteImagesResolve()
{
    // "https:__..." would be read as an address scheme: the colon is encoded.
    const QString url = QStringLiteral("https://secure.example/a#b?c%d/");
    m_fixture->addKeyword(url, QStringLiteral("safe"));
    m_fixture->addResult(url, QStringLiteral("safe"), kGoogle, 2, 2, QStringLiteral("2010-06-12 08:00:00"));
    const auto report = shopReport(url);
    QVERIFY(report->exportProfileToHtml());
    // On disk the folder keeps ":", "#", "?" and "%"; the slashes became underscores and the
    // trailing one was dropped.
    const QString onDisk = QStringLiteral("https:__secure.example_a#b?c%d(2010-06-12)");
    QVERIFY(QFileInfo::exists(imageFolder(onDisk) + QStringLiteral("/google.png")));
    // In the page these characters are percent-encoded: ":" as %3A, "#" as %23, "?" as %3F and "%"
    // as %25, so the source stays a relative path.
    QVERIFY(page(*report).contains(
        image("google.png", QStringLiteral("https%3A__secure.example_a%23b%3Fc%25d(2010-06-12)"))));
}

void TestReportHtml::secondExportReplacesTheImages()
{
    // A stale engine picture and an unrelated file are placed in the image folder before the
    // export.
    QVERIFY(QDir().mkpath(imageFolder()));
    QFile stale(imageFolder() + QStringLiteral("/google.png"));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("stale");
    stale.close();
    QFile mine(imageFolder() + QStringLiteral("/notes.txt"));
    QVERIFY(mine.open(QIODevice::WriteOnly));
    mine.close();

    const auto report = shopReport();
    QVERIFY(report->exportProfileToHtml());
    // The export overwrites the stale picture with the bundled engine image.
    QCOMPARE(ReportFixture::readBytes(stale.fileName()),
             ReportFixture::readBytes(QStringLiteral(":engines/google.png")));
    // Files in the image folder that the report does not write are left in place.
    QVERIFY(QFileInfo::exists(mine.fileName()));
}

void TestReportHtml::unwritableFolder()
{
    // A missing folder is made, with the image folder inside.
    const QString missing = m_fixture->exportDir() + QStringLiteral("/missing");
    auto report = shopReport();
    report->setReportExportDir(missing);
    QVERIFY(report->exportProfileToHtml());
    // The page name is built inside the newly made folder.
    QCOMPARE(report->reportExportFileName(), missing + QStringLiteral("/shop.example(2010-06-12).html"));
    QVERIFY(QFileInfo::exists(missing + QStringLiteral("/shop.example(2010-06-12)/google.png")));
    QVERIFY(ModalSeam::calls().isEmpty());

    // A folder that cannot be made is named as such.
    QFile blocker(m_fixture->exportDir() + QStringLiteral("/plain"));
    // A plain file where a folder is expected makes any folder below it impossible to create.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    const QString folder = blocker.fileName() + QStringLiteral("/reports");
    report = shopReport();
    report->setReportExportDir(folder);
    // The warning box is answered with OK through ModalSeam, so the test does not wait on a
    // dialog.
    ModalSeam::queueAnswer(QMessageBox::Ok);
    QVERIFY(!report->exportProfileToHtml());
    // A failed export leaves the export name empty.
    QVERIFY(report->reportExportFileName().isEmpty());
    // Checks that the "Folder Missing" warning was shown, naming the page path that could not be
    // written.
    ReportFixture::expectFileFailureWarning(QStringLiteral("Folder Missing"),
                                            folder + QStringLiteral("/shop.example(2010-06-12).html"));
}

QTEST_MAIN(TestReportHtml)
#include "tst_reporthtml.moc"
