/*
 * Runs a report's steps one at a time from the front of the queue. Steps queued while a step runs
 * are held aside, then put at the front so they run next. Any failure, whether set by a step or
 * caused by damage met while it ran, empties the queue. Files are written only by commitFiles.
 */
#include "reports/ReportRun.h"

#include "reports/PdfFile.h"

ReportRun::ReportRun() = default;

bool ReportRun::metDamage() const
{
    return m_damage.metDamage();
}

bool ReportRun::damageToldBySession() const
{
    return m_damage.toldBySession();
}

// Steps go before the files: a step may hold a painter of a file.
ReportRun::~ReportRun()
{
    m_steps.clear();
    m_queuedByStep.clear();
}

void ReportRun::then(Step step)
{
    if (m_inStep)
        m_queuedByStep.push_back(std::move(step));
    else
        m_steps.push_back(std::move(step));
}

bool ReportRun::runNext()
{
    if (m_failed || m_steps.empty())
        return false;
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    m_inStep = true;
    step();
    m_inStep = false;
    // Damage met during the step fails the run even when the step itself never called fail.
    if (metDamage())
        fail();
    if (m_failed) {
        // Steps queued by a step that failed are dropped with the rest.
        m_queuedByStep.clear();
        return false;
    }
    // Walking backwards with push_front keeps the queued order: if A then B were queued, B goes in
    // first, then A, leaving A, B at the front.
    for (auto queued = m_queuedByStep.rbegin(); queued != m_queuedByStep.rend(); ++queued)
        m_steps.push_front(std::move(*queued));
    m_queuedByStep.clear();
    return true;
}

void ReportRun::fail()
{
    m_failed = true;
    m_steps.clear();
}

void ReportRun::setProgress(qint64 done, qint64 total)
{
    m_done = done;
    m_total = total;
}

PdfFile* ReportRun::addFile(const QString& path)
{
    m_files.push_back(std::make_unique<PdfFile>(path));
    return m_files.back().get();
}

bool ReportRun::commitFiles(PdfFile** failed)
{
    *failed = nullptr;
    for (const std::unique_ptr<PdfFile>& file : m_files) {
        // Stops at the first file that fails, so later files are not committed.
        if (!file->commit()) {
            *failed = file.get();
            return false;
        }
    }
    return true;
}
