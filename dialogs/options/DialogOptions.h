#pragma once

#include <QDialog>
#include <QList>

#include <memory>

class ProgramOptions;
class QTextCodec;
class QPushButton;
class QTreeWidgetItem;
class Ui_DialogOptions;

// The modal Options window: a page menu on the left, seven pages on the right.
// It edits the options object it is given in memory only; the caller saves
// the options after an accepted run.
class DialogOptions : public QDialog
{
    Q_OBJECT

public:
    DialogOptions(ProgramOptions* options, int lastPage, QWidget* parent = nullptr,
                  Qt::WindowFlags flags = Qt::WindowFlags());
    ~DialogOptions() override;

    // The page shown when OK was pressed (after an accepted run).
    int getLastPageViewed();

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();

    void on_commandLinkButtonGetBingApiKey_clicked();
    void on_commandLinkButtonCreateYahooAccount_clicked();
    void on_commandLinkButtonCreateGoogleApiKey_clicked();
    void on_toolButtonExportLocation_clicked();
    void on_toolButtonChooseCompanyLogo_clicked();
    void on_comboBoxDateFormat_currentIndexChanged(int index);

    void on_pushButtonTel_clicked();
    void on_pushButtonEmail_clicked();
    void on_pushButtonAddress_clicked();
    void on_pushButtonBasicKPRF_clicked();
    void on_pushButtonBasicKPO_clicked();
    void on_pushButtonBasicIT10_clicked();
    void on_pushButtonBasicIT30_clicked();
    void on_pushButtonBasicIT100_clicked();
    void on_pushButtonBasicNI100_clicked();
    void on_pushButtonBasicSE_clicked();
    void on_pushButtonBasicK_clicked();

    void menuCurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void showSortByCustomizedMsg(int index);

private:
    void createMenu();
    void loadEncodingListForReport();
    void setInitialOptionsValues();
    void setOptionsValues();
    QString customizedText(const QString& current);

    // One report-text button: asks for the new text, shows it and assigns it
    // to the option at once.
    void editReportText(QPushButton* button, QString& option);
    void showReportTextCaptions();
    void showSimpleNameExample();
    void openSignUpPage(const QString& address);

    void loadResultDepth();
    void storeResultDepth();
    QString composedScheduleTime() const;
    void storeReportEncoding();

    // Held through a pointer so that other targets can include this header
    // without the generated form header.
    std::unique_ptr<Ui_DialogOptions> m_ui;
    QList<QTextCodec*> codecs;
    ProgramOptions* options;
    int lastPageViewed;
};
