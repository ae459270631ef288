#include "core/options/ProgramOptions.h"
#include "platform/PlatformPaths.h"
#include "tests/support/TemporaryHome.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>
#include <vector>

// Rank-check workers read options on pool threads while the GUI thread
// assigns them (Options dialog, proxy-mode switch) or reloads them.
class TestOptionsThreads : public QObject
{
    Q_OBJECT

private slots:
    void readsDuringWritesSeeWholeValues()
    {
        TemporaryHome home;
        QTemporaryDir languages;
        PlatformPaths::setLanguagesFolderOverride(languages.path());
        ProgramOptions* options = ProgramOptions::instance();
        options->load();

        // Long texts, so that a torn or freed copy cannot pass as a good one.
        const QString first = QString(200, QLatin1Char('a'));
        const QString second = QString(300, QLatin1Char('b'));
        options->setGoogleApi(first);

        std::atomic<bool> stop{false};
        std::atomic<int> badReads{0};
        std::atomic<long> reads{0};
        std::vector<std::unique_ptr<QThread>> workers;
        for (int i = 0; i < 4; ++i) {
            workers.emplace_back(QThread::create([&] {
                while (!stop.load()) {
                    const QString key = options->getGoogleApi();
                    const int depth = options->getResultDepth();
                    if ((key != first && key != second && !key.isEmpty()) || (depth != 100 && depth != 30))
                        ++badReads;
                    ++reads;
                }
            }));
            workers.back()->start();
        }

        QElapsedTimer timer;
        timer.start();
        int round = 0;
        while (timer.elapsed() < 300) {
            options->setGoogleApi(round % 2 ? first : second);
            options->setResultDepth(round % 2 ? 100 : 30);
            if (round % 50 == 0)
                options->load(); // back to the defaults: an empty key, depth 100
            ++round;
        }
        stop = true;
        for (auto& worker : workers)
            QVERIFY(worker->wait(5000));

        QVERIFY(reads.load() > 0);
        QCOMPARE(badReads.load(), 0);
        ProgramOptions::destroyInstance();
    }
};

QTEST_GUILESS_MAIN(TestOptionsThreads)
#include "tst_optionsthreads.moc"
