#pragma once

#include <QStringList>
#include <QWizardPage>

class QCheckBox;
class QListWidget;

// The last page of the add-keywords wizard: the final list for the user to
// confirm, and whether the keywords are checked at once.
class AddFinishedPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit AddFinishedPage(QWidget* parent = nullptr);

    // Shown when the page is next entered.
    void setFinalKeywords(const QStringList& keywords);

    void initializePage() override;
    void cleanupPage() override;
    bool validatePage() override;
    int nextId() const override;

signals:
    void isUpdateImmediatelyChanged(bool updateImmediately);

private:
    QStringList finalKeywords;
    QListWidget* m_keywordList = nullptr;
    QCheckBox* m_updateCheckBox = nullptr;
};
