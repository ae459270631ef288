// Report and export files on a full disk. A preloaded stand-in (NoSpaceShim)
// fails every write into one folder with ENOSPC, as a full file system does,
// while creating and renaming files still works: the case in which a small
// file whose only write is the final flush used to end as an empty file
// under its final name. Each export must fail, keep the earlier file of
// its name as it was, leave no other file behind and say that the disk is
// full, naming the folder; once there is room again it writes the file.
#include "core/SafeFileWriter.h"
#include "core/store/ProfileDataExport.h"
#include "tests/reports/PdfReportFixture.h"

#include <QDirIterator>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QString kShop = QStringLiteral("shop.example");
const QByteArray kEarlier = QByteArrayLiteral("the earlier file, which must survive");

struct ExportCase
{
    const char* name;
    const char* format;
    std::function<bool(Report&)> run;
    const char* file;
};

const ExportCase kExports[] = {
    {"CSV report", "csv", &Report::exportProfileToCsv, "shop.example(2010-06-12).csv"},
    {"CSV of all profiles", "csv", &Report::exportAllProfilesToCsv, "All profiles(2010-06-12).csv"},
    {"basic CSV", "csv", &Report::doExportBasicCSV, "shop.example(2010-06-12).csv"},
    {"HTML report", "html", &Report::exportProfileToHtml, "shop.example(2010-06-12).html"},
    {"basic PDF", "pdf", &Report::doBasicKeywordsExport, "(Basic)shop.example(2010-06-12).pdf"},
    {"profile PDF", "pdf", &Report::exportProfileToPdf, "shop.example(2010-06-12).pdf"},
};

// Every file below folder, folders left out, as paths relative to it.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

void writeEarlierFile(const QString& path)
{
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    QCOMPARE(earlier.write(kEarlier), kEarlier.size());
}

// The stand-in's trouble for folder while this lives; the variable says which.
class StandInTrouble
{
public:
    StandInTrouble(const char* variable, const QString& folder) : m_variable(variable)
    {
        qputenv(variable, folder.toLocal8Bit());
    }
    ~StandInTrouble() { qunsetenv(m_variable); }
    StandInTrouble(const StandInTrouble&) = delete;
    StandInTrouble& operator=(const StandInTrouble&) = delete;

private:
    const char* m_variable;
};

// The disk of folder is full.
struct FullDisk : StandInTrouble
{
    explicit FullDisk(const QString& folder) : StandInTrouble("QUORVANE_TEST_FULL_FOLDER", folder) {}
};

// Files renamed or linked into place in folder keep only half of their
// bytes, though every write and the rename succeed.
struct ShortDisk : StandInTrouble
{
    explicit ShortDisk(const QString& folder) : StandInTrouble("QUORVANE_TEST_SHORT_FOLDER", folder) {}
};

} // namespace

class TestFullDisk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void reportKeepsTheEarlierFile_data();
    void reportKeepsTheEarlierFile();
    void smallFileKeepsTheEarlierFile();
    void profileDataExportKeepsTheEarlierFile();
    void causeNamedForTheUser_data();
    void causeNamedForTheUser();
    void fileShortInPlaceIsNotWritten();

private:
    QString fullFolder() const { return m_fixture->exportDir() + QStringLiteral("/full"); }

    std::unique_ptr<PdfReportFixture> m_fixture;
};

void TestFullDisk::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.*=false"));
    QTemporaryDir folder;
    const FullDisk full(folder.path());
    QFile probe(folder.filePath(QStringLiteral("probe")));
    QVERIFY(probe.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    if (probe.write("x", 1) == 1)
        QFAIL("the no-space stand-in is not preloaded (LD_PRELOAD)");
}

void TestFullDisk::init()
{
    m_fixture = std::make_unique<PdfReportFixture>();
    m_fixture->addKeyword(kShop, QStringLiteral("blue widgets"));
    m_fixture->addResult(kShop, QStringLiteral("blue widgets"), QStringLiteral("Google_USA_English"), 3, 5,
                         QStringLiteral("2010-06-12 08:00:00"), QStringLiteral("http://shop.example/blue"));
    QVERIFY(QDir().mkpath(fullFolder()));
}

void TestFullDisk::cleanup()
{
    m_fixture.reset();
}

void TestFullDisk::reportKeepsTheEarlierFile_data()
{
    QTest::addColumn<int>("exportCase");
    for (int i = 0; i < int(std::size(kExports)); ++i)
        QTest::newRow(kExports[i].name) << i;
}

void TestFullDisk::reportKeepsTheEarlierFile()
{
    QFETCH(int, exportCase);
    const ExportCase& exportKind = kExports[exportCase];
    const QString path = fullFolder() + QLatin1Char('/') + QLatin1String(exportKind.file);
    writeEarlierFile(path);
    {
        const FullDisk full(fullFolder());
        const auto report = m_fixture->pdfReport(kShop, QDate(2010, 6, 12), QDate(2010, 6, 12), fullFolder());
        report->setReportFormat(QLatin1String(exportKind.format));
        report->setReportExportDir(fullFolder());
        ModalSeam::queueAnswer(QMessageBox::Ok);
        QVERIFY(!exportKind.run(*report));
        QVERIFY(report->reportExportFileName().isEmpty());
        QCOMPARE(report->failure().cause(), FileWriteFailure::Cause::DiskFull);
    }
    ReportFixture::expectFileFailureWarning(QStringLiteral("Disk Full"), path);
    const QString text = ModalSeam::lastCall().text;
    QVERIFY2(text.contains(QLatin1String("is full")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("The earlier file of that name was kept.")), qPrintable(text));
    QCOMPARE(ReportFixture::readBytes(path), kEarlier);
    QCOMPARE(filesBelow(fullFolder()), QStringList{QLatin1String(exportKind.file)});

    // Room again: the same report is written over the earlier file.
    ModalSeam::reset();
    ModalSeam::setStrict(true);
    const auto report = m_fixture->pdfReport(kShop, QDate(2010, 6, 12), QDate(2010, 6, 12), fullFolder());
    report->setReportFormat(QLatin1String(exportKind.format));
    report->setReportExportDir(fullFolder());
    QVERIFY(exportKind.run(*report));
    QCOMPARE(report->reportExportFileName(), path);
    const QByteArray written = ReportFixture::readBytes(path);
    QVERIFY(written.size() > kEarlier.size());
    QVERIFY(written != kEarlier);
}

void TestFullDisk::smallFileKeepsTheEarlierFile()
{
    // The profile list export writes a few bytes at once: nothing reaches the
    // disk before the final flush.
    const QString path = fullFolder() + QStringLiteral("/profiles.csv");
    writeEarlierFile(path);
    {
        const FullDisk full(fullFolder());
        SafeFileWriter file(path);
        QVERIFY(file.open());
        QVERIFY(file.write("www.example.com,blue widgets\n"));
        QVERIFY(!file.commit());
        QCOMPARE(file.failure().cause(), FileWriteFailure::Cause::DiskFull);
        QCOMPARE(file.failure().title(), QStringLiteral("Disk Full"));
        QVERIFY(file.failure().text().contains(QStringLiteral("<b>%1</b>").arg(fullFolder())));
    }
    QCOMPARE(ReportFixture::readBytes(path), kEarlier);
    QCOMPARE(filesBelow(fullFolder()), QStringList{"profiles.csv"});
}

void TestFullDisk::profileDataExportKeepsTheEarlierFile()
{
    const QString path = fullFolder() + QStringLiteral("/shop.pd");
    writeEarlierFile(path);
    const FullDisk full(fullFolder());
    ProfileDataExport exporter;
    QSignalSpy finished(&exporter, &ProfileDataExport::finished);
    exporter.start({m_fixture->dataFile(), path, {kShop}, QString(), QString()});
    QVERIFY(finished.wait(20000));
    QCOMPARE(exporter.outcome(), ProfileDataExport::Outcome::Failed);
    QCOMPARE(exporter.fileFailure().cause(), FileWriteFailure::Cause::DiskFull);
    QCOMPARE(ReportFixture::readBytes(path), kEarlier);
    QCOMPARE(filesBelow(fullFolder()), QStringList{"shop.pd"});
}

void TestFullDisk::causeNamedForTheUser_data()
{
    QTest::addColumn<QString>("where"); // %1: the fixture's report folder
    QTest::addColumn<bool>("full");
    QTest::addColumn<int>("cause");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("textStart"); // %1: the folder, %2: the file
    using Cause = FileWriteFailure::Cause;
    QTest::newRow("missing folder is made") << "%1/new/deeper/list.csv" << false << int(Cause::None) << ""
                                            << "";
    QTest::newRow("folder is a file") << "%1/plain/list.csv" << false << int(Cause::FolderMissing) << "Folder Missing"
                                      << "The folder <b>%1</b> does not exist and could not be created. The file "
                                         "<b>%2</b> was not written.";
    QTest::newRow("name too long") << QStringLiteral("%1/") + QString(300, QLatin1Char('n')) << false
                                   << int(Cause::InvalidName) << "Invalid File Name!"
                                   << "File name is invalid, can not create the file <b>%2</b>";
    QTest::newRow("disk full") << "%1/full/list.csv" << true << int(Cause::DiskFull) << "Disk Full"
                               << "The disk of the folder <b>%1</b> is full. The file <b>%2</b> was not written.";
}

void TestFullDisk::causeNamedForTheUser()
{
    QFETCH(QString, where);
    QFETCH(bool, full);
    QFETCH(int, cause);
    QFETCH(QString, title);
    QFETCH(QString, textStart);
    QFile plain(m_fixture->exportDir() + QStringLiteral("/plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    const QString path = where.arg(m_fixture->exportDir());
    std::unique_ptr<FullDisk> fullDisk(full ? new FullDisk(fullFolder()) : nullptr);
    SafeFileWriter file(path);
    const bool written = file.open() && file.write("www.example.com,k\n") && file.commit();
    fullDisk.reset();
    QCOMPARE(int(file.failure().cause()), cause);
    QCOMPARE(written, cause == int(FileWriteFailure::Cause::None));
    QCOMPARE(QFileInfo::exists(path), written);
    if (written)
        return;
    QCOMPARE(file.failure().title(), title);
    const QString text = file.failure().text();
    const QString expected = QString(textStart)
                                 .replace(QLatin1String("%1"), QFileInfo(path).absolutePath())
                                 .replace(QLatin1String("%2"), path);
    QVERIFY2(text.startsWith(expected), qPrintable(text));
}

// Every write, the flush, the sync and the rename succeed, yet the file in
// place is short of what was written: only its size tells, and the user is
// told the file was not written.
void TestFullDisk::fileShortInPlaceIsNotWritten()
{
    const QString folder = m_fixture->exportDir() + QStringLiteral("/short");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/profiles.csv");
    const ShortDisk shortDisk(folder);
    {
        QFile probe(folder + QStringLiteral("/probe"));
        QVERIFY(probe.open(QIODevice::WriteOnly));
        QCOMPARE(probe.write("0123456789"), 10);
        probe.close();
        QVERIFY(probe.rename(path));
        QVERIFY2(QFileInfo(path).size() == 5, "the short-disk stand-in is not preloaded (LD_PRELOAD)");
        QVERIFY(QFile::remove(path));
    }
    SafeFileWriter file(path);
    QVERIFY(file.open());
    QVERIFY(file.write("www.example.com,blue widgets\n"));
    QVERIFY(!file.commit());
    QCOMPARE(file.failure().cause(), FileWriteFailure::Cause::WriteFailed);
    QCOMPARE(file.failure().title(), QStringLiteral("File Not Written"));
    QVERIFY2(file.failure().text().contains(QStringLiteral("the file on the disk is not what was written")),
             qPrintable(file.failure().text()));
}

QTEST_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
