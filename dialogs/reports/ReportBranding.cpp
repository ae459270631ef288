/*
 * Copies the options' company name, e-mail, logo name and report date format into the report, then
 * whether it inserts the logo.
 */
#include "dialogs/reports/ReportBranding.h"

#include "core/options/ProgramOptions.h"
#include "reports/Report.h"

void ReportBranding::apply(Report& report, bool insertLogo)
{
    const ProgramOptions* options = ProgramOptions::instance();
    report.setPoweredByName(options->getCompanyName());
    report.setCompanyEmail(options->getCompanyEmail());
    report.setCompanyLogoName(options->getCompanyLogo());
    report.setReportDateFormat(options->getReportDateFormat());
    report.setInsertLogo(insertLogo);
}
