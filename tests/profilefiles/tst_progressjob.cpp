// The job behind every long profile file command (list import, data import
// and export): its steps come from the event loop one after the other, and a
// Cancel the user presses while a step works is taken once that step has
// returned, so the step never finds its work undone under it and never runs
// inside another.
#include "dialogs/profilefiles/ProgressJob.h"

#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

#include <algorithm>
#include <functional>

namespace {

// Work of a given number of steps that notes how its steps and its cancel
// were reached.
class RecordingJob : public ProgressJob
{
public:
    RecordingJob(QWidget* window, int steps)
        : ProgressJob(window, QStringLiteral("Working"), QStringLiteral("Working now..."), 0), m_steps(steps)
    {}

    // Runs inside the given step, after its work and before its progress shows.
    std::function<void(int step)> duringStep;
    int stepsRun = 0;
    int deepestStep = 0;
    int cancels = 0;
    int cancelsInsideAStep = 0;

protected:
    bool runStep() override
    {
        ++m_depth;
        deepestStep = std::max(deepestStep, m_depth);
        if (cancels == 0) {
            ++stepsRun;
            if (duringStep)
                duringStep(stepsRun);
            showProgress(stepsRun, m_steps);
        }
        --m_depth;
        return cancels == 0 && stepsRun < m_steps;
    }
    void cancelWork() override
    {
        ++cancels;
        if (m_depth > 0)
            ++cancelsInsideAStep;
    }

private:
    int m_steps;
    int m_depth = 0;
};

QPushButton* cancelButton(const ProgressJob& job)
{
    return job.progressDialog() ? job.progressDialog()->findChild<QPushButton*>() : nullptr;
}

// A press and release of the button, queued as the window system hands
// them over: they reach the button when the events are next processed.
void queueClick(QPushButton* button)
{
    const QPointF centre = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(centre);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QCoreApplication::postEvent(
            button, new QMouseEvent(type, centre, global, Qt::LeftButton,
                                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
    }
}

} // namespace

class TestProgressJob : public QObject
{
    Q_OBJECT

private slots:
    void stepsRunToTheEnd();
    void cancelDuringAStepWaitsForIt_data();
    void cancelDuringAStepWaitsForIt();

private:
    QWidget m_window;
};

void TestProgressJob::stepsRunToTheEnd()
{
    m_window.show();
    RecordingJob job(&m_window, 20);
    QSignalSpy finished(&job, &ProgressJob::finished);
    job.start();
    QVERIFY(job.progressDialog()->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
    QCOMPARE(job.stepsRun, 20);
    QCOMPARE(job.deepestStep, 1);
    QCOMPARE(job.cancels, 0);
    QVERIFY(!job.isRunning());
}

void TestProgressJob::cancelDuringAStepWaitsForIt_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<bool>("queued");
    QTest::addColumn<int>("cancels");
    // Steps run before the work stopped, at least and at most.
    QTest::addColumn<int>("fewestSteps");
    QTest::addColumn<int>("mostSteps");
    // The user's click waits in the queue while the third step works; it is
    // delivered when the events are next processed, after the step.
    QTest::newRow("click queued during a step") << 1000 << true << 1 << 3 << 9;
    // Whatever lets the click through while the step still works, the
    // cancel waits for the step to return.
    QTest::newRow("click reaching the job inside a step") << 1000 << false << 1 << 3 << 3;
    // During the last step: the work has ended, nothing is left to cancel.
    QTest::newRow("click during the last step") << 3 << false << 0 << 3 << 3;
}

void TestProgressJob::cancelDuringAStepWaitsForIt()
{
    QFETCH(int, steps);
    QFETCH(bool, queued);
    QFETCH(int, cancels);
    QFETCH(int, fewestSteps);
    QFETCH(int, mostSteps);
    m_window.show();
    RecordingJob job(&m_window, steps);
    job.duringStep = [&job, queued](int step) {
        if (step != 3)
            return;
        if (queued)
            queueClick(cancelButton(job));
        else
            cancelButton(job)->click();
    };
    QSignalSpy finished(&job, &ProgressJob::finished);
    job.start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);

    QCOMPARE(job.cancels, cancels);
    QCOMPARE(job.cancelsInsideAStep, 0);
    QCOMPARE(job.deepestStep, 1);
    // The step that saw the click ran to its end; the work stopped soon after.
    QVERIFY2(job.stepsRun >= fewestSteps && job.stepsRun <= mostSteps, qPrintable(QString::number(job.stepsRun)));
    QVERIFY(!job.isRunning());
}

QTEST_MAIN(TestProgressJob)
#include "tst_progressjob.moc"
