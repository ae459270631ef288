#pragma once

#include <QWidget>

class QPushButton;
class QToolButton;

// The bar above the keyword summary table: quick report, refresh, the
// comparison period and help.
//
// So far only the two buttons and the signals the main window connects;
// the period menu, its form and the help button are still to come.
class SummaryInfoBar : public QWidget
{
    Q_OBJECT

public:
    explicit SummaryInfoBar(QWidget* parent = nullptr);

signals:
    void needRefreshData();
    void difChanged(int difValue);
    void quickPrint();

private:
    QToolButton* m_quickPrintButton = nullptr;
    QPushButton* m_refreshButton = nullptr;
};
