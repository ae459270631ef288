#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// The report folder of the report dialogs: each starts in the folder a
// report was last written to (kept with the window settings) while it
// exists, else in the automatic export folder of the options; the folder chooser opens there
// (the working folder when there is none), and a chosen folder replaces the
// dialog's text.
class ReportFolderChooser
{
public:
    static QString startFolder();
    // Remembers the folder a report was just written to.
    static void remember(const QString& folder);
    static void choose(QWidget* dialog, const QString& title, QLineEdit* folderText);
};
