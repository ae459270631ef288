// A check run of the whole program seen from outside, as a user's file would
// see it: the program runs as its own process on a prepared home with a few
// hundred keywords, a loopback proxy answers as the engine, and the data file
// is read by another connection while the run goes on. Every answered result
// must be in data.db within a second, and survive the program being killed.

#include "core/catalog/EngineHosts.h"
#include "tests/support/FixtureHttpServer.h"
#include "tests/support/TemporaryHome.h"
#include "tests/wholeprogram/CheckingProgram.h"

#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <memory>

#include <signal.h>

namespace {

const QString site = QStringLiteral("widgets-shop.com");
const QString askKey = QStringLiteral("Ask_USA_English");
constexpr int keywordCount = 240;
// Each answer comes after a while, as a real engine's would.
constexpr int answerDelayMs = 150;

QString keywordName(int i)
{
    return QStringLiteral("widget %1").arg(i, 3, 10, QLatin1Char('0'));
}

} // namespace

class TestCheckRunFromOutside : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void resultsReachTheFileAsTheyArriveAndSurviveAKill();

private:
    void prepareHome();
    QString dataFile() const { return m_home->path() + QStringLiteral("/.local/share/Quorvane/data.db"); }

    std::unique_ptr<TemporaryHome> m_home;
    FixtureHttpServer m_engine;
};

void TestCheckRunFromOutside::initTestCase()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    QVERIFY(m_engine.start());
    m_engine.addRoute(FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web")),
                      FixtureResponse::file(QStringLiteral("checking/ask_page0.html")).withDelay(answerDelayMs));
    prepareHome();
}

void TestCheckRunFromOutside::prepareHome()
{
    // All profiles are checked at start, one result page each.
    QStringList keywords;
    for (int i = 0; i < keywordCount; ++i)
        keywords.append(keywordName(i));
    QVERIFY(CheckingProgram::prepareHome(site, keywords, askKey));
}

void TestCheckRunFromOutside::resultsReachTheFileAsTheyArriveAndSurviveAKill()
{
    QProcess program;
    CheckingProgram::start(program, *m_home, m_engine.proxy().port());
    QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));

    // Sample the file from outside while the requests are answered, until
    // half of the results are in (minutes on two busy cores) or none has
    // come for a minute.
    QList<int> storedSamples;
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    while (sinceProgress.elapsed() < 60000) {
        QTest::qWait(1000);
        const int stored = int(CheckingProgram::rankedKeywordsOfToday(dataFile(), site).size());
        if (storedSamples.isEmpty() || stored != storedSamples.constLast())
            sinceProgress.restart();
        storedSamples.append(stored);
        if (stored >= keywordCount / 2)
            break;
    }
    QVERIFY2(m_engine.requestCount() > 0, "the program never reached the engine through the proxy");
    // The rows grew step by step with the answers, not all at the end.
    QList<int> growing;
    for (int stored : std::as_const(storedSamples)) {
        if (stored > 0 && stored < keywordCount && !growing.contains(stored))
            growing.append(stored);
    }
    QStringList samples;
    for (int stored : std::as_const(storedSamples))
        samples.append(QString::number(stored));
    QVERIFY2(growing.size() >= 3,
             qPrintable(QStringLiteral("rows seen each second: ") + samples.join(QLatin1Char(' '))));
    QVERIFY(program.state() == QProcess::Running);

    // Then the program dies without any chance to save.
    QTest::qWait(700);
    const QDateTime killedAt = QDateTime::currentDateTimeUtc();
    ::kill(pid_t(program.processId()), SIGKILL);
    QVERIFY(program.waitForFinished(5000));

    // Every keyword answered more than a second before the kill is in the file.
    QSet<QString> answeredEarlier;
    for (const FixtureRequest& request : m_engine.requests()) {
        const QDateTime answered = request.arrival.addMSecs(answerDelayMs);
        if (answered.msecsTo(killedAt) > 1000)
            answeredEarlier.insert(request.queryItem(QStringLiteral("q")));
    }
    QVERIFY(answeredEarlier.size() >= keywordCount / 2 - 20);
    const QSet<QString> stored = CheckingProgram::rankedKeywordsOfToday(dataFile(), site);
    const QSet<QString> lost = answeredEarlier - stored;
    QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("%1 answered results lost, e.g. %2")
                                            .arg(lost.size())
                                            .arg(lost.isEmpty() ? QString() : *lost.cbegin())));
}

QTEST_GUILESS_MAIN(TestCheckRunFromOutside)
#include "tst_checkrunfromoutside.moc"
