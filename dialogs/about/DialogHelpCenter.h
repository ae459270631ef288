#pragma once

#include <QDialog>

class Ui_DialogHelpCenter;

// A static window of frequently asked questions and the legend of the
// keyword update-state lights. It reads no data and changes nothing.
class DialogHelpCenter : public QDialog
{
    Q_OBJECT

public:
    explicit DialogHelpCenter(QWidget* parent);
    ~DialogHelpCenter() override;

private:
    Ui_DialogHelpCenter* ui;
};
