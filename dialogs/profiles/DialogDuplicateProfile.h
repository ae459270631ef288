#pragma once

#include "gui/StoringDialog.h"

#include <QString>
#include <QStringList>

#include <memory>

class ProfileSession;
class Ui_DialogDuplicateProfile;

// Copies ticked keywords of a source profile, with the source profile's
// engine variants, into new profiles whose addresses the user types one per
// line. It only collects the lists; the caller stores the new profiles,
// through a store step that keeps it open when the data file refuses them.
class DialogDuplicateProfile : public StoringDialog
{
    Q_OBJECT

public:
    // store lists the profiles, their keywords and engine keys.
    explicit DialogDuplicateProfile(ProfileSession* session, QWidget* parent = nullptr);
    ~DialogDuplicateProfile() override;

    // The typed addresses as OK left them: repeats dropped, empty lines kept
    // (storing trims and skips them).
    QStringList profilesList() const;
    // The ticked keywords as OK left them, repeats dropped.
    QStringList keywordList() const;
    // The source profile's engine keys, read at each call; empty without a profile.
    QStringList engineList();

private slots:
    void on_pushButtonUnselectAll_clicked();
    void on_pushButtonSelectAll_clicked();
    void on_pushButtonOK_clicked();
    void on_pushButtonCancel_clicked();
    void slotProfileChanged(const QString& url);

private:
    std::unique_ptr<Ui_DialogDuplicateProfile> ui;
    QStringList newProfileUrls;
    QStringList selectedKeywords;
    ProfileSession* m_session = nullptr;
};
