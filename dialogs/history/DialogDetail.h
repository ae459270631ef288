#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

class ChartScene;
class ChartView;
class ColumnInViewKeeper;
class HistoryRowsModel;
class HistorySortProxyModel;
class Keyword;
class KeywordProject;
class QEvent;
class QModelIndex;
class Ui_DialogDetail;

// "History Data": the profiles with their keywords, and for the profile or
// keyword chosen every stored check result, newest first, in a sortable
// table that can be narrowed to one search engine. A keyword also gets its
// rank chart, one line per engine variant, over one of five ranges; a click
// on a row leaves only that row's line. The window reads and changes nothing
// else; the rows and engine names are read off the GUI thread, so the window
// shows at once and fills in.
class DialogDetail : public QDialog
{
    Q_OBJECT

public:
    explicit DialogDetail(QWidget* parent = nullptr);
    ~DialogDetail() override;

    // The loaded profiles the keyword charts are drawn from; lent, never
    // freed here. A profile freed while the window is open is passed over.
    void setKeywordProjects(const QList<KeywordProject*>& projects);
    // Appends the addresses and lists them in the tree and the information table.
    void setProfiles(const QStringList& addresses);
    // The chart's bottom rank; shows the first keyword's history.
    void setResultDepth(int depth);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_pushButtonClose_clicked();
    void showWeekChart();
    void showMonthChart();
    void showThreeMonthsChart();
    void showSixMonthsChart();
    void showYearChart();
    void fillEnginesForKeyword();
    void showHistoryDetail();
    void switchEnginePolt(const QModelIndex& index);
    void setEngineFilter(int index);

private:
    // What the tree's current item stands for; keyword is empty for a profile.
    struct Choice
    {
        QString profile;
        QString keyword;
        bool isKeyword() const { return !keyword.isEmpty(); }
    };

    bool currentChoice(Choice* choice) const;
    void fillProfilesInfoToUi();
    // The first keyword of the first profile, else (when allowed) the profile.
    void chooseFirstKeyword(bool orProfile);
    KeywordProject* loadedProfile(const QString& address) const;
    Keyword* loadedKeyword(const QString& address, const QString& name) const;
    // The keyword's chart, or an empty chart when the keyword is not loaded.
    void drawKeywordChart(const Choice& choice, int range);
    void showChartOver(int range);
    // The rows that match condition, newest first.
    void showRows(const QString& condition, const QVariantList& values);
    void showFirstPage();
    // What the window's line says of rows that could not be read.
    static QString unreadRowsText();
    // Whether the chart's last reads met damage in the data file, for the
    // window's line.
    void tellChartRead(bool unread);
    void applyEngineList(const Choice& choice, const QStringList& engines);

    Ui_DialogDetail* ui;
    HistorySortProxyModel* historyModel = nullptr;
    int resultDepth = 100;
    QString engineFilter;
    QList<QPointer<KeywordProject>> keywordProjects;
    QStringList profiles;
    ChartView* chartView = nullptr;
    ChartScene* chartScene = nullptr;
    // The rows behind historyModel.
    HistoryRowsModel* m_rows = nullptr;
    // Keeps Rank whole in the table's view beside long addresses, keywords and area names.
    ColumnInViewKeeper* m_rankKeeper = nullptr;
    // Engine names arrive for the choice they were asked for; a later
    // choice makes them stale.
    int m_engineListRequest = 0;
};
