// Check results that wait for a data file another program holds outlive the
// program: an end that cannot wait for the file (a logout) leaves them in a
// file beside it, and the next start stores them, by the rules of a check
// (one row a day, never over a later result of the day, never for a keyword
// that is gone), and says what it stored. That file is outside input at the
// next start: one not written for this data file, changed or not such a file
// at all is stored nowhere and moved out of the way.

#include "app/KeptResultsTexts.h"
#include "core/EndDeadline.h"
#include "core/ProgramClock.h"
#include "core/model/EngineItem.h"
#include "core/session/KeptResultsFile.h"
#include "core/session/ProfileSession.h"
#include "core/session/ResultWriteQueue.h"
#include "core/store/DataFileDamage.h"
#include "core/store/SqlDb.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/FileTrouble.h"
#include "tests/support/SmallDisk.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

const QString shop = QStringLiteral("shop.example");
const QString googleKey = QStringLiteral("Google_USA_English");
const QString bingKey = QStringLiteral("Bing_Canada_French");
const QString day = QStringLiteral("2030-01-01");

using Rows = QList<QVariantList>;
using Spoil = std::function<void(const QString& dataFile, const QString& keptFile)>;
// A result checked: its keyword, its rank, its time.
using Checked = std::tuple<QString, int, QString>;
using CheckedList = QList<Checked>;

const Checked blue4{QStringLiteral("blue widgets"), 4, day + QStringLiteral(" 10:00:00")};
const Checked red5{QStringLiteral("red widgets"), 5, day + QStringLiteral(" 10:01:00")};
const Checked blue7{QStringLiteral("blue widgets"), 7, day + QStringLiteral(" 10:05:00")};

// What the file beside the data file held at the moment the program wrote
// that results are kept, for warningComesOnceTheResultsAreKept.
QString s_keptFilePath;
int s_keptWhenTold = -1;
QtMessageHandler s_previousHandler = nullptr;

void noteKeptWhenTold(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("check results are kept")))
        s_keptWhenTold = int(KeptResultsFile(s_keptFilePath).read().results.size());
    s_previousHandler(type, context, message);
}

void readAll(ProfileSession& session)
{
    session.loadProfiles();
    while (!session.resultsLoaded())
        session.loadResultsSlice(50);
}

// The file's bytes with one byte changed at the first occurrence of text.
void changeByte(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qsizetype at = bytes.indexOf(text);
    QVERIFY(at >= 0);
    bytes[at] = bytes.at(at) == 'x' ? 'y' : 'x';
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestKeptResults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keptResultsAreStoredAtTheNextStart_data();
    void keptResultsAreStoredAtTheNextStart();
    void fileThatCannotBeTakenIsSetAside_data();
    void fileThatCannotBeTakenIsSetAside();
    void textsComeBackAsTheyWere();
    void resultsLetGoAreNotStoredLater();
    void warningComesOnceTheResultsAreKept_data();
    void warningComesOnceTheResultsAreKept();
    void countsOfTheStartLastUntilEveryResultIsIn_data();
    void countsOfTheStartLastUntilEveryResultIsIn();
    void fullDiskKeepsResultsInTheRoomHeld_data();
    void fullDiskKeepsResultsInTheRoomHeld();

private:
    // Checks the three results of a day while another program holds the
    // file, and ends the session as an end the system asks for does: no
    // time left to wait for the file.
    void keepThreeAndEnd() { keepAndEnd({blue4, red5, blue7}); }
    void keepAndEnd(const CheckedList& results);
    // The data file moved onto a small disk of its own; false when no
    // small disk can be mounted here.
    bool moveOntoSmallDisk();
    void startAgain();
    Rows rowsOfTheDay() const;

    std::unique_ptr<StoreFixture> m_fixture;
    QString m_dataFile;
    std::unique_ptr<SmallDisk> m_disk;
    SqlDb* m_store = nullptr;
    std::unique_ptr<ProfileSession> m_session;
};

void TestKeptResults::init()
{
    qRegisterMetaType<EngineItem*>();
    ProgramClock::reset();
    m_fixture = std::make_unique<StoreFixture>();
    m_dataFile = m_fixture->defaultDataFile();
    m_store = m_fixture->openStore(m_dataFile);
    QVERIFY(m_store);
    QVERIFY(m_store->duplicateProfiles({shop}, {QStringLiteral("blue widgets"), QStringLiteral("red widgets")},
                                       {googleKey, bingKey}));
    m_session = std::make_unique<ProfileSession>(m_store);
    readAll(*m_session);
}

void TestKeptResults::cleanup()
{
    m_session.reset();
    EndDeadline::reset();
    ResultWriteQueue::setRetryInterval(1000);
    SqlDb::resetInstance();
    m_disk.reset();
    m_fixture.reset();
}

bool TestKeptResults::moveOntoSmallDisk()
{
    m_session.reset();
    m_store->closeAtExit();
    SqlDb::resetInstance();
    m_disk = std::make_unique<SmallDisk>(m_fixture->homePath() + QStringLiteral("/small"), 4096);
    if (!m_disk->isMounted())
        return false;
    const QString moved = m_fixture->homePath() + QStringLiteral("/small/data.db");
    if (!QFile::copy(m_dataFile, moved))
        return false;
    m_dataFile = moved;
    startAgain();
    readAll(*m_session);
    return true;
}

void TestKeptResults::keepAndEnd(const CheckedList& results)
{
    EngineItem* blue = m_session->engineItem(shop, QStringLiteral("blue widgets"), QStringLiteral("Google"),
                                             QStringLiteral("USA_English"));
    EngineItem* red = m_session->engineItem(shop, QStringLiteral("red widgets"), QStringLiteral("Bing"),
                                            QStringLiteral("Canada_French"));
    QVERIFY(blue && red);
    {
        FileTrouble lock(m_dataFile, nullptr);
        QVERIFY(lock.isOn());
        for (const auto& [keyword, rank, time] : results) {
            std::unique_ptr<EngineItem> reported((keyword == blue->keywordId ? blue : red)->detachedCopy());
            reported->nupRank = rank;
            reported->nupTime = time;
            QVERIFY(m_session->recordResult(*reported));
        }
        QCOMPARE(m_session->resultWrites()->pendingCount(), int(results.size()));
        EndDeadline::start(0);
        m_session.reset();
    }
    EndDeadline::reset();
    // The rest of the program's end: the data file alone holds what it took.
    m_store->closeAtExit();
    SqlDb::resetInstance();
    m_store = nullptr;
}

void TestKeptResults::startAgain()
{
    m_store = m_fixture->openStore(m_dataFile);
    QVERIFY(m_store);
    m_session = std::make_unique<ProfileSession>(m_store);
}

Rows TestKeptResults::rowsOfTheDay() const
{
    return StoreFixture::rows(m_dataFile,
                              "SELECT keyword_id, nup_rank, nup_time FROM engines WHERE substr(nup_time, 1, 10)=? "
                              "ORDER BY keyword_id",
                              {day});
}

void TestKeptResults::keptResultsAreStoredAtTheNextStart_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("refused");
    QTest::addColumn<Rows>("rows");
    const QVariantList blue7{QStringLiteral("blue widgets"), 7, day + QStringLiteral(" 10:05:00")};
    const QVariantList red5{QStringLiteral("red widgets"), 5, day + QStringLiteral(" 10:01:00")};
    // The later result of the day is what stays, as in a run.
    QTest::newRow("nothing") << QString() << 3 << 0 << Rows{blue7, red5};
    QTest::newRow("the file still held at the start") << "held" << 3 << 0 << Rows{blue7, red5};
    QTest::newRow("a later result of the day stored by another program")
        << "INSERT INTO engines(keyword_id, engine_name, language, nup_rank, nup_time, pro_url) VALUES('blue "
           "widgets', 'Google', 'USA_English', 9, '2030-01-01 11:00:00', 'shop.example')"
        << 3 << 0 << Rows{{QStringLiteral("blue widgets"), 9, day + QStringLiteral(" 11:00:00")}, red5};
    QTest::newRow("the keyword removed by another program")
        << "DELETE FROM keywords WHERE keyword_name='red widgets'" << 2 << 1 << Rows{blue7};
}

void TestKeptResults::keptResultsAreStoredAtTheNextStart()
{
    QFETCH(QString, meanwhile);
    QFETCH(int, stored);
    QFETCH(int, refused);
    QFETCH(Rows, rows);
    const QString dataFile = m_fixture->defaultDataFile();
    const KeptResultsFile keptFile(dataFile);
    keepThreeAndEnd();
    // The end could not wait: the results are beside the file, not in it.
    QVERIFY(keptFile.exists());
    QVERIFY(rowsOfTheDay().isEmpty());

    const bool held = meanwhile == QLatin1String("held");
    if (!held && !meanwhile.isEmpty())
        QVERIFY(StoreFixture::execute(dataFile, meanwhile));
    auto lock = held ? std::make_unique<FileTrouble>(dataFile, nullptr) : nullptr;
    startAgain();
    ResultWriteQueue::setRetryInterval(50);
    ResultWriteQueue* writes = m_session->resultWrites();
    QSignalSpy done(writes, &ResultWriteQueue::delayedWritesDone);
    const ResultWriteQueue::EarlierResults earlier = writes->takeEarlierResults();
    QCOMPARE(earlier.fileStatus, KeptResultsFile::Status::Read);
    QCOMPARE(earlier.found, 3);
    if (held) {
        // Told why they wait; kept, in the file as well, until the file frees.
        QCOMPARE(earlier.stored, 0);
        QCOMPARE(earlier.waiting, 3);
        QCOMPARE(earlier.problem, StoreProblem::FileInUse);
        readAll(*m_session);
        QVERIFY(keptFile.exists());
        lock.reset();
        QTRY_COMPARE(done.count(), 1);
        QCOMPARE(done.first(), (QVariantList{stored, refused, 0}));
        // What the window shows follows the file.
        QCOMPARE(m_session
                     ->engineItem(shop, QStringLiteral("blue widgets"), QStringLiteral("Google"),
                                  QStringLiteral("USA_English"))
                     ->nupRank,
                 7);
    } else {
        QCOMPARE(earlier.stored, stored);
        QCOMPARE(earlier.refused, refused);
        QCOMPARE(earlier.waiting, 0);
        QCOMPARE(done.count(), 0);
    }
    QCOMPARE(rowsOfTheDay(), rows);
    // Removed once the results are in, never before.
    QVERIFY(!keptFile.exists());
    QCOMPARE(writes->pendingCount(), 0);
    // Stored once: the next start finds nothing more.
    m_session.reset();
    startAgain();
    QCOMPARE(m_session->resultWrites()->takeEarlierResults().found, 0);
    QCOMPARE(rowsOfTheDay(), rows);
}

void TestKeptResults::fileThatCannotBeTakenIsSetAside_data()
{
    QTest::addColumn<Spoil>("spoil");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("stored");
    using Status = KeptResultsFile::Status;
    // A write cut short by a crash was never synced whole: its result was
    // not shown yet, the others are taken.
    QTest::newRow("the last line cut short")
        << Spoil([](const QString&, const QString& kept) { QVERIFY(QFile::resize(kept, QFileInfo(kept).size() - 5)); })
        << int(Status::Read) << 2;
    QTest::newRow("a line changed") << Spoil([](const QString&, const QString& kept) { changeByte(kept, "=red"); })
                                    << int(Status::Damaged) << 0;
    QTest::newRow("the first line changed")
        << Spoil([](const QString&, const QString& kept) { changeByte(kept, "WAITING"); }) << int(Status::Damaged) << 0;
    QTest::newRow("no file of kept results") << Spoil([](const QString&, const QString& kept) {
        QFile file(kept);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("R\tnot\tours\n");
    }) << int(Status::Damaged) << 0;
    QTest::newRow("larger than any the program writes") << Spoil([](const QString&, const QString& kept) {
        QVERIFY(QFile::resize(kept, KeptResultsFile::maxBytes + 1));
    }) << int(Status::TooLarge) << 0;
    // A copy put in the data file's place is another file, however alike.
    QTest::newRow("another data file in the place") << Spoil([](const QString& data, const QString&) {
        const QString copy = data + QStringLiteral(".copy");
        QVERIFY(QFile::copy(data, copy));
        QVERIFY(QFile::remove(data));
        QVERIFY(QFile::rename(copy, data));
    }) << int(Status::ForAnotherFile) << 0;
}

void TestKeptResults::fileThatCannotBeTakenIsSetAside()
{
    QFETCH(Spoil, spoil);
    QFETCH(int, status);
    QFETCH(int, stored);
    const QString dataFile = m_fixture->defaultDataFile();
    const KeptResultsFile keptFile(dataFile);
    keepThreeAndEnd();
    spoil(dataFile, keptFile.path());
    QFile spoiled(keptFile.path());
    QVERIFY(spoiled.open(QIODevice::ReadOnly));
    const QByteArray bytes = spoiled.readAll();
    spoiled.close();

    startAgain();
    const ResultWriteQueue::EarlierResults earlier = m_session->resultWrites()->takeEarlierResults();
    QCOMPARE(int(earlier.fileStatus), status);
    QCOMPARE(earlier.stored, stored);
    QCOMPARE(int(rowsOfTheDay().size()), stored);
    if (stored > 0) {
        QVERIFY(m_session->resultWrites()->setAsideUntakenFile().isEmpty());
        QVERIFY(!keptFile.exists());
        return;
    }
    // Where it was, as it was, until the user is told.
    QVERIFY(keptFile.exists());
    // Then out of the way: results kept from now on start a file of their own.
    const QString setAsidePath = m_session->resultWrites()->setAsideUntakenFile();
    QCOMPARE(setAsidePath, keptFile.path() + QStringLiteral(".set-aside"));
    QVERIFY(!keptFile.exists());
    QFile setAside(setAsidePath);
    QVERIFY(setAside.open(QIODevice::ReadOnly));
    QCOMPARE(setAside.readAll(), bytes);
}

// Whatever a result holds comes back as it was kept: NULL apart from an empty
// text, letters of any script, and the characters that part the file's
// fields and lines.
void TestKeptResults::textsComeBackAsTheyWere()
{
    KeptResultsFile keptFile(m_fixture->defaultDataFile());
    EngineItem odd;
    odd.proUrl = QStringLiteral("m\u00fcller.example/\u00e4?a=1&b=%20");
    odd.keywordId = QString(300, QChar(0x6771)) + QStringLiteral("\tline\nend\r~=,%");
    odd.engineName = QStringLiteral("Google");
    odd.language = QStringLiteral("USA_English");
    odd.nupTime = QStringLiteral("2030-01-01 10:00:00");
    odd.nupRank = -1;
    odd.lupRank = 1000;
    odd.lupUrl = QString();
    odd.lupTime = QStringLiteral("");
    odd.nupUrl = QStringLiteral("http://shop.example/\u2603 a\tb");
    odd.compe = {QStringLiteral("rival.example ( 3 )"), QStringLiteral("a,b"), QStringLiteral("")};
    EngineItem plain;
    plain.proUrl = shop;
    plain.keywordId = QStringLiteral("blue widgets");
    plain.engineName = QStringLiteral("Bing");
    plain.language = QStringLiteral("Canada_French");
    plain.nupTime = QStringLiteral("2030-01-02 00:00:00");
    QVERIFY(keptFile.append({&odd}));
    QVERIFY(keptFile.append({&plain}));
    struct stat status = {};
    QCOMPARE(::stat(QFile::encodeName(keptFile.path()).constData(), &status), 0);
    QCOMPARE(int(status.st_mode & 0777), 0600);

    const KeptResultsFile::Contents contents = keptFile.read();
    QCOMPARE(contents.status, KeptResultsFile::Status::Read);
    QCOMPARE(int(contents.results.size()), 2);
    const auto fields = [](const EngineItem& item) {
        return QVariantList{item.proUrl,  item.keywordId,        item.engineName, item.language,
                            item.nupTime, item.nupRank,          item.lupRank,    item.lupUrl.isNull(),
                            item.lupUrl,  item.lupTime.isNull(), item.lupTime,    item.nupUrl,
                            item.compe};
    };
    QCOMPARE(fields(*contents.results.at(0)), fields(odd));
    QCOMPARE(fields(*contents.results.at(1)), fields(plain));
    QVERIFY(keptFile.replaceWith({}));
    QVERIFY(!keptFile.exists());
}

// Quitting without the kept results, as the close's box offers: they leave
// the file beside the data file, and the next start stores none of them.
void TestKeptResults::resultsLetGoAreNotStoredLater()
{
    const KeptResultsFile keptFile(m_fixture->defaultDataFile());
    EngineItem* blue = m_session->engineItem(shop, QStringLiteral("blue widgets"), QStringLiteral("Google"),
                                             QStringLiteral("USA_English"));
    QVERIFY(blue);
    {
        FileTrouble lock(m_fixture->defaultDataFile(), nullptr);
        QVERIFY(lock.isOn());
        std::unique_ptr<EngineItem> reported(blue->detachedCopy());
        reported->nupRank = 4;
        reported->nupTime = day + QStringLiteral(" 10:00:00");
        QVERIFY(m_session->recordResult(*reported));
        QVERIFY(keptFile.exists());
        m_session->resultWrites()->discardAll();
        QCOMPARE(m_session->resultWrites()->pendingCount(), 0);
        QVERIFY(!keptFile.exists());
        m_session.reset();
    }
    m_store->closeAtExit();
    SqlDb::resetInstance();
    startAgain();
    QCOMPARE(m_session->resultWrites()->takeEarlierResults().found, 0);
    QVERIFY(rowsOfTheDay().isEmpty());
}

void TestKeptResults::warningComesOnceTheResultsAreKept_data()
{
    QTest::addColumn<CheckedList>("results");
    QTest::newRow("one result") << CheckedList{blue4};
    QTest::newRow("two results that came together") << CheckedList{blue4, red5};
}

// The program says on the terminal that results are kept only once they are
// in the file beside the data file. A write to a terminal can hold the
// program still (output paused, a pipe no one reads, a background job
// stopped for writing): results it had only said it kept would be neither
// stored nor kept when it is ended there.
void TestKeptResults::warningComesOnceTheResultsAreKept()
{
    QFETCH(CheckedList, results);
    QList<std::shared_ptr<EngineItem>> reported;
    for (const auto& [keyword, rank, time] : results) {
        const bool isBlue = keyword == std::get<0>(blue4);
        EngineItem* item =
            m_session->engineItem(shop, keyword, isBlue ? QStringLiteral("Google") : QStringLiteral("Bing"),
                                  isBlue ? QStringLiteral("USA_English") : QStringLiteral("Canada_French"));
        QVERIFY(item);
        reported.append(std::shared_ptr<EngineItem>(item->detachedCopy()));
        reported.last()->nupRank = rank;
        reported.last()->nupTime = time;
    }
    QList<const EngineItem*> together;
    for (const auto& item : reported)
        together.append(item.get());
    s_keptFilePath = m_dataFile;
    s_keptWhenTold = -1;
    FileTrouble lock(m_dataFile, nullptr);
    QVERIFY(lock.isOn());
    s_previousHandler = qInstallMessageHandler(noteKeptWhenTold);
    const QList<ProfileSession::RecordedResult> recorded = m_session->recordResults(together);
    qInstallMessageHandler(s_previousHandler);
    QCOMPARE(recorded.size(), results.size());
    QCOMPARE(m_session->resultWrites()->pendingCount(), int(results.size()));
    QCOMPARE(s_keptWhenTold, int(results.size()));
}

void TestKeptResults::countsOfTheStartLastUntilEveryResultIsIn_data()
{
    QTest::addColumn<QString>("removed");
    QTest::addColumn<bool>("fullAtStart");
    QTest::addColumn<bool>("damagedAtStart");
    QTest::addColumn<QString>("startLine");
    QTest::addColumn<QString>("doneLine");
    const QString gone = QStringLiteral("1 result(s) were not stored because their keyword was removed after they "
                                        "were checked.");
    QTest::newRow("a keyword removed, the rest stored at the start")
        << "red widgets" << false << false
        << "The data file took 2 of the 3 result(s) kept when Quorvane last ended. " + gone << QString();
    QTest::newRow("a keyword removed, the rest waits for room")
        << "red widgets" << true << false
        << "Of the 3 result(s) kept when Quorvane last ended, 2 wait for the data file: its disk is full. They are "
           "stored as soon as it can take them. " +
               gone
        << "The data file took 2 of the 3 kept result(s). " + gone;
    QTest::newRow("all wait for room") << QString() << true << false
                                       << "3 result(s) kept when Quorvane last ended wait for the data file: its "
                                          "disk is full. They are stored as soon as it can take them."
                                       << "The data file took the 3 kept result(s): every checked result is stored.";
    // Not "as soon as it can take them": a damaged file takes none in this run.
    QTest::newRow("all wait beside a damaged file")
        << QString() << false << true
        << "3 result(s) kept when Quorvane last ended wait beside the data file: it is damaged. They are kept "
           "there for a later start that can write into the data file."
        << QString();
}

// The start stores what an earlier run left; some its file refuses, some
// wait for room. Nothing it counted is forgotten by the time the last is in,
// and a result whose keyword was removed meanwhile is told as such.
void TestKeptResults::countsOfTheStartLastUntilEveryResultIsIn()
{
    QFETCH(QString, removed);
    QFETCH(bool, fullAtStart);
    QFETCH(bool, damagedAtStart);
    QFETCH(QString, startLine);
    QFETCH(QString, doneLine);
    if (!moveOntoSmallDisk())
        QSKIP("no right to mount a small file system here");
    keepAndEnd({red5, blue4, blue7});
    if (!removed.isEmpty())
        QVERIFY(StoreFixture::execute(m_dataFile, "DELETE FROM keywords WHERE keyword_name='" + removed + "'"));
    startAgain();
    readAll(*m_session);
    ResultWriteQueue::setRetryInterval(50);
    ResultWriteQueue* writes = m_session->resultWrites();
    QSignalSpy done(writes, &ResultWriteQueue::delayedWritesDone);
    // As a read that met damage makes it known: no commit is taken from then on.
    if (damagedAtStart)
        QVERIFY(DataFileDamage::noteFailure(SQLITE_CORRUPT));
    const auto sound = qScopeGuard([] { DataFileDamage::forget(); });
    {
        auto full = fullAtStart ? std::make_unique<FileTrouble>(m_dataFile, m_disk.get()) : nullptr;
        QVERIFY(!full || full->isOn());
        QCOMPARE(KeptResultsTexts::ofEarlierResults(writes->takeEarlierResults()), startLine);
    }
    if (doneLine.isEmpty()) {
        QCOMPARE(writes->pendingCount(), damagedAtStart ? 3 : 0);
        QCOMPARE(done.count(), 0);
        return;
    }
    QTRY_COMPARE(done.count(), 1);
    const QVariantList counts = done.first();
    QCOMPARE(KeptResultsTexts::ofDelayedWritesDone(counts.at(0).toInt(), counts.at(1).toInt(), counts.at(2).toInt()),
             doneLine);
}

void TestKeptResults::fullDiskKeepsResultsInTheRoomHeld_data()
{
    QTest::addColumn<bool>("roomHeld");
    QTest::newRow("room held when the run began") << true;
    QTest::newRow("no room left when the run began") << false;
}

// The disk fills during a run: results kept then are in the file beside the
// data file, in the room held for it, or plainly in memory only.
void TestKeptResults::fullDiskKeepsResultsInTheRoomHeld()
{
    QFETCH(bool, roomHeld);
    if (!moveOntoSmallDisk())
        QSKIP("no right to mount a small file system here");
    ResultWriteQueue::setRetryInterval(50);
    ResultWriteQueue* writes = m_session->resultWrites();
    const KeptResultsFile keptFile(m_dataFile);
    QSignalSpy whereKept(writes, &ResultWriteQueue::keptInMemoryOnlyChanged);
    {
        auto fullBefore = roomHeld ? nullptr : std::make_unique<FileTrouble>(m_dataFile, m_disk.get());
        writes->reserveRoomFor(3);
        const bool held = keptFile.roomBytes() > 0;
        FileTrouble full(m_dataFile, m_disk.get());
        QVERIFY(full.isOn() || fullBefore);
        EngineItem* blue = m_session->engineItem(shop, QStringLiteral("blue widgets"), QStringLiteral("Google"),
                                                 QStringLiteral("USA_English"));
        for (int rank = 1; rank <= 3; ++rank) {
            std::unique_ptr<EngineItem> reported(blue->detachedCopy());
            reported->nupRank = rank;
            reported->nupTime = day + QStringLiteral(" 10:0%1:00").arg(rank);
            QVERIFY(m_session->recordResult(*reported));
        }
        QCOMPARE(writes->pendingCount(), 3);
        QCOMPARE(writes->problem(), StoreProblem::DiskFull);
        QCOMPARE(writes->keptInMemoryOnly(), !roomHeld);
        QCOMPARE(int(keptFile.read().results.size()), roomHeld ? 3 : 0);
        QCOMPARE(whereKept.count(), roomHeld ? 0 : 1);
        QCOMPARE(held, roomHeld);
    }
    // Room again: the file takes what it could not.
    writes->runEnded();
    QTRY_COMPARE(writes->pendingCount(), 0);
    QVERIFY(!keptFile.exists());
    QCOMPARE(keptFile.roomBytes(), 0);
}

QTEST_GUILESS_MAIN(TestKeptResults)
#include "tst_keptresults.moc"
