#pragma once

#include <QString>

class KeywordProject;
class QWidget;

// The automatic reports written after a run over all profiles, one report of
// one profile at a time. The program's report generator plugs in here; until
// it does, the default exporter writes nothing and says so by its count, so
// that the window never announces reports that do not exist.
class AutoReportExporter
{
public:
    virtual ~AutoReportExporter() = default;

    // The formats the automatic export knows, exactly as the option holds them.
    static bool isKnownFormat(const QString& format);

    // Writes today's report of the profile in format ("CSV", "PDF" or "HTML")
    // into folder, ranks 0 to depth; returns the number of files written.
    virtual int exportProfile(QWidget* parent, KeywordProject* profile, const QString& format, const QString& folder,
                              int depth) = 0;

    // The exporter in use; never null. setInstance(nullptr) restores the default.
    static AutoReportExporter* instance();
    static void setInstance(AutoReportExporter* exporter);
};
