#pragma once

#include "dialogs/reports/ReportPeriodPresets.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class KeywordProject;
class QAction;
class QMenu;
class QPoint;
class Report;
class ProfileSession;
class Ui_DialogGraphicPdf;

// The PDF report window of the two templates: "Basic" (rank tables of the
// ticked keywords for one day) and "Graphic" (rank charts of the ticked
// keywords over a period), each as one file or one file per keyword group.
// OK configures one report generator, runs it (with progress; Cancel stops
// it) and closes as accepted once the file is written; the caller then reads
// currentReportFileName(). A blank folder, a day without data, a profile
// without groups and a failed report leave it open with every choice kept.
//
// The page-size, one-file-per-group and add-more-data choices are kept as
// program options, so the next use starts with them (stored when the
// options are next saved).
class DialogGraphicPdf : public QDialog
{
    Q_OBJECT

public:
    // The session lists the profiles, their keywords and groups.
    DialogGraphicPdf(ProfileSession* session, QWidget* parent);
    ~DialogGraphicPdf() override;

    // Selects the stored profile with exactly this address; another address
    // leaves no profile selected and the keyword list empty.
    void setCurrentProfile(const QString& url);
    // "Basic" or "Graphic" adapt the form; the window title names the
    // profile selected now, so select it first.
    void setExportTemplate(const QString& exportTemplate);
    QString currentReportFileName();
    QString saveDir() const;
    QDate startDate() const;
    QDate endDate() const;
    // The ticked keywords, in list order.
    QStringList selectedKeywords() const;
    void loadProfileList();

private slots:
    void slotSelectAll();
    // Inverts every tick.
    void slotUnselectAll();
    void on_listWidgetKeywords_customContextMenuRequested(QPoint pos);
    void on_pushButtonOK_clicked();
    void on_pushButtonCancel_clicked();
    void on_pushButtonChooseFolder_clicked();
    void setEndDateRange(bool);
    void setStartDateValue(QDate end);
    void loadProfileKeywords();

private:
    QList<ReportPeriodPresets::Button> periodButtons() const;
    void showBasicTemplate();
    void showGraphicTemplate();
    // The program options of the option table, into and out of their controls.
    void loadOptionControls();
    void storeOptionControls() const;
    QString profileUrl() const;
    // Sets the report up for the template; false when a refusal was shown.
    bool prepareBasic(Report& report);
    void prepareGraphic(Report& report);
    bool refusedWithoutGroups(bool perGroup);
    void runReport(Report* report, bool perGroup);

    QString m_currentReportFileName;
    QString m_exportTemplate;
    QAction* m_actionInvertSelection = nullptr;
    QAction* m_actionSelectAll = nullptr;
    Ui_DialogGraphicPdf* m_ui;
    ProfileSession* m_session;
    QMenu* m_keywordMenu = nullptr;
    // The profile the report is of: only its address is needed.
    KeywordProject* m_reportProfile = nullptr;
};
