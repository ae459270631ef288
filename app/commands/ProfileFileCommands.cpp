/*
 * Moves profiles between the data file and files on disk, in two formats: profile data files (.pd)
 * and CSV/TXT profile lists. Exports run at once: the .pd export through its dialog, the list
 * export through SafeFileWriter. An import creates a ProgressJob, registers it with the guard,
 * connects to its finished signal and then calls start(). The finished handler clears the guard's
 * job, schedules the job's deletion, and reacts to its outcome by reloading, showing a profile or
 * showing an error. Both imports are refused while a check runs.
 */
#include "app/commands/ProfileFileCommands.h"

#include "app/MainWindowText.h"
#include "app/commands/CommandGuard.h"
#include "app/commands/ProfileSelection.h"
#include "core/SafeFileWriter.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "dialogs/profilefiles/DialogExportProfileData.h"
#include "dialogs/profilefiles/DialogImportProfileFromFile.h"
#include "dialogs/profilefiles/ProfileDataImportJob.h"
#include "dialogs/profilefiles/ProfileListFile.h"
#include "dialogs/profilefiles/ProfileListImportJob.h"
#include "gui/ModalSeam.h"
#include "platform/DesktopOpener.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

void ProfileFileCommands::exportDataFile()
{
    // The explanation box comes first. The export itself is done by the dialog with the session,
    // and the guard is not consulted.
    ModalSeam::information(
        m_parent, MainWindowText::tr("Export Profiles as PD File"),
        MainWindowText::tr("Export profile as .pd file (Quorvane format) with all information including URL, "
                           "keywords, and rankings. The file could be easily imported to another Quorvane for "
                           "demonstration purposes."),
        QMessageBox::Ok);
    DialogExportProfileData dialog(m_session, m_parent);
    dialog.exec();
}

void ProfileFileCommands::importDataFile()
{
    if (m_guard->refusedWhileChecking())
        return;
    ModalSeam::information(
        m_parent, MainWindowText::tr("Import Profiles From PD File"),
        MainWindowText::tr("Import multiple profiles from .pd file which has been exported from Quorvane."),
        QMessageBox::Ok);
    const QString path = ModalSeam::getOpenFileName(m_parent, MainWindowText::tr("Choose Profile Data File"),
                                                    QDir::homePath(), MainWindowText::tr("Profile Data(*.pd)"));
    // An empty path means the user closed the file chooser.
    if (path.isEmpty())
        return;
    auto* job = new ProfileDataImportJob(m_parent, m_session->store());
    // A job that cannot open the file is deleted before it ever started, and before any handler is
    // connected. The guard therefore never sees it.
    if (!job->open(path)) {
        delete job;
        ModalSeam::critical(m_parent, MainWindowText::tr("Invalid Data File"),
                            MainWindowText::tr("Import data error, please choose a valid profile data file!"),
                            QMessageBox::Ok);
        return;
    }
    // The guard holds the job from here until the finished handler clears it.
    m_guard->setImportJob(job);
    // deleteLater only deletes once control is back in the event loop, so outcome() and error()
    // can still be read below.
    connect(job, &ProgressJob::finished, this, [this, job] {
        m_guard->setImportJob(nullptr);
        job->deleteLater();
        switch (job->outcome()) {
        case ProfileDataImport::Outcome::Imported:
            // Every loaded object is replaced: the results carry the
            // positions of their profiles, which the new ones may shift. The
            // tree shows the profiles behind the message; their results load
            // after it, behind the loading dialog.
            m_session->loadProfiles();
            // The profiles were reloaded just before this call, so the tree already shows them
            // behind the message.
            ModalSeam::information(m_parent, MainWindowText::tr("Import Finished"),
                                   MainWindowText::tr("Import data successfully!"), QMessageBox::Ok);
            // The signal is emitted only once the user has closed the box, so the results load
            // after it.
            emit resultsLoadRequested();
            return;
        case ProfileDataImport::Outcome::Refused:
            // The file was refused: the general text is kept, and the job's own reason is added,
            // HTML-escaped.
            ModalSeam::critical(m_parent, MainWindowText::tr("Invalid Data File"),
                                MainWindowText::tr("Import data error, please choose a valid profile data file!") +
                                    QStringLiteral("<br><br>") + job->error().toHtmlEscaped(),
                                QMessageBox::Ok);
            return;
        case ProfileDataImport::Outcome::Failed:
            ModalSeam::critical(
                m_parent, MainWindowText::tr("Import Failed"),
                MainWindowText::tr("Quorvane could not write the profile data into its data file, so nothing was "
                                   "imported.<br><br>%1")
                    .arg(job->error().toHtmlEscaped()),
                QMessageBox::Ok);
            return;
        // These outcomes show nothing. Listing every enumerator without a default keeps the switch
        // exhaustive.
        case ProfileDataImport::Outcome::Running:
        case ProfileDataImport::Outcome::Cancelled:
            return;
        }
    });
    job->start();
}

void ProfileFileCommands::exportListFile()
{
    ModalSeam::information(
        m_parent, MainWindowText::tr("Export Profiles as CSV File"),
        MainWindowText::tr("Export profile as .CSV file. Please note that the export function will only export "
                           "profile URL and keywords. For export ranking information, please use the \"Report\" "
                           "function."),
        QMessageBox::Ok);
    // A cancelled save chooser gives an empty path, and nothing is written.
    const QString path = ModalSeam::getSaveFileName(m_parent, MainWindowText::tr("Export Profiles to File"),
                                                    QDir::currentPath(), MainWindowText::tr("CSV File (*.csv)"));
    if (path.isEmpty())
        return;
    // Each profile's address is paired with its keyword names, in the session's order of profiles.
    // ProfileListFile turns the pairs into the file's bytes.
    QList<QPair<QString, QStringList>> profiles;
    for (const QString& url : m_session->profileUrls())
        profiles.append({url, m_session->keywordNames(url)});
    const QByteArray bytes = ProfileListFile::write(profiles);
    // Replaces an earlier file only once the new one is complete.
    SafeFileWriter file(path);
    // The three steps stop at the first one that fails. That step's failure supplies both the
    // title and the text of the box.
    if (!file.open() || !file.write(bytes) || !file.commit()) {
        ModalSeam::critical(m_parent, file.failure().title(), file.failure().text(), QMessageBox::Ok);
        return;
    }
    const QMessageBox::StandardButton answer =
        ModalSeam::information(m_parent, MainWindowText::tr("Export Finished"),
                               MainWindowText::tr("Export finished! Click <b>Open</b> to open export folder."),
                               QMessageBox::Open | QMessageBox::Ok, QMessageBox::Open);
    // Open is the default button. The folder opened is the exported file's absolute directory.
    if (answer == QMessageBox::Open)
        DesktopOpener::openFolder(QFileInfo(path).absolutePath());
}

void ProfileFileCommands::importListFile()
{
    // As with data files, a running check refuses the import before any box is shown.
    if (m_guard->refusedWhileChecking())
        return;
    ModalSeam::information(
        m_parent, MainWindowText::tr("Import Profiles From CSV/TXT File"),
        MainWindowText::tr("Import multiple profiles from .csv or .txt file, the format of the file should be like "
                           "this (each per line):<br><b>ProfileName1,Keyword1,Keyword2,......(line "
                           "break)<br>ProfileName2,Keyword1,Keyword2,......(line break)<br>......</b>"),
        QMessageBox::Ok);
    const QString path = ModalSeam::getOpenFileName(m_parent, MainWindowText::tr("Select File"), QDir::currentPath(),
                                                    MainWindowText::tr("CSV Files (*.csv);;Text Files (*.txt)"));
    if (path.isEmpty())
        return;
    // Too large, unreadable or no text at all (a binary file, UTF-16 without
    // a byte-order mark): nothing of it would make sense as profiles.
    QString text;
    const BoundedTextFile::Status status = ProfileListFile::load(path, &text);
    // Only Status::Read goes on to the dialog. Any other status ends the import here.
    if (status != BoundedTextFile::Status::Read) {
        // A file that opens but is too large or no text is told as such.
        const QString why =
            status == BoundedTextFile::Status::Unreadable
                ? MainWindowText::tr("This file is invalid, please select a valid file!")
                : MainWindowText::tr("The profiles of <b>%1</b> were not imported.<br>%2")
                      .arg(QDir::toNativeSeparators(path).toHtmlEscaped(),
                           BoundedTextFile::reasonNotRead(status, ProfileListFile::maxFileBytes));
        // An unreadable file gets the general sentence. The other statuses name the file and give
        // BoundedTextFile's reason, together with the size limit.
        ModalSeam::critical(m_parent, MainWindowText::tr("Invalid File"), why, QMessageBox::Ok);
        return;
    }
    DialogImportProfileFromFile dialog(m_parent);
    // The dialog is filled from the whole text. The profile pairs and engines it offers are read
    // only after it is accepted.
    dialog.fillFileData(text);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The schedule may have started a check while the dialog was open.
    if (m_guard->refusedWhileChecking())
        return;
    // Unlike the data import, this job has no open step that can fail. It gets the session itself
    // and the choices already made in the dialog.
    auto* job = new ProfileListImportJob(m_parent, m_session, dialog.profilePairs(), dialog.engineList());
    m_guard->setImportJob(job);
    connect(job, &ProgressJob::finished, this, [this, job] {
        m_guard->setImportJob(nullptr);
        job->deleteLater();
        // A cancelled import shows nothing.
        if (job->isCancelled())
            return;
        // If nothing was written, no profile was added, so the tree is left as it is.
        if (!job->isWritten()) {
            ModalSeam::critical(
                m_parent, MainWindowText::tr("Import Failed"),
                MainWindowText::tr("Quorvane could not write the new profiles into its data file, so none was "
                                   "imported."),
                QMessageBox::Ok);
            return;
        }
        // The batch has added the new profiles to the loaded ones at the
        // end, each result with its positions; nothing else is loaded again.
        // The tree follows.
        if (m_session->profileCount() > 0)
            m_selection->showProfile(m_session->profileCount() - 1);
    });
    // start() comes after the handler is connected, so even a job that finishes at once reaches
    // it.
    job->start();
}
