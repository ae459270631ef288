#pragma once

#include "core/store/ProfileDataImport.h"
#include "dialogs/profilefiles/ProgressJob.h"

#include <QFile>

class SqlDb;

// The import of a profile data file behind its progress dialog: the whole
// file in one transaction, nothing kept when it is cancelled or refused.
class ProfileDataImportJob : public ProgressJob
{
    Q_OBJECT

public:
    ProfileDataImportJob(QWidget* window, SqlDb* store);

    // Opens the file for reading; false when it cannot be.
    bool open(const QString& path);

    ProfileDataImport::Outcome outcome() const { return m_import.outcome(); }
    QString error() const { return m_import.error(); }

protected:
    bool runStep() override;
    void cancelWork() override;

private:
    // Before the import, which stops reading it when it goes.
    QFile m_file;
    ProfileDataImport m_import;
    bool m_isStarted = false;
};
