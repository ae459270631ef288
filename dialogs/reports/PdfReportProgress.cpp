/*
 * Runs a report from the event loop under a window-modal progress dialog. It wires progress,
 * Cancel and the one-shot finish signal before starting the report. done learns the outcome once,
 * from that signal or at once when start fails.
 */
#include "dialogs/reports/PdfReportProgress.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QProgressDialog>

void PdfReportProgress::run(Report* report, Report::PdfReport kind, QWidget* window,
                            std::function<void(bool written)> done)
{
    run(
        report, [kind](Report& running) { return running.startPdfReport(kind); }, window, std::move(done));
}

void PdfReportProgress::run(Report* report, const std::function<bool(Report&)>& start, QWidget* window,
                            std::function<void(bool written)> done)
{
    auto* progress = new QProgressDialog(window);
    progress->setWindowTitle(QCoreApplication::translate("Report", "Generating Report"));
    progress->setLabelText(
        QCoreApplication::translate("Report", "Quorvane is generating report right now... please wait..."));
    progress->setWindowModality(Qt::WindowModal);
    // Reaching the maximum neither resets nor hides the dialog; only the finish handler disposes
    // of it.
    progress->setAutoReset(false);
    progress->setAutoClose(false);
    // The bar is moved directly: QProgressDialog::setValue() on a modal
    // dialog would process events inside the report's step.
    auto* bar = new QProgressBar(progress);
    // A 0 to 0 range shows a busy bar until progressChanged arrives; a later (3, 12) then fills a
    // quarter of it.
    bar->setRange(0, 0);
    progress->setBar(bar);

    QObject::connect(report, &Report::progressChanged, bar, [bar](int doneSteps, int total) {
        bar->setRange(0, total);
        bar->setValue(doneSteps);
    });
    QObject::connect(progress, &QProgressDialog::canceled, report, &Report::cancel);
    QObject::connect(
        report, &Report::pdfReportFinished, progress,
        [progress, done](bool written) {
            progress->deleteLater();
            done(written);
        },
        Qt::SingleShotConnection);

    // A failed start never shows the dialog, and deleting it drops its connections, so the finish
    // handler cannot call done a second time.
    if (!start(*report)) {
        delete progress;
        done(false);
        return;
    }
    progress->show();
}
