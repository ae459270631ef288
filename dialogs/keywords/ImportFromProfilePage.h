#pragma once

#include <QStringList>
#include <QWizardPage>

class QComboBox;
class QListWidget;
class ProfileSession;

// The wizard page on which the user picks keywords of another profile: the
// ones the current profile lacks, all ticked at first.
class ImportFromProfilePage : public QWizardPage
{
    Q_OBJECT

public:
    // store is read for the profiles and their keywords.
    explicit ImportFromProfilePage(ProfileSession* session, QWidget* parent = nullptr);

    void initializePage() override;
    bool validatePage() override;
    int nextId() const override;

signals:
    void keywordsChanged(QStringList keywords);

public slots:
    void fillKeywordsForProfile(const QString& name);

private:
    QStringList checkedKeywords() const;

    ProfileSession* m_session = nullptr;
    QComboBox* m_profileCombo = nullptr;
    QListWidget* m_keywordList = nullptr;
};
