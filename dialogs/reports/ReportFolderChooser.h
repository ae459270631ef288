#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// The folder chooser of the report dialogs: it starts at the automatic export
// folder of the options (the working folder when there is none), whatever
// the dialog shows, and a chosen folder replaces the dialog's text.
class ReportFolderChooser
{
public:
    static void choose(QWidget* dialog, const QString& title, QLineEdit* folderText);
};
