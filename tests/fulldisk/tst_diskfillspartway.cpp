// Reports and exports written onto a small file system (tmpfs) that fills
// part-way through the writing: the system cuts a write short instead of
// refusing it, and Qt then reports no cause of its own. Each file must still
// be told as a full disk naming the folder, keep the earlier file of its name
// and leave nothing beside it (no temporary file, no image folder); the
// automatic export stops at the first such report.
#include "app/AutoReportWriter.h"
#include "core/model/KeywordProject.h"
#include "core/store/ProfileDataExport.h"
#include "tests/reports/PdfReportFixture.h"
#include "tests/support/SmallDisk.h"

#include <QDirIterator>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QString kShop = QStringLiteral("shop.example");
const QByteArray kEarlier = QByteArrayLiteral("the earlier file, which must survive");
// Room left on the disk: a few pages, less than any report below needs.
constexpr qint64 kRoomBytes = 16 * 1024;

enum class Kind { Csv, Html, BasicPdf, GraphicPdf, ProfilePdf, ProfileData };

// Every file and folder below folder, as paths relative to it.
QStringList entriesBelow(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

void writeEarlierFile(const QString& path)
{
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    QCOMPARE(earlier.write(kEarlier), kEarlier.size());
}

// Collects the report generator's "cannot write" warnings: one per report
// that was tried and failed.
class WriteFailureCounter
{
public:
    WriteFailureCounter()
    {
        s_count = 0;
        m_previous = qInstallMessageHandler(&WriteFailureCounter::handle);
    }
    ~WriteFailureCounter() { qInstallMessageHandler(m_previous); }
    WriteFailureCounter(const WriteFailureCounter&) = delete;
    WriteFailureCounter& operator=(const WriteFailureCounter&) = delete;

    int count() const { return s_count; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtWarningMsg && QLatin1String(context.category) == QLatin1String("quorvane.reports") &&
            message.startsWith(QLatin1String("cannot write")))
            ++s_count;
    }

    static inline int s_count = 0;
    QtMessageHandler m_previous = nullptr;
};

} // namespace

class TestDiskFillsPartWay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fileIsToldAsDiskFull_data();
    void fileIsToldAsDiskFull();
    void automaticExportStopsAtTheFirstFullDisk_data();
    void automaticExportStopsAtTheFirstFullDisk();

private:
    QString diskFolder() const { return m_fixture->exportDir() + QStringLiteral("/small"); }
    QString reportFolder() const { return diskFolder() + QStringLiteral("/reports"); }
    QList<KeywordProject*> addProfiles(int count, int keywords, const QStringList& engines);
    // Runs the report of kind into the report folder; the failure it met.
    FileWriteFailure writeReport(Kind kind, bool* written);

    std::unique_ptr<PdfReportFixture> m_fixture;
    std::unique_ptr<SmallDisk> m_disk;
};

void TestDiskFillsPartWay::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.*=false\nquorvane.reports.warning=true"));
}

// Profiles count profiles "site-NNN.example" (shop.example when count is
// 1), each with keywords "widget K of <site>" and a result of the report's
// day on each of its engines, written in one transaction; the profile
// objects as a window hands them over.
QList<KeywordProject*> TestDiskFillsPartWay::addProfiles(int count, int keywords, const QStringList& engines)
{
    QStringList statements{QStringLiteral("BEGIN")};
    QList<KeywordProject*> profiles;
    for (int p = 0; p < count; ++p) {
        const QString url = count == 1 ? kShop : QStringLiteral("site-%1.example").arg(p, 3, 10, QLatin1Char('0'));
        KeywordProject* profile = m_fixture->profile(url);
        for (int k = 0; k < keywords; ++k) {
            const QString keyword = QStringLiteral("widget %1 of %2").arg(k).arg(url);
            auto* item = new Keyword(profile);
            item->setName(keyword);
            item->setProjectUrl(url);
            profile->appendNewKeyword(item);
        }
        statements << QStringLiteral("INSERT INTO keywords(pro_id, keyword_name, create_time) WITH RECURSIVE k(i) AS "
                                     "(SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < %1) SELECT '%2', 'widget ' "
                                     "|| i || ' of %2', '2010-01-01 00:00:00' FROM k")
                          .arg(keywords - 1)
                          .arg(url);
        for (const QString& engine : engines) {
            const QString name = engine.section(QLatin1Char('_'), 0, 0);
            const QString area = engine.section(QLatin1Char('_'), 1);
            statements << QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, lup_rank, lup_time, "
                                         "nup_rank, nup_url, nup_time, pro_url) WITH RECURSIVE k(i) AS (SELECT 0 "
                                         "UNION ALL SELECT i + 1 FROM k WHERE i < %1) SELECT 'widget ' || i || ' of "
                                         "%2', '%3', '%4', 2 + i % 80, '2010-06-01 08:00:00', 1 + i % 90, "
                                         "'http://%2/widgets/model-' || i, '2010-06-12 08:00:00', '%2' FROM k")
                              .arg(keywords - 1)
                              .arg(url, name, area);
        }
        profiles.append(profile);
    }
    statements << QStringLiteral("COMMIT");
    if (!StoreFixture::execute(m_fixture->dataFile(), statements.join(QStringLiteral(";\n"))))
        return {};
    return profiles;
}

void TestDiskFillsPartWay::init()
{
    m_fixture = std::make_unique<PdfReportFixture>();
    m_disk = std::make_unique<SmallDisk>(diskFolder(), 4096);
    if (!m_disk->isMounted())
        QSKIP("no right to mount a small file system here");
    QVERIFY(QDir().mkpath(reportFolder()));
}

void TestDiskFillsPartWay::cleanup()
{
    m_disk.reset();
    m_fixture.reset();
}

FileWriteFailure TestDiskFillsPartWay::writeReport(Kind kind, bool* written)
{
    *written = false;
    if (kind == Kind::ProfileData) {
        ProfileDataExport exporter;
        QSignalSpy finished(&exporter, &ProfileDataExport::finished);
        exporter.start(
            {m_fixture->dataFile(), reportFolder() + QStringLiteral("/shop.pd"), {kShop}, QString(), QString()});
        if (!finished.wait(30000))
            return FileWriteFailure();
        *written = exporter.outcome() == ProfileDataExport::Outcome::Written;
        return exporter.fileFailure();
    }
    const auto report = m_fixture->pdfReport(kShop, QDate(2010, 6, 12), QDate(2010, 6, 12), reportFolder());
    if (kind == Kind::Html) {
        report->setReportFormat(QStringLiteral("html"));
        report->setReportExportDir(reportFolder());
        *written = report->exportProfileToHtml();
        return report->failure();
    }
    // As the report dialog runs them: a step at a time from the event loop.
    QSignalSpy finished(report.get(), &Report::pdfReportFinished);
    bool started = false;
    if (kind == Kind::Csv) {
        report->setReportFormat(QStringLiteral("csv"));
        report->setReportExportDir(reportFolder());
        started = report->startCsvReport(Report::CsvReport::Profile);
    } else {
        const Report::PdfReport pdf = kind == Kind::BasicPdf     ? Report::PdfReport::Basic
                                      : kind == Kind::GraphicPdf ? Report::PdfReport::Graphic
                                                                 : Report::PdfReport::Profile;
        started = report->startPdfReport(pdf);
    }
    if (!started || !finished.wait(60000))
        return report->failure();
    *written = finished.first().first().toBool();
    return report->failure();
}

void TestDiskFillsPartWay::fileIsToldAsDiskFull_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("file");
    QTest::newRow("CSV report") << int(Kind::Csv) << "shop.example(2010-06-12).csv";
    QTest::newRow("HTML report") << int(Kind::Html) << "shop.example(2010-06-12).html";
    QTest::newRow("basic PDF") << int(Kind::BasicPdf) << "(Basic)shop.example(2010-06-12).pdf";
    QTest::newRow("graphic PDF") << int(Kind::GraphicPdf) << "(Graphic)shop.example(2010-06-12).pdf";
    QTest::newRow("profile PDF") << int(Kind::ProfilePdf) << "shop.example(2010-06-12).pdf";
    QTest::newRow("profile data export") << int(Kind::ProfileData) << "shop.pd";
}

void TestDiskFillsPartWay::fileIsToldAsDiskFull()
{
    QFETCH(int, kind);
    QFETCH(QString, file);
    // Enough keywords that every report is many times the room left.
    const QStringList engines{QStringLiteral("Google_USA_English"), QStringLiteral("Bing_USA_English")};
    m_fixture->setEngines(kShop, engines);
    QCOMPARE(addProfiles(1, 300, engines).size(), 1);
    const QString path = reportFolder() + QLatin1Char('/') + file;
    writeEarlierFile(path);
    QVERIFY(m_disk->fillLeaving(kRoomBytes));

    ModalSeam::queueAnswer(QMessageBox::Ok);
    bool written = true;
    const FileWriteFailure failure = writeReport(Kind(kind), &written);
    QVERIFY(!written);
    QCOMPARE(failure.cause(), FileWriteFailure::Cause::DiskFull);
    QCOMPARE(failure.title(), QStringLiteral("Disk Full"));
    const QString text = failure.text();
    QVERIFY2(text.startsWith(QStringLiteral("The disk of the folder <b>%1</b> is full.").arg(reportFolder())),
             qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("The earlier file of that name was kept.")), qPrintable(text));
    if (Kind(kind) != Kind::ProfileData)
        ReportFixture::expectFileFailureWarning(QStringLiteral("Disk Full"), path);
    // The earlier file as it was, and nothing beside it.
    QCOMPARE(ReportFixture::readBytes(path), kEarlier);
    QCOMPARE(entriesBelow(reportFolder()), QStringList{file});
}

void TestDiskFillsPartWay::automaticExportStopsAtTheFirstFullDisk_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("CSV") << "CSV"
                         << ".csv";
    QTest::newRow("HTML") << "HTML"
                          << ".html";
    QTest::newRow("PDF") << "PDF"
                         << ".pdf";
}

void TestDiskFillsPartWay::automaticExportStopsAtTheFirstFullDisk()
{
    QFETCH(QString, format);
    QFETCH(QString, suffix);
    // 200 profiles of 20 keywords: a few reports fit, then one fills the disk.
    const QList<KeywordProject*> profiles = addProfiles(200, 20, {QStringLiteral("Google_USA_English")});
    QCOMPARE(profiles.size(), 200);
    QVERIFY(m_disk->fillLeaving(256 * 1024));

    const WriteFailureCounter failedWrites;
    AutoReportWriter writer;
    QSignalSpy finished(&writer, &AutoReportExporter::finished);
    writer.start(profiles, format, reportFolder(), 100);
    QVERIFY(finished.wait(120000));
    const int written = finished.first().at(0).toInt();
    const int failed = finished.first().at(1).toInt();
    const QString cause = finished.first().at(2).toString();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(written + failed, 200);
    QVERIFY2(written > 0 && written < 100, qPrintable(QString::number(written)));
    QCOMPARE(cause, QStringLiteral("The disk of the folder <b>%1</b> is full.").arg(reportFolder()));
    // One report failed; none was tried after it.
    QCOMPARE(failedWrites.count(), 1);
    // The reports written, each whole; no part of the one that failed.
    const QStringList reports = QDir(reportFolder()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(reports.size(), written);
    for (const QString& report : reports)
        QVERIFY2(report.endsWith(suffix), qPrintable(report));
    if (format == QLatin1String("HTML")) {
        // Each page with its image folder, and no folder without its page.
        const QStringList folders = QDir(reportFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(folders.size(), written);
    }
}

QTEST_MAIN(TestDiskFillsPartWay)
#include "tst_diskfillspartway.moc"
