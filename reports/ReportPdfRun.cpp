// Running the PDF reports: every report is a queue of small steps (ReportRun)
// that either runs to its end within the export call or runs from the event
// loop, a slice of steps at a time, with progress and a way to stop.
#include "reports/Report.h"

#include "charts/ChartScene.h"
#include "core/store/SqlDb.h"
#include "reports/PdfFile.h"
#include "reports/ReportBusyCursor.h"
#include "reports/ReportLog.h"
#include "reports/ReportRun.h"

#include <QElapsedTimer>
#include <QPageSize>

#include <algorithm>
#include <limits>

namespace {

// How long one slice of steps may hold the event loop.
constexpr qint64 kSliceMs = 30;

int clampedToInt(qint64 value)
{
    return static_cast<int>(std::clamp<qint64>(value, 0, std::numeric_limits<int>::max()));
}

} // namespace

bool Report::doBasicKeywordsExport()
{
    return runPdfReport(PdfReport::Basic);
}

bool Report::doBasicGroupReport()
{
    return runPdfReport(PdfReport::BasicGroups);
}

bool Report::exportProfileToPdf()
{
    return runPdfReport(PdfReport::Profile);
}

bool Report::doGraphicKeywordsExport()
{
    return runPdfReport(PdfReport::Graphic);
}

bool Report::doGraphicGroupReport()
{
    return runPdfReport(PdfReport::GraphicGroups);
}

bool Report::runPdfReport(PdfReport kind)
{
    if (!beginRun(kind))
        return false;
    return runToEnd();
}

bool Report::runToEnd()
{
    const ReportBusyCursor busy;
    while (!m_run->isCancelled() && m_run->runNext())
        emitProgress();
    return endRun();
}

bool Report::startPdfReport(PdfReport kind)
{
    if (!beginRun(kind))
        return false;
    m_stepTimer.start();
    return true;
}

bool Report::isRunning() const
{
    return m_run != nullptr;
}

void Report::cancel()
{
    if (m_run)
        m_run->cancel();
}

bool Report::beginRun(PdfReport kind)
{
    if (m_run) {
        qCWarning(lcReport) << "a PDF report is running already; the new one is not started";
        return false;
    }
    m_run = std::make_unique<ReportRun>();
    forgetFailure();
    m_runUrl = profileUrl();
    m_logo = loadLogo();
    m_shownDone = -1;
    m_shownTotal = -1;
    reportFormat = QStringLiteral("pdf");
    const ProgressSlice whole{0, 1000, 1000};
    switch (kind) {
    case PdfReport::Basic:
        queueBasicReport(QStringLiteral("Basic"), whole);
        break;
    case PdfReport::BasicGroups:
    case PdfReport::GraphicGroups:
        queueGroupReports(kind);
        break;
    case PdfReport::Profile:
        queueProfileReport();
        break;
    case PdfReport::Graphic:
        queueGraphicReport(QStringLiteral("Graphic"), whole);
        break;
    }
    queueCommit();
    return true;
}

QStringList Report::groupsOfProfile()
{
    // Reports are also written with no window and no session (automatic
    // reports): what they show is read from the data file.
    const QStringList groups =
        SqlDb::instance()->groupListFromProfile(m_runUrl).split(QLatin1Char('#'), Qt::SkipEmptyParts);
    if (groups.isEmpty()) {
        // Nothing to write; the caller tells the user, the report claims no file.
        qCWarning(lcReport).noquote() << "the profile" << m_runUrl << "has no keyword groups";
        m_run->fail();
    }
    return groups;
}

void Report::queueGroupReports(PdfReport kind)
{
    m_run->then([this, kind] {
        const QStringList groups = groupsOfProfile();
        for (qsizetype i = 0; i < groups.size(); ++i) {
            const QString group = groups.at(i);
            const ProgressSlice slice{1000 * i, 1000, 1000 * groups.size()};
            m_run->then([this, group, slice, kind] {
                // The caller's keywords give way to the group's.
                setExportKeywords(SqlDb::instance()->keywordsListInGroup(m_runUrl, group));
                if (kind == PdfReport::BasicGroups)
                    queueBasicReport(tr("Basic-%1").arg(group), slice);
                else
                    queueGraphicReport(tr("Graphic-%1").arg(group), slice);
            });
        }
    });
}

void Report::queueCommit()
{
    m_run->then([this] {
        PdfFile* failed = nullptr;
        if (m_run->commitFiles(&failed))
            return;
        reportFailure(failed->failure(), htmlFailureText());
        m_run->fail();
    });
}

void Report::runStepSlice()
{
    if (!m_run)
        return;
    QElapsedTimer slice;
    slice.start();
    while (!m_run->isCancelled() && m_run->runNext()) {
        if (slice.elapsed() >= kSliceMs) {
            emitProgress();
            // Started again only now: a box shown by a step never lets the
            // next slice run inside it.
            m_stepTimer.start();
            return;
        }
    }
    const bool written = endRun();
    emit pdfReportFinished(written);
}

bool Report::endRun()
{
    const bool written = !m_run->isCancelled() && !m_run->hasFailed();
    // A report the user stopped, or one whose file failed (told already),
    // is not told again as damage.
    const bool failedOnDamage = !written && !m_run->isCancelled() && m_run->metDamage() && !m_failure.isFailure();
    const bool damageToldBySession = m_run->damageToldBySession();
    if (written) {
        const qint64 total = std::max<qint64>(m_run->total(), 1);
        m_run->setProgress(total, total);
    }
    emitProgress();
    // The run takes every file it did not write with it.
    m_run.reset();
    m_logo = QImage();
    m_averageChart.reset();
    if (!written)
        exportFileName.clear();
    // Told once the run is gone: the box stops no step of it.
    if (failedOnDamage)
        failOnDamage(!damageToldBySession);
    return written;
}

void Report::setProgress(const ProgressSlice& slice, qint64 done, qint64 of)
{
    const qint64 inSlice = of > 0 ? slice.span * std::clamp<qint64>(done, 0, of) / of : 0;
    m_run->setProgress(slice.base + inSlice, slice.total);
}

void Report::emitProgress()
{
    if (!m_run)
        return;
    const int done = clampedToInt(m_run->done());
    const int total = clampedToInt(m_run->total());
    if (done == m_shownDone && total == m_shownTotal)
        return;
    m_shownDone = done;
    m_shownTotal = total;
    emit progressChanged(done, total);
}

PdfFile* Report::openPdfFile(const QString& path, const QPageSize& paper)
{
    PdfFile* file = m_run->addFile(path);
    if (file->begin(paper)) {
        pageWidth = file->pageSize().width();
        pageHeight = file->pageSize().height();
        return file;
    }
    reportFailure(file->failure(), htmlFailureText());
    m_run->fail();
    return nullptr;
}
