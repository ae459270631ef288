#pragma once

#include "gui/StoringDialog.h"

#include <QString>
#include <QStringList>

#include <memory>

class ProfileSession;
class Ui_DialogAddToMultipleProfiles;

// Adds typed keywords, one per line, to the stored profiles the user ticks.
// The keyword box starts with the keywords of the profile chosen as source.
// It only collects the lists; the caller stores the keywords, through a
// store step that keeps it open when the data file refuses them.
class DialogAddToMultipleProfiles : public StoringDialog
{
    Q_OBJECT

public:
    // store lists the profiles and their keywords.
    explicit DialogAddToMultipleProfiles(ProfileSession* session, QWidget* parent = nullptr);
    ~DialogAddToMultipleProfiles() override;

    // The keyword lines as OK left them: empty lines dropped, neither trimmed
    // nor de-duplicated (storing trims and skips).
    QStringList keywordsList();
    // The ticked profiles as OK left them.
    QStringList profilesList();

private slots:
    void on_pushButtonSelectAll_clicked();
    void on_pushButtonUnselectAll_clicked();
    void on_pushButtonOK_clicked();
    void on_pushButtonCancel_clicked();
    void profileSelectionChanged(const QString& profileName);

private:
    std::unique_ptr<Ui_DialogAddToMultipleProfiles> ui;
    QStringList targetProfiles;
    QStringList newKeywords;
    ProfileSession* m_session = nullptr;
};
