#pragma once

#include <QDialog>

class Ui_DialogAbout;

// The about window: a banner with the version and the web site, and a
// "Credits" button that folds the licence agreement out and in.
class DialogAbout : public QDialog
{
    Q_OBJECT

public:
    explicit DialogAbout(QWidget* parent);
    ~DialogAbout() override;

    static constexpr int kFoldedHeight = 225;
    static constexpr int kUnfoldedHeight = 372;

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_pushButtonClose_clicked();
    void showCredits();
    void goToWebSite(QString link);

private:
    void showVersion();

    Ui_DialogAbout* ui;
};
