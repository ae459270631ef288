#pragma once

#include <QStringList>
#include <QWizardPage>

class QCheckBox;
class QTextEdit;

// The wizard page that reads the keywords from a keyword text file into a
// box, where the user may still edit them.
class ImportFromFilePage : public QWizardPage
{
    Q_OBJECT

public:
    explicit ImportFromFilePage(QWidget* parent = nullptr);

    bool validatePage() override;
    int nextId() const override;

    // "Also import extra info for keywords."
    QCheckBox* extraInfoCheckBox() const { return m_extraInfoCheckBox; }

signals:
    void keywordsChanged(QStringList keywords);

public slots:
    void importKeywords();

private:
    void tellFileNotRead(const QString& path, const QString& reason);

    QTextEdit* m_keywordsEdit = nullptr;
    QCheckBox* m_extraInfoCheckBox = nullptr;
};
