#pragma once

#include "core/store/ProfileDataExport.h"
#include "dialogs/profilefiles/ProgressJob.h"

// The export of a profile data file behind its progress dialog. The file
// appears only when complete; Cancel leaves none.
class ProfileDataExportJob : public ProgressJob
{
    Q_OBJECT

public:
    ProfileDataExportJob(QWidget* window, const ProfileDataExport::Request& request);

    ProfileDataExport::Outcome outcome() const { return m_export.outcome(); }
    QString error() const { return m_export.error(); }
    FileWriteFailure fileFailure() const { return m_export.fileFailure(); }

protected:
    bool runStep() override;
    void cancelWork() override;

private:
    ProfileDataExport::Request m_request;
    ProfileDataExport m_export;
    bool m_isStarted = false;
    // The export's threads have let go of the file.
    bool m_isDone = false;
};
