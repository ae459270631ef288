// The start-up load of the built program while another program commits to
// the data file all the time: some 24 transactions a second, each moving the
// ranks of 20 result rows together from N to N + 1. Whatever path the load
// takes, the summary it shows must be the file at one moment: every one of
// those rows at the same N. The rows belong to four keywords spread over a
// profile of thousands, so that a load reading them at different moments
// would show it.

#include "StartupCheckHome.h"
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "tests/support/TemporaryHome.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include <signal.h>

namespace {

const QString site = QStringLiteral("moments.example");
// The variants of the moving rows: one column each in the summary.
const QStringList movingKeys{QStringLiteral("Google_USA_English"), QStringLiteral("Google_United Kingdom_English"),
                             QStringLiteral("Yahoo_USA_English"), QStringLiteral("Bing_USA_English"),
                             QStringLiteral("AOL_USA_English")};
// Four keywords of five variants: the 20 rows each commit moves.
constexpr int movingKeywords = 4;
// The keywords between them, in a group of their own: the profile's summary
// in group-engine mode lists only the keywords of no group, the four.
constexpr int keywordsBetween = 2000;
constexpr int starts = 50;
// About 24 commits a second.
constexpr int commitEveryMs = 41;
// The ranks run from 1 to this and start over.
constexpr int highestRank = 99;

QString movingKeyword(int index)
{
    return QStringLiteral("moment %1").arg(index + 1);
}

// Another program that commits to the data file on a thread of its own:
// every commit moves all moving rows one rank on. It commits only while let
// (see letCommit()), and holds no transaction in between.
class CommitLoop
{
public:
    explicit CommitLoop(QString dataFile) : m_dataFile(std::move(dataFile))
    {
        m_thread.reset(QThread::create([this] { run(); }));
        m_thread->start();
    }
    ~CommitLoop()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread->wait();
    }

    // Commits go on from now until hold(); hold() returns once no commit is
    // under way, with the log folded into the file.
    void letCommit() { setCommitting(true); }
    void hold()
    {
        setCommitting(false);
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_idle; });
    }
    int commits() const { return m_commits.load(); }
    int failures() const { return m_failures.load(); }

private:
    void setCommitting(bool on)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_committing = on;
        }
        m_changed.notify_all();
    }

    void run()
    {
        const QString name = QStringLiteral("commit-loop");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_dataFile);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
            if (db.open())
                commitWhileLet(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    void commitWhileLet(QSqlDatabase& db)
    {
        QSqlQuery query(db);
        const QString move =
            QStringLiteral("UPDATE engines SET nup_rank = CASE WHEN nup_rank >= %1 THEN 1 ELSE nup_rank + 1 END, "
                           "lup_rank = CASE WHEN lup_rank >= %1 THEN 1 ELSE lup_rank + 1 END "
                           "WHERE pro_url = '%2' AND keyword_id LIKE 'moment %'")
                .arg(highestRank)
                .arg(site);
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                if (!m_committing && !m_stop) {
                    // Held: the log goes into the file, so that the program
                    // starts beside a file alone, as after its own end.
                    query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
                    m_idle = true;
                    m_changed.notify_all();
                    m_changed.wait(lock, [this] { return m_committing || m_stop; });
                }
                if (m_stop)
                    return;
                m_idle = false;
            }
            const bool committed = db.transaction() && query.exec(move) && query.numRowsAffected() == 20 && db.commit();
            if (committed) {
                ++m_commits;
            } else {
                ++m_failures;
                qWarning() << "the outside commit failed:" << query.lastError().text() << db.lastError().text();
                db.rollback();
            }
            // The pace of the other program, not a wait for a state.
            QThread::msleep(commitEveryMs);
        }
    }

    QString m_dataFile;
    std::unique_ptr<QThread> m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_committing = false;
    bool m_idle = false;
    bool m_stop = false;
    std::atomic<int> m_commits{0};
    std::atomic<int> m_failures{0};
};

// The ranks the summary shows for the moving keywords (each a row of the
// keyword, then per variant its rank and its change), read from the map of
// the windows the program writes a few times a second; none while the load's
// progress still shows.
QHash<QString, QStringList> shownRanks(const QString& mapFile)
{
    QFile file(mapFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Cells by their top edge, then their left edge.
    QMap<int, QMap<int, QString>> rows;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
        if (fields.size() < 8)
            continue;
        if (fields.at(0) == QLatin1String("Loading Keywords Data"))
            return {};
        if (fields.at(2) == QLatin1String("QTableCell"))
            rows[fields.at(4).toInt()][fields.at(3).toInt()] = fields.at(7);
    }
    QHash<QString, QStringList> ranks;
    for (const QMap<int, QString>& row : std::as_const(rows)) {
        const QStringList cells = row.values();
        // The keyword cell alone is the view laid over the table's first
        // column, a pixel lower.
        if (cells.size() < 2 || !cells.first().startsWith(QLatin1String("moment ")))
            continue;
        QStringList rowRanks;
        for (qsizetype column = 1; column < cells.size(); column += 2)
            rowRanks.append(cells.at(column));
        ranks.insert(cells.first(), rowRanks);
    }
    return ranks;
}

} // namespace

class TestStartupMomentFromOutside : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyStartShowsOneMomentOfTheFile();

private:
    void prepareHome();
    // One profile: the moving keywords with keywordsBetween others between them.
    static void fillDataFile(QSqlDatabase db);
    QString dataFile() const { return m_home->path() + QStringLiteral("/.local/share/Quorvane/data.db"); }
    // Starts the program once while the loop commits; the ranks its summary
    // shows for the moving rows, by keyword; commitsMeanwhile counts the
    // commits between the program's opening of the file and the end of its
    // load.
    QHash<QString, QStringList> startOnce(CommitLoop& loop, int* commitsMeanwhile, QString* errors);

    std::unique_ptr<TemporaryHome> m_home;
};

void TestStartupMomentFromOutside::init()
{
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.*.debug=false"));
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    prepareHome();
}

void TestStartupMomentFromOutside::cleanup()
{
    m_home.reset();
}

void TestStartupMomentFromOutside::prepareHome()
{
    ProgramOptions* options = startupcheck::prepareOptions();
    // Nothing is checked at start: the file changes only by the loop.
    options->setAutoUpdateOnStartup(false);
    options->isEnableGroupEngineMode = true;
    // The keywords load in the order they were stored in.
    options->sortKeywordsBy = 0;
    fillDataFile(SqlDb::instance()->database());
    startupcheck::finishHome();
    // The tree shows the keyword groups: the profile, not its first keyword,
    // is what the window shows first, with its summary.
    QSettings settings(m_home->path() + QStringLiteral("/.config/Quorvane/Quorvane.conf"), QSettings::IniFormat);
    settings.setValue(QStringLiteral("mainwindow/keywordsgroup"), true);
}

void TestStartupMomentFromOutside::fillDataFile(QSqlDatabase db)
{
    QVERIFY(db.transaction());
    QSqlQuery query(db);
    QVERIFY(query.prepare(QStringLiteral("INSERT INTO projects(pro_url, create_time, keyword_count, groupname, "
                                         "engines) VALUES (?, '2024-01-01(10:00:00)', ?, 'between', ?)")));
    query.addBindValue(site);
    query.addBindValue(movingKeywords + keywordsBetween);
    query.addBindValue(movingKeys.join(QLatin1Char(',')));
    QVERIFY(query.exec());
    QVERIFY(query.exec(QStringLiteral("INSERT INTO groups(group_name, pro_url, engines) VALUES ('between', '%1', "
                                      "'Google_USA_English')")
                           .arg(site)));
    QSqlQuery keyword(db);
    QVERIFY(keyword.prepare(QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name, groupname) "
                                           "VALUES (?, '2024-01-01 10:00:00', ?, ?)")));
    QSqlQuery result(db);
    QVERIFY(result.prepare(QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, lup_rank, lup_url, "
                                          "lup_time, nup_rank, nup_url, nup_time, pro_url) VALUES (?, ?, ?, ?, '', "
                                          "'2024-04-30 10:00:00', ?, 'http://moments.example/', "
                                          "'2024-05-01 10:00:00', ?)")));
    const auto addKeyword = [&](const QString& name, const QString& group, const QStringList& keys, int rank) {
        keyword.addBindValue(site);
        keyword.addBindValue(name);
        keyword.addBindValue(group);
        QVERIFY(keyword.exec());
        for (const QString& key : keys) {
            const qsizetype separator = key.indexOf(QLatin1Char('_'));
            result.addBindValue(name);
            result.addBindValue(key.left(separator));
            result.addBindValue(key.mid(separator + 1));
            result.addBindValue(rank);
            result.addBindValue(rank);
            result.addBindValue(site);
            QVERIFY(result.exec());
        }
    };
    // In loading order (the order they are stored in): a moving keyword
    // first, between the others a share of the grouped ones.
    for (int moving = 0; moving < movingKeywords; ++moving) {
        addKeyword(movingKeyword(moving), QString(), movingKeys, 40);
        if (moving + 1 == movingKeywords)
            break;
        for (int between = 0; between < keywordsBetween / (movingKeywords - 1); ++between)
            addKeyword(QStringLiteral("between %1 %2").arg(moving).arg(between), QStringLiteral("between"),
                       {QStringLiteral("Google_USA_English")}, 7);
    }
    QVERIFY(db.commit());
}

QHash<QString, QStringList> TestStartupMomentFromOutside::startOnce(CommitLoop& loop, int* commitsMeanwhile,
                                                                    QString* errors)
{
    const QString mapFile = m_home->path() + QStringLiteral("/widget-map.txt");
    QFile::remove(mapFile);
    QProcess program;
    QProcessEnvironment environment = m_home->programEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The log tells when the file is open (the last step of its layout) and
    // when the load has ended.
    environment.insert(QStringLiteral("QUORVANE_VERBOSE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QUORVANE_WIDGET_MAP"), mapFile);
    program.setProcessEnvironment(environment);
    program.setReadChannel(QProcess::StandardError);
    program.start(QStringLiteral(QUORVANE_EXECUTABLE), {QStringLiteral("-forcenewinstance")});
    if (!program.waitForStarted(10000))
        return {};
    // The loop commits from the moment the program has opened the file: a
    // log another program fills before that is not what this test is about.
    bool committing = false;
    int commitsBefore = 0;
    QHash<QString, QStringList> ranks;
    QDeadlineTimer deadline(120000);
    while (program.state() == QProcess::Running && !deadline.hasExpired()) {
        program.waitForReadyRead(50);
        errors->append(QString::fromLocal8Bit(program.readAllStandardError()));
        if (!committing && errors->contains(QLatin1String("engines_profile_variant_index"))) {
            committing = true;
            commitsBefore = loop.commits();
            loop.letCommit();
        }
        if (!errors->contains(QLatin1String("quorvane: profiles loaded in ")))
            continue;
        if (*commitsMeanwhile < 0)
            *commitsMeanwhile = loop.commits() - commitsBefore;
        // What the window shows once the load has ended.
        ranks = shownRanks(mapFile);
        if (ranks.size() == movingKeywords)
            break;
    }
    // Ended as a logout ends it; the loop goes on meanwhile.
    ::kill(pid_t(program.processId()), SIGTERM);
    program.waitForFinished(int(std::max<qint64>(deadline.remainingTime(), 1)));
    errors->append(QString::fromLocal8Bit(program.readAllStandardError()));
    loop.hold();
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
        errors->append(QStringLiteral("\n(killed: it did not end)"));
        return {};
    }
    if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0)
        errors->append(QStringLiteral("\n(ended with status %1)").arg(program.exitCode()));
    return ranks;
}

void TestStartupMomentFromOutside::everyStartShowsOneMomentOfTheFile()
{
    CommitLoop loop(dataFile());
    loop.hold();
    int startsWithCommits = 0;
    QStringList twoMoments;
    for (int start = 0; start < starts; ++start) {
        int commits = -1;
        QString errors;
        const QHash<QString, QStringList> ranks = startOnce(loop, &commits, &errors);
        QVERIFY2(!errors.contains(QLatin1String("(killed")) && !errors.contains(QLatin1String("(ended with")),
                 qPrintable(errors));
        // Every moving row is shown, with a rank.
        QVERIFY2(ranks.size() == movingKeywords, qPrintable(errors.right(2000)));
        QSet<QString> shown;
        for (auto it = ranks.cbegin(); it != ranks.cend(); ++it) {
            QCOMPARE(it.value().size(), movingKeys.size());
            for (const QString& rank : it.value()) {
                bool isNumber = false;
                rank.toInt(&isNumber);
                QVERIFY2(isNumber, qPrintable(QStringLiteral("%1 shows \"%2\"").arg(it.key(), rank)));
                shown.insert(rank);
            }
        }
        if (commits > 0)
            ++startsWithCommits;
        if (shown.size() > 1) {
            QStringList rows;
            for (auto it = ranks.cbegin(); it != ranks.cend(); ++it)
                rows.append(it.key() + QLatin1String(": ") + it.value().join(QLatin1Char(' ')));
            rows.sort();
            twoMoments.append(QStringLiteral("start %1 (%2 commits during its load): %3")
                                  .arg(start + 1)
                                  .arg(commits)
                                  .arg(rows.join(QLatin1String("; "))));
        }
    }
    qInfo("%d of %d starts met commits during their load; %d commits, %d failed", startsWithCommits, starts,
          loop.commits(), loop.failures());
    // The loop did what it is for.
    QVERIFY(startsWithCommits > 0);
    QCOMPARE(loop.failures(), 0);
    QVERIFY2(
        twoMoments.isEmpty(),
        qPrintable(QStringLiteral("%1 of %2 starts showed more than one moment:\n").arg(twoMoments.size()).arg(starts) +
                   twoMoments.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestStartupMomentFromOutside)
#include "tst_startupmomentfromoutside.moc"
