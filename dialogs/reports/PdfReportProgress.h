#pragma once

#include "reports/Report.h"

#include <functional>

class QWidget;

// Runs a PDF (or CSV) report of a report dialog from the event loop, a few steps at a
// time, under a window-modal progress dialog whose Cancel stops it: the
// dialog stays responsive and cannot start a second report meanwhile.
class PdfReportProgress
{
public:
    // Starts kind on report, which must live until done has run (done may
    // delete it). done(written) runs once, from the event loop, or at once
    // when the report could not start.
    static void run(Report* report, Report::PdfReport kind, QWidget* window, std::function<void(bool written)> done);
    // The same for any report that start starts from the event loop (a CSV
    // report): start returns whether it started.
    static void run(Report* report, const std::function<bool(Report&)>& start, QWidget* window,
                    std::function<void(bool written)> done);
};
