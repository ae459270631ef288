#include "dialogs/reports/ReportRefusals.h"

#include "core/store/SqlDb.h"
#include "gui/ModalSeam.h"

#include <QCoreApplication>

bool ReportRefusals::blankFolder(QWidget* dialog, const char* context, const QString& folder)
{
    if (!folder.trimmed().isEmpty())
        return false;
    ModalSeam::information(dialog, QCoreApplication::translate(context, "Select Report Export Folder"),
                           QCoreApplication::translate(context, "Please select a folder to save report first!"),
                           QMessageBox::Ok);
    return true;
}

bool ReportRefusals::dayWithoutData(QWidget* dialog, const char* context, const QDate& day, const QString& profileUrl)
{
    // The store's name says the opposite of its answer: true means data exists.
    if (SqlDb::instance()->isNoKeywordsDataExistOnDate(day, profileUrl))
        return false;
    ModalSeam::information(dialog, QCoreApplication::translate(context, "No Data"),
                           QCoreApplication::translate(context,
                                                       "Sorry, can not find any keywords data on date: %1, please "
                                                       "update the profile first or choose a valid date.")
                               .arg(day.toString(Qt::TextDate)),
                           QMessageBox::Ok);
    return true;
}
