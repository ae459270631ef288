#pragma once

#include "reports/QuickPrintPicture.h"

#include <QDate>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>

#include <functional>

class ChartScene;
class KeywordProject;
class ProfileSelection;
class ProfileSession;
class ProgramOptions;
class QWidget;
class Report;

// What the quick print takes from the window's views, asked only when needed.
struct QuickPrintViews
{
    // The keyword view (detail table and chart) as it is shown.
    std::function<QImage()> keywordPicture;
    // The keyword chart and where it stands in that picture (empty when not shown).
    std::function<ChartScene*()> chart;
    std::function<QRect()> chartPlace;
    // The first day of the chart's range.
    std::function<QDate()> chartStart;
    // The keyword summary of the profile drawn whole.
    std::function<QImage(const KeywordProject*)> summaryPicture;
    // Whether the summary shows results of today for every keyword.
    std::function<bool()> summaryIsOfToday;
    // Whether the keyword view shows results of today for every variant.
    std::function<bool()> keywordIsOfToday;
};

// The report commands of the current profile: the five that open the report
// dialog, the two PDF templates and the quick print of what the window shows.
// Each tells where its report went and offers the folder.
class ReportCommands : public QObject
{
    Q_OBJECT

public:
    enum class Kind { BasicHtml, Html, Pdf, Csv, BasicCsv };

    ReportCommands(ProfileSession* session, ProfileSelection* selection, ProgramOptions* options,
                   QuickPrintViews views, QWidget* parent);

    void exportReport(Kind kind);
    // "Basic" or "Graphic".
    void exportPdfTemplate(const QString& exportTemplate);
    void quickPrint();

    // The box that tells a report's file is missing after it was written.
    static void alertMissingFile(QWidget* parent, const QString& path);

private:
    struct Command;
    // Tells where a report dialog's file went and offers its folder; a
    // missing file is told as such.
    void announceReport(const QString& path, const QString& folder, const QString& title, const QString& text);
    // Whether the view the quick print shows has a result of today
    // everywhere: the keyword view for a keyword, else the summary.
    bool printedViewIsOfToday() const;
    bool confirmQuickPrintOfOlderResults();
    // The quick print of the current tree item; false when nothing was written.
    bool printCurrentItem(Report& report, KeywordProject* profile);
    bool savePicture(const QImage& picture, QuickPrintPicture::Kind kind);

    ProfileSession* m_session;
    ProfileSelection* m_selection;
    ProgramOptions* m_options;
    QuickPrintViews m_views;
    QWidget* m_parent;
};
