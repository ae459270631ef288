#pragma once

#include "gui/StoringDialog.h"

#include <QString>
#include <QStringList>

#include <memory>

class Ui_DialogKeywordsCombine;

// Builds keyword phrases from two typed lists: every line of the first group
// joined by one blank with every line of the second. The user may edit the
// results and then add them to one profile chosen from a list; the dialog is
// accepted only then, once the caller's store step took the keywords.
class DialogKeywordsCombine : public StoringDialog
{
    Q_OBJECT

public:
    explicit DialogKeywordsCombine(QWidget* parent = nullptr);
    ~DialogKeywordsCombine() override;

    // The profile addresses the profile prompt offers.
    void setProfileItems(const QStringList& profiles);
    // Set when the user confirmed; empty before.
    QString profileToAdd() const;
    QStringList keywordsToAdd() const;

private slots:
    void on_pushButtonCombine_clicked();
    void on_pushButtonClearAll_clicked();
    void on_pushButtonAddToProfile_clicked();

private:
    // The profile the user picked, or the empty text when the prompt was
    // cancelled or offered nothing.
    QString askForProfile();
    bool confirmAdding(const QString& profile);
    void refuseEmptyGroup(const char* text);

    std::unique_ptr<Ui_DialogKeywordsCombine> ui;
    QStringList profileItems;
    QStringList combinedKeywords;
    QString chosenProfile;
};
