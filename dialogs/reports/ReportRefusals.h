#pragma once

#include <QDate>
#include <QString>

class QWidget;

// The refusals the report dialogs share, each told in a box over the dialog
// (texts translated in the dialog's context). True when refused: no report
// is made and the dialog stays open.
class ReportRefusals
{
public:
    // A folder of blanks only: the report would land in the root folder.
    static bool blankFolder(QWidget* dialog, const char* context, const QString& folder);
    // A one-day report of a profile without a stored result that day, or
    // whose results of that day could not be read (the data file damaged).
    static bool dayWithoutData(QWidget* dialog, const char* context, const QDate& day, const QString& profileUrl);
};
