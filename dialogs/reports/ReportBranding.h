#pragma once

class Report;

// The report header the user set in the options (company name, e-mail and
// logo, the date format of the report texts), handed to a report in the
// order every hand-made report gives it.
class ReportBranding
{
public:
    static void apply(Report& report, bool insertLogo);
};
