#include "dialogs/reports/ReportRefusals.h"

#include "core/store/DamageWatch.h"
#include "core/store/SqlDb.h"
#include "gui/DamageBox.h"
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
    const DamageWatch read;
    // The store's name says the opposite of its answer: true means data exists.
    if (SqlDb::instance()->isNoKeywordsDataExistOnDate(day, profileUrl))
        return false;
    // A day whose results could not be read is no day without results: the
    // report is refused for the damage, which the session's box tells when
    // this look was the first to meet it.
    if (read.metDamage()) {
        if (!read.toldBySession())
            DamageBox::tell(dialog, ModalSeam::Kind::Warning,
                            QCoreApplication::translate(context, "Report Not Written"),
                            QCoreApplication::translate(
                                context, "The report was not written: the history it shows could not be read."));
        return true;
    }
    ModalSeam::information(dialog, QCoreApplication::translate(context, "No Data"),
                           QCoreApplication::translate(context,
                                                       "Sorry, can not find any keywords data on date: %1, please "
                                                       "update the profile first or choose a valid date.")
                               .arg(day.toString(Qt::TextDate)),
                           QMessageBox::Ok);
    return true;
}
