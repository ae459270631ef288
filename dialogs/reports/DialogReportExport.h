#pragma once

#include "core/model/KeywordProject.h"
#include "dialogs/reports/ReportPeriodPresets.h"
#include "reports/Report.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QEvent;
class Ui_DialogReportExport;

// Makes one report of one profile by hand: HTML, PDF or CSV, over a period
// and a rank range, into a folder. Generate configures one report generator
// from the choices and the report options, runs one export and closes as
// accepted once the file was written; the caller then reads
// currentReportFileName(). A blank folder, a day without data or a failed
// export leave the dialog open with every choice kept.
//
// The window title chooses between the two HTML reports: a title holding
// "Basic" makes the basic HTML report.
class DialogReportExport : public QDialog
{
    Q_OBJECT

public:
    explicit DialogReportExport(QWidget* parent);
    ~DialogReportExport() override;

    // Borrowed from the caller; never freed here.
    void setProfile(KeywordProject* profile);
    void setExportDir(const QString& folder);
    // The "Save to:" text as shown, blanks included.
    QString saveDir();
    // "HTML", "PDF" or "CSV" exactly; any other text changes nothing.
    void setFormatSelection(const QString& format);
    void setIsBasicCSV(bool basic);
    // Narrows the form to what a basic CSV needs: CSV, the day, the
    // extra-information box; call after choosing CSV.
    void setupBasicCsvUi();
    QString currentReportFileName();
    bool isExportAllProfilesToCsv() const;
    // "html", "pdf" or "csv" after the checked format ("html" when none is).
    QString reportFormat();
    QDate startDate();
    QDate endDate();
    int topRank();
    int bottomRank();
    void setRankDepth(int depth);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_toolButtonChooseSaveDir_clicked();
    void on_pushButtonExport_clicked();
    void on_pushButtonCancel_clicked();
    void setEndDateRange(bool);
    void setStartDateValue(QDate end);

private:
    QList<ReportPeriodPresets::Button> periodButtons() const;
    // The refusals that come before any report is made.
    bool refusedForBlankFolder();
    bool refusedForDayWithoutData();
    // A report set up from the choices and the report options.
    Report* configuredReport();
    // Runs the HTML export when checked; false when it failed (the
    // generator told the user) or HTML is not checked.
    bool exportChosenFormat(Report& report);
    // Sets the report up for the CSV choices; the kind to start.
    Report::CsvReport prepareCsv(Report& report);
    // Runs a long report from the event loop under a progress dialog; the
    // dialog closes once it is written. Takes the report.
    void runWithProgress(Report* report, const std::function<bool(Report&)>& start);
    void acceptWith(const Report& report);

    Ui_DialogReportExport* m_ui;
    // Borrowed; a profile the program frees (a reload while the dialog is
    // open) leaves null here rather than a dangling pointer.
    QPointer<KeywordProject> m_profile;
    QString m_currentReportFileName;
    bool m_isExportAllProfilesToCsv = false;
    bool m_isBasicCSV = false;
};
