#pragma once

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>

class ChartScene;
class ChartView;
class QToolButton;
class ProfileSession;
class Ui_DialogCompareRank;

// "Compare Rank": for a keyword that several profiles track, lists those
// profiles and the engine variants all of them watch, and draws one rank line
// per profile and variant over the chosen period. Reads the data file only.
class DialogCompareRank : public QDialog
{
    Q_OBJECT

public:
    // The chart periods, numbered as the option defaultDateRange counts them.
    enum DateRange { SevenDays = 0, OneMonth = 1, ThreeMonths = 2, SixMonths = 3, OneYear = 4 };

    // The session lists the profiles and their keywords.
    DialogCompareRank(ProfileSession* session, QWidget* parent);
    ~DialogCompareRank() override;

    // Chooses the profile, then its keyword, in the selection row, as the
    // user would; an entry the lists do not hold is not chosen.
    void chooseKeyword(const QString& profile, const QString& keyword);

private slots:
    void emitProfileSelectionChanged(const QString& profileName);
    void emitKeywordSelectionChanged(const QString& keywordName);
    void fillProfilesWithSameKeyword(const QString& keyword);
    void fillEnginesWithProfiles(QStringList profiles);
    void slotShowLineForSE(int row);
    void on_toolButtonSevenDays_clicked();
    void on_toolButtonOneMonth_clicked();
    void on_toolButtonThreeMonths_clicked();
    void on_toolButtonSixMonths_clicked();
    void on_toolButtonOneYear_clicked();

private:
    // The chart view in the area that scrolls it.
    QWidget* scrollingChart();
    // Gives the hint beside the lists a width in which it is read whole.
    void keepHintWhole();
    void connectSelectors();
    // The first day of the period; marks the period's button.
    QDate startDateForRange(DateRange range);
    void changeDateRange(DateRange range);
    // The variants every one of the profiles watches, in the first one's order.
    static QStringList commonEngineKeys(const QStringList& profiles);

    Ui_DialogCompareRank* m_ui = nullptr;
    ChartView* chartView = nullptr;
    ChartScene* chartScene = nullptr;
    QString currentKeyword;
    DateRange dateRange = OneMonth;
    ProfileSession* m_session = nullptr;
};
