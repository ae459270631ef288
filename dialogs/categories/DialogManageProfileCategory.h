#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

class ProfileSession;
class QTableWidget;
class Ui_DialogManageProfileCategory;

// The modal window in which the user keeps the list of profile categories
// and puts profiles into a category or takes them out of it. Every change is
// stored at once and both tables are read back from the data file after it,
// so the profile counts always show the stored state. The window has no
// accepting button: it always closes as rejected, and the caller then reads
// the categories again.
class DialogManageProfileCategory : public QDialog
{
    Q_OBJECT

public:
    // Lists the session's profiles.
    explicit DialogManageProfileCategory(ProfileSession* session, QWidget* parent = nullptr);
    ~DialogManageProfileCategory() override;

private slots:
    void on_toolButtonRemoveCategory_clicked();
    void on_toolButtonAddCategory_clicked();
    void on_pushButtonRemoveFromCategory_clicked();
    void on_pushButtonAddToCategory_clicked();

private:
    // Both tables, read from the data file again; a read that met damage
    // is named in the window.
    void showLists();
    void loadCategoryList();
    void loadProfileList();
    // The addresses of the selected rows of the profile table, each once.
    QStringList selectedProfiles() const;
    // False, after telling the user under title, when no profile is selected.
    bool hasSelectedProfiles(const QString& title);
    // Stores the category ("" for none) of each selected profile; a refusal
    // is told under title.
    void setCategoryForSelectedProfiles(const QString& title, const QString& category);

    std::unique_ptr<Ui_DialogManageProfileCategory> ui;
    ProfileSession* m_session;
};
