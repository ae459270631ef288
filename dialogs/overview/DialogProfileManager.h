#pragma once

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>

class ChartScene;
class ChartView;
class ColumnInViewKeeper;
class ProfileSession;
class QTableView;
class QTreeWidgetItem;
class Ui_DialogProfileManager;

// "Profile Manager": a read-only overview of the stored profiles. For the
// profile chosen under "All Profiles" it shows the creation date, the keyword
// count and the chart of the average rank per engine variant; the point
// command "Refresh Keywords By Rank Range" fills four tables with the
// keywords of that variant and day by rank band (1-10, 11-30, 31-100, not in
// 100). Nothing here changes stored data, and the window is only ever closed.
class DialogProfileManager : public QDialog
{
    Q_OBJECT

public:
    enum DateRange { SevenDays = 0, OneMonth = 1, ThreeMonths = 2, SixMonths = 3, OneYear = 4 };

    // Lists the session's profiles.
    explicit DialogProfileManager(ProfileSession* session, QWidget* parent = nullptr);
    ~DialogProfileManager() override;

    // The untranslated name of a rank band (1 to 4) that ends its tab title
    // after a refresh: "Rank: 1-10", "Rank: 11-30", "Rank: 31-100", "Rank: Not in 100".
    static QString bandText(int band);

public slots:
    void changeProfileInfo();
    void fillSearchEngines();
    void showSELine(const QString& engine);
    void showKeywordsByRankRange(const QString& proUrl, const QString& engine, const QDate& date);

private slots:
    void on_toolButtonIntroduction_clicked();
    void on_toolButtonSevenDays_clicked();
    void on_toolButtonOneMonth_clicked();
    void on_toolButtonThreeMonths_clicked();
    void on_toolButtonSixMonths_clicked();
    void on_toolButtonOneYear_clicked();

private:
    void loadProfiles();
    QString currentProfileName() const;
    // Highlights the range's button and answers where its chart starts.
    QDate startDateForRange(DateRange range);
    void changeDateRange(DateRange range);
    QTreeWidgetItem* rootItem() const;
    bool hasProfiles() const;
    // The current item when it is a profile, else null.
    QTreeWidgetItem* currentProfileItem() const;
    QTableView* makeBandTable();
    QTableView* bandTable(int band) const;
    // Lists the rows of one band (1 to 4) in its table and titles its tab.
    void fillBand(int band, const QString& proUrl, const QString& engineKey, const QDate& date);

    Ui_DialogProfileManager* ui;
    ProfileSession* m_session;
    DateRange dateRange = OneMonth;
    ChartView* chartView = nullptr;
    ChartScene* chartScene = nullptr;
    QTableView* top10Table = nullptr;
    QTableView* top30Table = nullptr;
    QTableView* top100Table = nullptr;
    QTableView* notIn100Table = nullptr;
    // One for each band's table, in band order.
    QList<ColumnInViewKeeper*> m_rankKeepers;
};
