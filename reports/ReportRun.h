#pragma once

#include "core/store/DamageWatch.h"

#include <QtGlobal>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class PdfFile;

// One PDF report being painted, cut into small steps so that a long report
// can be painted from the event loop, show its progress and stop between two
// steps. A step may queue further steps; they run right after it, in the
// order queued, before the steps that were waiting already. So a step that
// opens a group's file can queue that group's rows, and the next group's
// step still follows them.
//
// The run owns the report's files. They are written only when the report
// says so at its end (commitFiles): a report stopped or failed on the way
// leaves none of them behind.
class ReportRun
{
public:
    using Step = std::function<void()>;

    ReportRun();
    ~ReportRun();

    ReportRun(const ReportRun&) = delete;
    ReportRun& operator=(const ReportRun&) = delete;

    void then(Step step);
    // Runs the next step; false when none is left.
    bool runNext();
    // Drops every step still queued: the report failed.
    void fail();
    bool hasFailed() const { return m_failed; }
    // Whether a read since the run began met damage in the data file: the
    // report would show a part of the history as all of it, so the run
    // fails after the step that met it.
    bool metDamage() const;
    // Whether that damage first became known in this run: the session's box
    // tells of this very failure.
    bool damageToldBySession() const;
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }

    // Progress in units the report chooses; a total of 0 means not known yet.
    void setProgress(qint64 done, qint64 total);
    qint64 done() const { return m_done; }
    qint64 total() const { return m_total; }

    // A new file of the report at path; the run keeps it until the end.
    PdfFile* addFile(const QString& path);
    // Writes every file of the run in the order added. The first that cannot
    // be written is returned through failed (null when all were written).
    bool commitFiles(PdfFile** failed);

private:
    std::deque<Step> m_steps;
    // Steps queued by the step that is running; they go to the front of the
    // queue once it returns.
    std::vector<Step> m_queuedByStep;
    bool m_inStep = false;
    bool m_failed = false;
    bool m_cancelled = false;
    const DamageWatch m_damage;
    qint64 m_done = 0;
    qint64 m_total = 0;
    std::vector<std::unique_ptr<PdfFile>> m_files;
};
