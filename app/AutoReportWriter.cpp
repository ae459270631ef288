/*
 * Writes today's report for each profile, one profile per turn of the event loop, through one
 * Report object per run. start() copies each profile's url and keyword names, checks the folder by
 * writing a file, and schedules exportNext(). exportNext() rebuilds a profile from the next copy
 * (prepareReport), sets the Report up for the format and starts it. A PDF report's end comes back
 * through pdfReportFinished, and a start that fails or an HTML export reports through
 * profileDone() directly. profileDone() counts the result and schedules the next turn, and
 * finish() drops the run's objects and emits finished() with the counts and the cause.
 */
#include "app/AutoReportWriter.h"

#include "app/LogVerbosity.h"
#include "app/MainWindowText.h"
#include "core/ProgramClock.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "gui/DamageBox.h"
#include "reports/Report.h"

#include <QDebug>
#include <QDir>
#include <QTemporaryFile>
#include <QTimer>

AutoReportWriter::AutoReportWriter(QObject* parent) : AutoReportExporter(parent) {}

AutoReportWriter::~AutoReportWriter() = default;

void AutoReportWriter::start(const QList<KeywordProject*>& profiles, const QString& format, const QString& folder,
                             int depth)
{
    // A call during a run is ignored and emits nothing, so finished() answers only the first
    // start.
    if (m_running) {
        qCInfo(lcProgram) << "an automatic export runs already; no second one is started";
        return;
    }
    m_running = true;
    m_profiles.clear();
    // Only the url and keyword names are kept, so the caller's profiles may be freed as soon as
    // start returns.
    for (const KeywordProject* profile : profiles)
        m_profiles.append({profile->url(), profile->keywordList()});
    m_next = 0;
    m_format = format;
    m_folder = folder;
    m_depth = depth;
    m_written = 0;
    m_failed = 0;
    m_failure = FileWriteFailure();
    m_failedOnDamage = 0;
    // An empty list skips the folder check: the run ends at once with 0 written and 0 failed, and
    // the folder is never touched.
    if (!m_profiles.isEmpty()) {
        const FileWriteFailure failure = folderFailure(folder);
        if (failure.isFailure())
            failRemaining(failure);
    }
    m_report = std::make_unique<Report>();
    // One notice at the end tells every failure.
    m_report->setWarnsOnFailure(false);
    connect(m_report.get(), &Report::pdfReportFinished, this, &AutoReportWriter::profileDone);
    // Even when nothing is left to do, finished() is never emitted from inside start().
    QTimer::singleShot(0, this, &AutoReportWriter::exportNext);
}

FileWriteFailure AutoReportWriter::folderFailure(const QString& folder)
{
    // The probe path is built before the empty check so that a failure can name where the report
    // would have gone.
    const QString probePath = QDir(folder).filePath(QStringLiteral(".quorvane-XXXXXX"));
    // mkpath also makes missing parent folders, and it returns true for a folder that exists
    // already.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {FileWriteFailure::Cause::FolderMissing, probePath, QString()};
    // Proven by writing: permission bits say nothing of read-only mounts.
    QTemporaryFile probe(probePath);
    // The probe file is removed again when the QTemporaryFile goes out of scope.
    if (probe.open())
        return FileWriteFailure();
    return FileWriteFailure::ofOpenError(probePath, probe.errorString());
}

void AutoReportWriter::failRemaining(const FileWriteFailure& cause)
{
    qWarning().noquote() << "the automatic export folder" << cause.folder()
                         << "cannot be written:" << cause.systemText();
    // Only the first failure is kept; later ones are counted but not named.
    if (!m_failure.isFailure())
        m_failure = cause;
    // For example, with 5 profiles and m_next at 2, 3 more are counted as failed. m_next becomes
    // 5, so the next exportNext() finishes.
    m_failed += int(m_profiles.size() - m_next);
    m_next = m_profiles.size();
}

void AutoReportWriter::exportNext()
{
    if (m_next >= m_profiles.size()) {
        finish();
        return;
    }
    // m_next moves past the current profile before its report starts. A folder failure in
    // profileDone() then counts the current profile once through m_failed and failRemaining()
    // counts only those after it.
    prepareReport(m_profiles.at(m_next++));
    if (m_format == QLatin1String("PDF")) {
        m_report->setReportFormat(QStringLiteral("pdf"));
        m_report->setReportExportDir(m_folder);
        m_report->setExportKeywords(m_profile->keywordList());
        if (!m_report->startPdfReport(Report::PdfReport::Basic))
            profileDone(false);
        return;
    }
    if (m_format == QLatin1String("CSV")) {
        m_report->setReportFormat(QStringLiteral("csv"));
        m_report->setReportExportDir(m_folder);
        if (!m_report->startCsvReport(Report::CsvReport::Profile))
            profileDone(false);
        return;
    }
    // A format other than the three leaves written false, so each profile counts as failed.
    bool written = false;
    if (m_format == QLatin1String("HTML")) {
        m_report->setReportFormat(QStringLiteral("html"));
        m_report->setReportExportDir(m_folder);
        written = m_report->exportProfileToHtml();
    }
    profileDone(written);
}

// The profile is rebuilt and owned here; each keyword has the profile as its QObject parent.
void AutoReportWriter::prepareReport(const ProfileCopy& copy)
{
    // The report reads the keywords' names and addresses only.
    auto profile = std::make_unique<KeywordProject>();
    profile->setUrl(copy.url);
    for (const QString& name : copy.keywords) {
        auto* keyword = new Keyword(profile.get());
        keyword->setName(name);
        keyword->setProjectUrl(copy.url);
        profile->appendNewKeyword(keyword);
    }
    // The Report is pointed at the new profile before the move destroys the one it pointed at
    // before.
    m_report->setProfile(profile.get());
    m_profile = std::move(profile);
    const QDate today = ProgramClock::today();
    m_report->setRankDepth(m_depth);
    // The date range is the single day today, and ranks run from 0 to the depth.
    m_report->setReportDateRange(today, today);
    m_report->setReportRankRange(0, m_depth);
}

void AutoReportWriter::profileDone(bool written)
{
    if (written) {
        ++m_written;
    } else {
        ++m_failed;
        // A failure on damage is also counted apart, so the cause can name the damage along with
        // the first file failure.
        if (m_report->failedOnDamage())
            ++m_failedOnDamage;
        const FileWriteFailure failure = m_report->failure();
        if (!m_failure.isFailure())
            m_failure = failure;
        // The folder fails the next report as it failed this one.
        if (failure.concernsFolder())
            failRemaining(failure);
    }
    // The next profile from the event loop: the window gets its turn between reports.
    QTimer::singleShot(0, this, &AutoReportWriter::exportNext);
}

void AutoReportWriter::finish()
{
    // m_running is cleared before the emit, so a slot connected to finished() may call start()
    // again. The counts stay readable until the next start resets them.
    m_report.reset();
    m_profile.reset();
    m_profiles.clear();
    m_running = false;
    emit finished(m_written, m_failed, failureCause());
}

// For example, a folder failure and 2 reports failed on damage give the folder text and the damage
// text joined by a space. With neither, the result is empty.
QString AutoReportWriter::failureCause() const
{
    QStringList causes;
    if (m_failure.isFailure())
        causes.append(m_failure.folderText());
    if (m_failedOnDamage > 0) {
        const QString unread =
            MainWindowText::tr("%1 report(s) were not written: the history they show could not be read.")
                .arg(m_failedOnDamage);
        // The damage text is escaped because the cause is rich text.
        causes.append(DamageBox::text(unread).toHtmlEscaped());
    }
    return causes.join(QLatin1Char(' '));
}
