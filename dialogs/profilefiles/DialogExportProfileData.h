#pragma once

#include <QDate>
#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>

class DamageWatch;
class ProfileDataExportJob;
class ProfileSession;
class Ui_DialogExportProfileData;

// Writes one profile, or every profile, into a profile data file (".pd")
// that another installation imports: "<folder>/<profile part>[<start>]-[<end>].pd".
// With "Export all the profile data" ticked the file holds every profile with
// all its rows; otherwise the chosen profile with its keywords and the
// results of the date range. The export runs behind a progress dialog with a
// Cancel button; the file appears only once complete.
class DialogExportProfileData : public QDialog
{
    Q_OBJECT

public:
    // Offers the session's profiles.
    explicit DialogExportProfileData(ProfileSession* session, QWidget* parent = nullptr);
    ~DialogExportProfileData() override;

    // The line end of the file: carriage return and line feed.
    static QString endl();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_toolButtonChooseExportFolder_clicked();
    void on_pushButtonCancel_clicked();
    void on_pushButtonOk_clicked();
    // The start date follows the end date by the checked period.
    void setEndDateRange(bool);
    void setStartDateValue(QDate end);
    void slotSwitchSetDataRange(bool checked);

private:
    // Starts writing the file; exportFinished() follows.
    void exportSqlFormatData();
    void exportFinished();
    QString exportFileName() const;
    bool isExportingAll() const;

    std::unique_ptr<Ui_DialogExportProfileData> ui;
    QPointer<ProfileDataExportJob> m_job;
    // Damage the export meets, watched from the moment OK starts it.
    std::unique_ptr<DamageWatch> m_damage;
};
