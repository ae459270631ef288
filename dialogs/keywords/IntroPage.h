#pragma once

#include <QWizardPage>

class QRadioButton;

// The first page of the add-keywords wizard: how the keywords come in.
class IntroPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit IntroPage(QWidget* parent = nullptr);

    int nextId() const override;

private:
    QRadioButton* m_manualButton = nullptr;
    QRadioButton* m_fileButton = nullptr;
    QRadioButton* m_profileButton = nullptr;
};
