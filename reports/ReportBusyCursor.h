#pragma once

// Shows the wait cursor over the whole program for as long as it lives, while
// a report is generated on the GUI thread. Does nothing where there is no
// GUI application (a command-line run).
class ReportBusyCursor
{
public:
    ReportBusyCursor();
    ~ReportBusyCursor();

    ReportBusyCursor(const ReportBusyCursor&) = delete;
    ReportBusyCursor& operator=(const ReportBusyCursor&) = delete;

private:
    bool m_set = false;
};
