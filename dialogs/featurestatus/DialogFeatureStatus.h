#pragma once

#include <QDialog>

class Ui_DialogFeatureStatus;

// Read-only window that tells which optional ways of checking are switched on.
// It shows the options as they were when it was built and changes nothing.
class DialogFeatureStatus : public QDialog
{
    Q_OBJECT

public:
    explicit DialogFeatureStatus(QWidget* parent);
    ~DialogFeatureStatus() override;

private:
    void showOptions();

    Ui_DialogFeatureStatus* m_ui;
};
