#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class KeywordService;
class QTableWidgetItem;
class ProfileSession;
class Ui_DialogTempResults;

// "Get Temp Results": fetches the current result pages of one keyword on one
// engine variant of a profile, stores nothing, and lists the result
// addresses; those of the profile's own site are yellow, and "Self results"
// shows only them. A double click opens a listed web address in the browser.
//
// While a fetch runs the selectors and the button are disabled; closing the
// window gives the fetch up after the page being loaded.
class DialogTempResults : public QDialog
{
    Q_OBJECT

public:
    // The session lists the profiles and their keywords.
    DialogTempResults(ProfileSession* session, QWidget* parent);
    ~DialogTempResults() override;

    void loadProfiles();

public slots:
    void handleKeywordServiceFinished(const QStringList& results);

private slots:
    void loadEngines(const QString& proUrl);
    void loadKeywords(const QString& proUrl);
    void on_pushButtonGetResults_clicked();
    void filterResults();
    void openResultAddress(QTableWidgetItem* item);
    void giveUpFetch();

private:
    KeywordService* createService();
    void setFetching(bool fetching);
    void listResults(const QStringList& results);

    KeywordService* keywordService = nullptr;
    Ui_DialogTempResults* m_ui = nullptr;
    bool m_fetching = false;
    ProfileSession* m_session = nullptr;
};
