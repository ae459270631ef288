// Adding 10,000 keywords to a profile through the add-keywords wizard's
// command, in the main window over a large data file (the year file of
// 18.25 million result rows): the time from the wizard's answer (its Finish
// button) to the command's end, the profile's tree item and its summary
// shown again with every new keyword, and how many times the summary was
// built meanwhile (its model's resets). Each run adds its own keywords to
// another profile, so every run starts from a profile of the file's own size.
//
//   bench_keywordwizard DATA_FILE [RUNS]
//
// The data file is copied into a throw-away home (under TMPDIR) and the
// original is never opened; the copy goes when the program ends.
#include "app/MainWindow.h"
#include "core/ProgramClock.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "dialogs/keywords/WizardAddKeywords.h"
#include "dialogs/summary/KeywordsSummaryTable.h"
#include "tests/support/AddKeywordsWizardAnswers.h"
#include "tests/support/LoadedMainWindow.h"
#include "tests/support/ProfileTreeRows.h"
#include "tests/support/TemporaryHome.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int keywordsPerRun = 10000;

QString namesOfRun(int run)
{
    QStringList names;
    names.reserve(keywordsPerRun);
    for (int number = 0; number < keywordsPerRun; ++number)
        names.append(QStringLiteral("bench run %1 keyword %2").arg(run).arg(number));
    return names.join(QLatin1Char('\n'));
}

// What one run measured.
struct Outcome
{
    double seconds = -1;
    int summaryBuilds = 0;
    int rowsShown = 0;
};

// Triggers the command and answers its wizard once it shows: typed
// keywords, no immediate check, Finish. The clock starts at Finish.
Outcome addThroughWizard(MainWindow* window, const QString& names)
{
    const QAbstractItemModel* summary = window->findChild<KeywordsSummaryTable*>()->model();
    QSignalSpy builds(summary, &QAbstractItemModel::modelReset);
    QElapsedTimer clock;
    bool answered = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* wizard = qobject_cast<WizardAddKeywords*>(QApplication::activeModalWidget());
        if (!wizard)
            return;
        watch.stop();
        answerAddKeywordsWizard(wizard, "radioButtonManually", WizardAddKeywords::ManualInputPageId, names, false,
                                false);
        builds.clear();
        answered = true;
        clock.start();
        wizard->button(QWizard::FinishButton)->click();
    });
    watch.start();
    window->findChild<QAction*>(QStringLiteral("action_Add_Keyword"))->trigger();
    Outcome outcome;
    if (!answered)
        return outcome;
    outcome.seconds = clock.nsecsElapsed() / 1e9;
    outcome.summaryBuilds = int(builds.count());
    outcome.rowsShown = summary->rowCount();
    return outcome;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_keywordwizard DATA_FILE [RUNS]\n");
        return 2;
    }
    const QString original = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    TemporaryHome home;
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.*.debug=false"));
    const QString copy = QDir(home.path()).filePath(QStringLiteral("store-year.db"));
    QElapsedTimer copying;
    copying.start();
    if (!QFile::copy(original, copy)) {
        std::fprintf(stderr, "cannot copy %s into %s\n", qPrintable(original), qPrintable(home.path()));
        return 1;
    }
    QFile(copy).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    std::fprintf(stderr, "data file copied in %.1f s\n", copying.elapsed() / 1000.0);

    // "Today" is the last day of the file's year, as in the file's own history.
    ProgramClock::startAt(QDateTime(QDate(2025, 12, 31), QTime(12, 0)));
    ProgramOptions* options = ProgramOptions::instance();
    options->setCheckForUpdatesOnStartup(false);
    options->setScheduleEnabled(false);
    options->setDataFilePath(copy);
    options->save();
    // The store opens on the copy before the window asks for it.
    if (!SqlDb::instance()->isOpen() || SqlDb::instance()->dataFilePath() != copy) {
        std::fprintf(stderr, "the store did not open the copy\n");
        return 1;
    }

    QElapsedTimer loading;
    loading.start();
    int result = 0;
    {
        auto window = loadedMainWindow(QSize(1366, 768));
        // The year file takes longer to load than the helper waits for.
        if (!QTest::qWaitFor([&] { return window->session()->resultsLoaded() && window->isEnabled(); }, 600000)) {
            std::fprintf(stderr, "the window did not finish loading\n");
            return 1;
        }
        ProfileTreeView* tree = profileTreeOf(window.get());
        std::fprintf(stderr, "window loaded in %.1f s, %d profiles\n", loading.elapsed() / 1000.0,
                     topLevelRowCount(tree));
        std::vector<double> seconds;
        for (int run = 0; run < runs && run < topLevelRowCount(tree); ++run) {
            const TreeRow profile = topLevelRow(tree, run);
            const QString url = profile.text(0);
            const int before = profile.childCount();
            makeCurrent(tree, profile);
            QCoreApplication::processEvents();
            const Outcome outcome = addThroughWizard(window.get(), namesOfRun(run));
            if (outcome.seconds < 0) {
                std::fprintf(stderr, "the wizard did not show\n");
                result = 1;
                break;
            }
            seconds.push_back(outcome.seconds);
            std::printf("run %d: %s, %d keywords before, %d rows shown: %.3f s, %d summary build(s)\n", run + 1,
                        qPrintable(url), before, outcome.rowsShown, outcome.seconds,
                        outcome.summaryBuilds);
            std::fflush(stdout);
            // What the command left for the event loop (the best ranks) ends
            // before the next run.
            QTest::qWait(200);
        }
        if (!seconds.empty()) {
            std::printf("add %d keywords through the wizard: min %.3f s, median %.3f s, max %.3f s over %d runs\n",
                        keywordsPerRun, *std::min_element(seconds.begin(), seconds.end()), median(seconds),
                        *std::max_element(seconds.begin(), seconds.end()), int(seconds.size()));
        }
    }
    SqlDb::resetInstance();
    return result;
}
