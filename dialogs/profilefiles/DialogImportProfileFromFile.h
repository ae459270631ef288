#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

class EngineChooser;
class Ui_DialogImportProfileFromFile;

// The review between reading a profile list file and creating its profiles:
// the profiles of the file with their keywords, and the engine variants that
// every new profile gets, ticked in the engine chooser. OK closes the dialog
// Accepted only when the list holds profiles, none of them is stored yet and
// a variant is ticked; otherwise it says why and closes it Rejected (the user
// mends the file and starts again). The dialog stores nothing.
class DialogImportProfileFromFile : public QDialog
{
    Q_OBJECT

public:
    explicit DialogImportProfileFromFile(QWidget* parent = nullptr);
    ~DialogImportProfileFromFile() override;

    // Reads the text of a profile list file (ProfileListFile) into the lists
    // and selects the first profile.
    void fillFileData(const QString& text);
    // Per profile of the file, in file order: its address and its keywords.
    QList<QPair<QString, QStringList>> profilePairs() const;
    // The ticked variants' engine keys, in the chooser's order.
    QStringList engineList() const;

private slots:
    void on_buttonBox_accepted();
    void showKeywordsForProfile();

private:
    std::unique_ptr<Ui_DialogImportProfileFromFile> ui;
    EngineChooser* m_chooser = nullptr;
    QList<QPair<QString, QStringList>> profilePairList;
};
