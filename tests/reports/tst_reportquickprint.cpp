// Quick prints: one page made from the picture the main window leaves in the
// private temporary folder, with paper that grows with the picture, the
// headline or the keyword, and the picture gone afterwards; written to the
// report folder or to a printer the caller set up.
#include "charts/ChartScene.h"
#include "core/model/EngineItem.h"
#include "core/store/OwnedObjects.h"
#include "reports/QuickPrintPicture.h"
#include "reports/Report.h"
#include "tests/reports/PdfReportFixture.h"

#include <QFontInfo>
#include <QPrinter>
#include <QtTest>

using namespace PdfCheck;

namespace {

const QString kShop = QStringLiteral("http://shop.example/");
const QDate kDay(2010, 6, 12);
const QColor kTable(40, 120, 200);
const QColor kGroupTable(30, 160, 60);

// The first count characters (code points) of start repeated.
QString ofCharacters(const QString& start, int count)
{
    QList<uint> characters;
    while (characters.size() < count)
        characters << start.toUcs4();
    QString text;
    for (const uint character : characters.mid(0, count))
        text += QString::fromUcs4(reinterpret_cast<const char32_t*>(&character), 1);
    return text;
}

// The letters and digits of a text: what poppler reads back of a line in
// any script (it gives no text for some emoji, and takes blanks apart).
QString lettersOf(const QString& text)
{
    QString letters;
    for (const QChar character : text) {
        if (character.isLetterOrNumber())
            letters += character;
    }
    return letters;
}

QImage picture(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

class TestReportQuickPrint : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_fixture.reset(); }

    void summaryPage_data();
    void summaryPage();
    void longHeadlineShrinks();
    void groupPictureWins();
    void furnitureFollowsThePicture();
    void keywordPage();
    void longKeywordHeadingIsWholeOrCut_data();
    void longKeywordHeadingIsWholeOrCut();
    void keywordChartIsDrawing();
    void pdfPrinterWritesItsFile();
    void unwritableOutput_data();
    void unwritableOutput();

private:
    // A quick-print report of the shop profile for the day.
    std::unique_ptr<Report> quickReport(const QString& folder = QString());

    std::unique_ptr<PdfReportFixture> m_fixture;
};

void TestReportQuickPrint::init()
{
    REQUIRE_PDF_TOOLS();
    m_fixture = std::make_unique<PdfReportFixture>();
    m_fixture->addKeyword(kShop, QStringLiteral("shoes"));
}

std::unique_ptr<Report> TestReportQuickPrint::quickReport(const QString& folder)
{
    auto report = m_fixture->pdfReport(kShop, kDay, kDay, folder);
    report->setIsQuickPrint(true);
    return report;
}

void TestReportQuickPrint::summaryPage_data()
{
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<QSize>("paper");

    QTest::newRow("small picture: the least paper") << QSize(700, 330) << QSize(1000, 1340);
    QTest::newRow("big picture: its size and a margin") << QSize(1000, 1200) << QSize(1120, 1420);
    QTest::newRow("no picture") << QSize() << QSize(1000, 1340);
}

void TestReportQuickPrint::summaryPage()
{
    QFETCH(QSize, pictureSize);
    QFETCH(QSize, paper);
    if (pictureSize.isValid())
        QVERIFY(QuickPrintPicture::save(picture(pictureSize, kTable), QuickPrintPicture::Kind::Profile));
    const auto report = quickReport();
    QVERIFY(report->doQuickPrintForProfile(pictureSize.isValid() ? pictureSize : QSize(0, 0)));
    QCOMPARE(report->reportFileName(), m_fixture->exportDir() + QStringLiteral("/shop.example_2010-06-12.pdf"));
    QVERIFY(!QFile::exists(QuickPrintPicture::path(QuickPrintPicture::Kind::Profile)));

    const PdfProbe probe(report->reportFileName());
    probe.keepPages(QStringLiteral("quick-summary-") + QTest::currentDataTag());
    QCOMPARE(probe.pageCount(), 1);
    QCOMPARE(probe.pageSize(1).toSize(), paper);
    QVERIFY2(probe.text(1).contains(QStringLiteral("Profile: shop.example Report Generated: 2010-06-12")),
             qPrintable(probe.text(1)));
    // The headline's baseline starts at (50, 130), in blue.
    const PdfProbe::Word profile = probe.word(1, QStringLiteral("Profile:"));
    QVERIFY(qAbs(profile.box.left() - 50) < 2 && profile.box.top() < 130 && profile.box.bottom() > 130);
    const QColor headline = probe.ink(1, profile.box);
    QVERIFY2(headline.blue() > 200 && headline.red() < 60, qPrintable(headline.name()));
    // The picture at its own size from (50, 150); no rules on this page.
    if (pictureSize.isValid()) {
        QVERIFY(isNear(probe.pixel(1, 51, 151), kTable));
        QVERIFY(isNear(probe.pixel(1, 50 + pictureSize.width() - 2, 150 + pictureSize.height() - 2), kTable));
        QCOMPARE(probe.pixel(1, 50 + pictureSize.width() + 2, 160), QColor(Qt::white));
        QCOMPARE(probe.pixel(1, 60, 150 + pictureSize.height() + 2), QColor(Qt::white));
    } else {
        QCOMPARE(probe.ink(1, QRectF(40, 140, 900, 1000)), QColor(Qt::white));
    }
    QCOMPARE(probe.pixel(1, 300, 100), QColor(Qt::white));
}

void TestReportQuickPrint::longHeadlineShrinks()
{
    const QString longSite = QStringLiteral("http://www.a-very-long-shop-name-that-goes-on.example/") +
                             QStringLiteral("catalogue/shoes/and/boots/for/every/season/");
    m_fixture->addKeyword(longSite, QStringLiteral("shoes"));
    QVERIFY(QuickPrintPicture::save(picture(QSize(300, 200), kTable), QuickPrintPicture::Kind::Profile));
    auto report = m_fixture->pdfReport(longSite, kDay, kDay);
    report->setIsQuickPrint(true);
    QVERIFY(report->doQuickPrintForProfile(QSize(300, 200)));
    const PdfProbe probe(report->reportFileName());
    probe.keepPages(QStringLiteral("quick-long-headline"));
    // 10 points instead of 18: the whole headline on the paper.
    const PdfProbe::Word profile = probe.word(1, QStringLiteral("Profile:"));
    QVERIFY2(profile.box.height() < 14, qPrintable(QString::number(profile.box.height())));
    for (const PdfProbe::Word& word : probe.words(1))
        QVERIFY(word.box.right() <= 1000);
}

void TestReportQuickPrint::groupPictureWins()
{
    // A profile picture left from before does not get in the way.
    QVERIFY(QuickPrintPicture::save(picture(QSize(400, 200), kTable), QuickPrintPicture::Kind::Profile));
    QVERIFY(QuickPrintPicture::save(picture(QSize(400, 200), kGroupTable), QuickPrintPicture::Kind::Group));
    const auto report = quickReport();
    report->setQuickGroupName(QStringLiteral("boots/shoes"));
    QVERIFY(report->doQuickPrintForGroup(QSize(400, 200)));
    // A "/" in the group's name does not move the file elsewhere.
    QCOMPARE(report->reportFileName(),
             m_fixture->exportDir() + QStringLiteral("/shop.example_boots_shoes_2010-06-12.pdf"));
    const PdfProbe probe(report->reportFileName());
    QVERIFY(isNear(probe.pixel(1, 100, 200), kGroupTable));
    QVERIFY(!QFile::exists(QuickPrintPicture::path(QuickPrintPicture::Kind::Group)));
}

void TestReportQuickPrint::furnitureFollowsThePicture()
{
    // The furniture of a summary page takes the picture's size for its page,
    // at least 794 x 1123: the company name ends at 739 and the block starts
    // at 1023 + 15 % of 1123.
    QVERIFY(QuickPrintPicture::save(picture(QSize(600, 400), kTable), QuickPrintPicture::Kind::Profile));
    const auto report = quickReport();
    QVERIFY(report->doQuickPrintForProfile(QSize(600, 400)));
    const PdfProbe probe(report->reportFileName());
    probe.keepPages(QStringLiteral("quick-furniture"));
    QVERIFY(qAbs(probe.word(1, QStringLiteral("Ltd")).box.right() - 739) < 2);
    const PdfProbe::Word address = probe.word(1, QStringLiteral("Address:"));
    QVERIFY2(qAbs(address.box.top() - 1191.45) < 2.5, qPrintable(QString::number(address.box.top())));
    QVERIFY(qAbs(probe.word(1, QStringLiteral("Street")).box.right() - 739) < 2);
}

void TestReportQuickPrint::keywordPage()
{
    QVERIFY(QuickPrintPicture::save(picture(QSize(750, 300), kTable), QuickPrintPicture::Kind::Keyword));
    const auto report = quickReport();
    report->setQuickKeywordName(QStringLiteral("shoes"));
    QVERIFY(report->doQuickPrintForKeyword(QStringLiteral("  shoes ")));
    QCOMPARE(report->reportFileName(), m_fixture->exportDir() + QStringLiteral("/shop.example_shoes_2010-06-12.pdf"));
    QVERIFY(!QFile::exists(QuickPrintPicture::path(QuickPrintPicture::Kind::Keyword)));
    const PdfProbe probe(report->reportFileName());
    probe.keepPages(QStringLiteral("quick-keyword"));
    QCOMPARE(probe.pageSize(1).toSize(), QSize(1000, 1340));
    // Black rules one point wide across the paper (four pixel rows at four
    // pixels a point), the keyword centred under the top one.
    const QImage fine = probe.picture(1, 4 * 72);
    for (const int y : {100, 1240}) {
        for (const int x : {500, 948}) {
            const RuleLook rule = ruleAt(fine, 4, x, y);
            QVERIFY2(rule.rows >= 3 && rule.rows <= 6 && isBlack(rule.darkest),
                     qPrintable(QStringLiteral("%1 rows, %2").arg(rule.rows).arg(rule.darkest.name())));
        }
        QCOMPARE(probe.ink(1, QRectF(953, y - 1, 5, 2)), QColor(Qt::white));
    }
    const PdfProbe::Word keyword = probe.word(1, QStringLiteral("shoes"));
    QVERIFY(isInside(keyword.box, QRectF(50, 120, 901, 51)));
    QVERIFY(qAbs(keyword.box.center().x() - 500.5) < 2);
    // The chart 750 wide stretched to 901, its height kept.
    QVERIFY(isNear(probe.pixel(1, 51, 181), kTable));
    QVERIFY(isNear(probe.pixel(1, 949, 181), kTable));
    QCOMPARE(probe.pixel(1, 953, 190), QColor(Qt::white));
    QVERIFY(isNear(probe.pixel(1, 60, 478), kTable));
    QCOMPARE(probe.pixel(1, 60, 482), QColor(Qt::white));
    // The company block lies below the paper.
    QVERIFY(!probe.text(1).contains(QStringLiteral("Address:")));
    QVERIFY(probe.text(1).contains(QStringLiteral("Acme Ltd")));
}

void TestReportQuickPrint::longKeywordHeadingIsWholeOrCut_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::newRow("500 Latin") << ofCharacters(QStringLiteral("waterproof trail running shoes for wide feet "), 500);
    QTest::newRow("200 emoji") << ofCharacters(
        QStringLiteral("rain \u2614\u2614 sun \u2600\u2600 smile \U0001F600\U0001F600 "), 200);
    QTest::newRow("100 CJK") << ofCharacters(QStringLiteral("防水登山靴女性宽脚款户外徒步冬季长距离"), 100);
}

// A keyword longer than the heading's two lines shows whole or cut short
// with "…", never a line cut through its letters at the heading's edge:
// every line of it lies inside the heading's place, above the picture.
void TestReportQuickPrint::longKeywordHeadingIsWholeOrCut()
{
    QFETCH(QString, keyword);
    QVERIFY(QuickPrintPicture::save(picture(QSize(750, 300), kTable), QuickPrintPicture::Kind::Keyword));
    const auto report = quickReport();
    QVERIFY(report->doQuickPrintForKeyword(keyword));
    const PdfProbe probe(report->reportFileName());
    probe.keepPages(QStringLiteral("quick-keyword-heading-") + QTest::currentDataTag());
    const QRectF heading(50, 120, 901, 51);
    QStringList shown;
    for (const PdfProbe::Word& word : probe.words(1)) {
        // Between the top rule and the picture.
        if (word.box.bottom() <= 100 || word.box.top() >= 180)
            continue;
        // The whole box, not just its centre: a line cut through its
        // letters reaches past the heading's edge.
        QVERIFY2(heading.adjusted(-1, -1, 1, 1).contains(word.box),
                 qPrintable(QStringLiteral("\"%1\" at %2,%3 to %4,%5")
                                .arg(word.text)
                                .arg(word.box.left())
                                .arg(word.box.top())
                                .arg(word.box.right())
                                .arg(word.box.bottom())));
        shown << word.text;
    }
    // The probe reads "…" back as "...".
    const QString text = shown.join(QString());
    const bool cut = text.endsWith(QLatin1String("..."));
    const QString read = lettersOf(cut ? text.chopped(3) : text);
    const QString whole = lettersOf(keyword);
    QVERIFY2(read == whole || (cut && read.size() > 20 && whole.startsWith(read)),
             qPrintable(shown.join(QLatin1Char(' '))));
}

void TestReportQuickPrint::keywordChartIsDrawing()
{
    // Four weeks of Google results to a Monday, the day the monthly chart
    // labels: its last day has a label of its own.
    const QDate first(2010, 5, 10);
    const QDate last(2010, 6, 7);
    for (int day = 0; day <= 28; day += 7)
        m_fixture->addResult(kShop, QStringLiteral("shoes"), QStringLiteral("Google_USA_English"), 20 + day, 20,
                             first.addDays(day).toString(QStringLiteral("yyyy-MM-dd 08:00:00")));
    const OwnedObjects<EngineItem> results(SqlDb::instance()->enginesInDateRange(
        kShop, QStringLiteral("shoes"), QStringLiteral("2010-05-10"), QStringLiteral("2010-06-08")));
    QVERIFY(!results.isEmpty());
    Keyword shoes;
    shoes.setName(QStringLiteral("shoes"));
    shoes.setProjectUrl(kShop);
    shoes.setEngines({results.at(results.size() - 1)});
    // The window's chart as it shows it: a view's size, its screen font.
    ChartScene chart;
    chart.setDateRange(ChartScene::OneMonth);
    chart.resize(QSize(720, 260));
    chart.generateKeywordData(&shoes, first, last, 0, 100);
    const QFont screenFont = chart.font();

    // The picture holds the chart at (10, 30); its pixels there are not
    // the chart any more than the rest.
    QVERIFY(QuickPrintPicture::save(picture(QSize(750, 300), kTable), QuickPrintPicture::Kind::Keyword));
    const auto report = quickReport();
    report->setQuickChart(&chart, QRect(10, 30, 720, 260));
    QVERIFY(report->doQuickPrintForKeyword(QStringLiteral("shoes")));
    QCOMPARE(chart.font(), screenFont);
    const PdfProbe probe(report->reportFileName());
    probe.keepPages(QStringLiteral("quick-keyword-chart"));

    // The picture stretched from 750 to 901: the chart fills its place, 62
    // to 927 across and 210 to 470 down, as the picture's pixels did.
    const QRectF place(62, 210, 865, 260);
    const QRectF& chartBox = place;
    const QImage page = probe.picture(1);
    QVERIFY(!holdsColour(page, place.adjusted(2, 2, -2, -2).toRect(), kTable));
    QVERIFY(isNear(probe.pixel(1, 56, 190), kTable));
    // Drawn, not a picture: the only pictures are the logo and the window's
    // picture, and what the chart writes is text, the last day's label too,
    // as tall as on screen.
    QCOMPARE(probe.images(1), QList<QSize>({QSize(200, 46), QSize(750, 300)}));
    const PdfProbe::Word lastLabel = probe.word(1, QStringLiteral("06/07/2010"));
    QVERIFY2(chartBox.contains(lastLabel.box), qPrintable(probe.text(1)));
    QVERIFY(probe.text(1).contains(QStringLiteral("Rank")));
    const int screenPixels = QFontInfo(screenFont).pixelSize();
    QVERIFY2(lastLabel.box.height() >= screenPixels,
             qPrintable(QStringLiteral("%1 against %2").arg(lastLabel.box.height()).arg(screenPixels)));
    // The chart's grey border at the left and along the bottom to its right
    // end; nothing outside the rules' ends.
    QVERIFY(probe.ink(1, QRectF(chartBox.left(), 250, 3, 10)) != QColor(Qt::white));
    QVERIFY(probe.ink(1, QRectF(chartBox.right() - 3, chartBox.bottom() - 10, 3, 8)) != QColor(Qt::white));
    QCOMPARE(probe.ink(1, QRectF(0, 0, 48, 1340)), QColor(Qt::white));
    QCOMPARE(probe.ink(1, QRectF(953, 0, 47, 1340)), QColor(Qt::white));
}

void TestReportQuickPrint::pdfPrinterWritesItsFile()
{
    QVERIFY(QuickPrintPicture::save(picture(QSize(400, 200), kTable), QuickPrintPicture::Kind::Profile));
    const QString chosen = m_fixture->exportDir() + QStringLiteral("/chosen.pdf");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(chosen);
    const auto report = quickReport();
    QVERIFY(report->doQuickPrintForProfile(QSize(400, 200), &printer));
    QCOMPARE(report->reportFileName(), chosen);
    QCOMPARE(ReportFixture::entries(m_fixture->exportDir()), QStringList{"chosen.pdf"});
    const PdfProbe probe(chosen);
    QCOMPARE(probe.pageSize(1).toSize(), QSize(1000, 1340));
    QVERIFY(isNear(probe.pixel(1, 100, 200), kTable));
}

void TestReportQuickPrint::unwritableOutput_data()
{
    QTest::addColumn<bool>("printer");
    QTest::addColumn<bool>("folderIsAFile");
    QTest::newRow("report folder missing") << false << false;
    QTest::newRow("printer's file in a missing folder") << true << false;
    QTest::newRow("report folder is a file") << false << true;
    QTest::newRow("printer's file in a folder that is a file") << true << true;
}

void TestReportQuickPrint::unwritableOutput()
{
    QFETCH(bool, printer);
    QFETCH(bool, folderIsAFile);
    QVERIFY(QuickPrintPicture::save(picture(QSize(400, 200), kTable), QuickPrintPicture::Kind::Profile));
    const QString folder = m_fixture->exportDir() + QStringLiteral("/folder");
    if (folderIsAFile) {
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const auto report = quickReport(printer ? m_fixture->exportDir() : folder);
    QPrinter pdfPrinter;
    pdfPrinter.setOutputFormat(QPrinter::PdfFormat);
    pdfPrinter.setOutputFileName(folder + QStringLiteral("/chosen.pdf"));
    const QString path =
        printer ? folder + QStringLiteral("/chosen.pdf") : folder + QStringLiteral("/shop.example_2010-06-12.pdf");
    if (!folderIsAFile) {
        // A missing folder is made.
        QVERIFY(report->doQuickPrintForProfile(QSize(400, 200), printer ? &pdfPrinter : nullptr));
        QCOMPARE(report->reportFileName(), path);
        QVERIFY(PdfProbe(path).pageSize(1).isValid());
        QVERIFY(ModalSeam::calls().isEmpty());
        return;
    }
    ModalSeam::queueAnswer(QMessageBox::Ok);
    QVERIFY(!report->doQuickPrintForProfile(QSize(400, 200), printer ? &pdfPrinter : nullptr));
    QVERIFY(report->reportFileName().isEmpty());
    ReportFixture::expectFileFailureWarning(QStringLiteral("Folder Missing"), path);
    QCOMPARE(ReportFixture::entries(m_fixture->exportDir()), QStringList{"folder"});
}

QTEST_MAIN(TestReportQuickPrint)
#include "tst_reportquickprint.moc"
