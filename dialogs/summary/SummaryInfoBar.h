#pragma once

#include <QWidget>

class QAction;
class QMenu;
class Ui_SummaryInfoBar;

// The bar above the keyword summary table: the quick report button, "Refresh
// Table", the chooser of the period the "dif" columns compare with, and the
// help window. The period itself is stored by the owner (it answers
// difChanged); the bar reads it only when it is built and when the period
// menu is used, and never writes it.
class SummaryInfoBar : public QWidget
{
    Q_OBJECT

public:
    explicit SummaryInfoBar(QWidget* parent = nullptr);
    ~SummaryInfoBar() override;

signals:
    void quickPrint();
    // After every choice of the period menu: -1 (since the last update), 7,
    // 30 or the entered number of days; a cancelled "Customize Days" sends
    // the stored period unchanged.
    void difChanged(int difValue);
    void needRefreshData();

private slots:
    void on_pushButtonHelpCenter_clicked();
    void on_pushButtonRefreshData_clicked();
    void on_toolButtonQuickPrintProfile_clicked();
    void slotSetDifDays();

private:
    QAction* addPeriodAction(const QString& text);
    // The period of a preset entry: its first word ("7 Days" gives 7).
    static int daysOfPreset(const QString& entry);

    Ui_SummaryInfoBar* ui;
    QMenu* m_periodMenu = nullptr;
};
