#pragma once

#include "gui/AcceptStoreStep.h"

#include <QStringList>
#include <QWizard>

#include <functional>
#include <memory>

class AddFinishedPage;
class QTextEdit;
class ProfileSession;
class Ui_WizardAddKeywords;

// The wizard through which the user adds keywords to one profile: typed into
// a box, read from a keyword text file, or picked from another profile. It
// drops repeated entries and keywords the profile already has, shows the
// final list for confirmation, and hands it back with two flags. It stores
// nothing itself: the caller's store step does when Finish is pressed, and
// the wizard stays open with the list when the data file refuses it.
//
// The profile it adds to is named by the window title, which the caller sets
// to "Add New Keywords For Profile: <url>" before exec(): everything after
// the first ":", trimmed.
class WizardAddKeywords : public QWizard
{
    Q_OBJECT

public:
    enum PageId { IntroPageId = 1, ManualInputPageId, FilePageId, ProfilePageId, FinishedPageId };

    // store is read for the profiles and their keywords, never written.
    explicit WizardAddKeywords(ProfileSession* session, QWidget* parent = nullptr);
    ~WizardAddKeywords() override;

    // The entries the user confirmed, in order.
    QStringList keywordsList() const;
    // Each entry's keyword when the entries carry extra information (see
    // KeywordTextFile::keywordOf); one per entry, none dropped or merged.
    QStringList keywordsListForExtraInfo() const;
    // Whether "Also import extra info for keywords." was last ticked.
    bool isExtraInfoImported() const;
    // Whether the new keywords are to be checked at once.
    bool isUpdateNow() const;

    // The profile the keywords go to, read from a wizard's window title.
    static QString currentProfileOf(const QWizard* wizard);

    // Stores the confirmed list; false (the user told) keeps the wizard open.
    void setStoreStep(std::function<bool()> step);

public slots:
    // The last page's check first: it reads the immediate-check tick.
    void accept() override;
    void setKeywordsList(QStringList keywords);
    void setIsUpdateImmediately(bool updateImmediately);
    void setIsImportExtraInfo(bool importExtraInfo);

protected:
    void changeEvent(QEvent* event) override;

private:
    void createPages();

    std::unique_ptr<Ui_WizardAddKeywords> ui;
    ProfileSession* m_session = nullptr;
    AddFinishedPage* m_finishedPage = nullptr;
    AcceptStoreStep m_storeStep;
    QStringList finalKeywords;
    bool isImportExtraInfo = false;
    bool isUpdateImmediately = true;
};
