#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

class CompetitorRankTable;
class Keyword;
class KeywordsSummaryTable;
class ProfileSession;
class QProgressDialog;
class QStandardItemModel;
class Ui_DialogCompetitorManager;

// Keeps the competitor sites of each profile and compares, for one chosen
// day, the profile's own rank with one competitor's, keyword by keyword and
// engine variant by engine variant. Everything it changes it stores at once.
//
// The table is rebuilt from the data file at every change of profile,
// competitor or day. A large profile is read a few keywords at a time
// between events, under a busy indicator; a new change starts over.
class DialogCompetitorManager : public QDialog
{
    Q_OBJECT

public:
    // The session lists the profiles and stores the competitor lists.
    DialogCompetitorManager(ProfileSession* session, QWidget* parent);
    ~DialogCompetitorManager() override;

    // True while the table is being filled.
    bool isRefreshing() const;

private slots:
    void on_pushButtonRemoveCompetitor_clicked();
    void on_pushButtonAddCompetitor_clicked();
    void slotDateSelectionChanged();
    void slotProfileSelectionChanged(const QString& profile);
    void slotCompetitorSelectionChanged(const QString& competitor);
    void fillNextRows();

private:
    // What one rebuild of the table works through.
    struct TableFill;

    void fillProfileList();
    void fillCompetitorsListForProfile(const QString& profile);
    // The days ("yyyy-MM-dd") on which the chosen profile has competitor results.
    QStringList dateList();
    void fillHeadersForProfile(const QString& profile, const QStringList& engineKeys);
    void refreshTableData();
    void connectSelectors();
    void startFill(const QString& profile, const QString& competitor, const QDate& day);
    void appendRowOf(const Keyword& keyword);
    void finishFill();
    // Whether the table's last fill met damage in the data file, for the
    // window's line.
    void tellTableRead(bool unread);
    void sizeColumns();
    void showBusy();
    void hideBusy();
    bool isKnownCompetitor(const QString& profile, const QString& competitor) const;

    KeywordsSummaryTable* summaryTable = nullptr;
    QStandardItemModel* summaryModel = nullptr;
    ProfileSession* m_session = nullptr;
    Ui_DialogCompetitorManager* m_ui = nullptr;
    int extraInfoColumnWidth = 0;

    std::unique_ptr<TableFill> m_fill;
    QTimer m_fillTimer;
    QPointer<QProgressDialog> m_busy;
    bool m_busyCursor = false;
};
