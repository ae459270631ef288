#pragma once

#include "app/AutoReportExporter.h"
#include "core/FileWriteFailure.h"

#include <QStringList>

#include <memory>

class Report;

// The program's automatic export: one report generator writes today's report
// of every profile in turn, a profile per turn of the event loop (PDF reports
// and CSV reports a few steps at a time), so the window stays usable
// meanwhile. The reports show no box. A folder that cannot be made or
// written, or a disk that is full, fails every report still to come at
// once; the window tells the user once, from the counts and the cause. A
// report whose history could not be read whole, the data file being
// damaged, fails alone, and the cause names the damage.
class AutoReportWriter final : public AutoReportExporter
{
    Q_OBJECT

public:
    explicit AutoReportWriter(QObject* parent = nullptr);
    ~AutoReportWriter() override;

    void start(const QList<KeywordProject*>& profiles, const QString& format, const QString& folder,
               int depth) override;
    bool isRunning() const override { return m_running; }

private:
    // What the reports need of a profile, copied at the start.
    struct ProfileCopy
    {
        QString url;
        QStringList keywords;
    };

    // Made when missing and proven writable by writing; the failure when not.
    static FileWriteFailure folderFailure(const QString& folder);
    // Counts every profile not yet exported as failed, for cause.
    void failRemaining(const FileWriteFailure& cause);
    void exportNext();
    // Sets the report up for the profile; the copy lives until the next.
    void prepareReport(const ProfileCopy& copy);
    void profileDone(bool written);
    void finish();
    // The rich text of why reports failed: the first failure of a file, and
    // the damage of the data file when reports failed on it.
    QString failureCause() const;

    QList<ProfileCopy> m_profiles;
    qsizetype m_next = 0;
    QString m_format;
    QString m_folder;
    int m_depth = 100;
    int m_written = 0;
    int m_failed = 0;
    // The first failure: what the notice names.
    FileWriteFailure m_failure;
    // Reports that failed on damage in the data file.
    int m_failedOnDamage = 0;
    bool m_running = false;
    std::unique_ptr<Report> m_report;
    std::unique_ptr<KeywordProject> m_profile;
};
