#pragma once

#include <QStringList>
#include <QWizardPage>

class QTextEdit;

// The wizard page on which the user types the new keywords, one a line.
class ManuallyInputPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit ManuallyInputPage(QWidget* parent = nullptr);

    bool validatePage() override;
    int nextId() const override;

signals:
    void keywordsChanged(QStringList keywords);

private:
    QTextEdit* m_keywordsEdit = nullptr;
};
