#include "app/AutoReportExporter.h"

namespace {

// Stands in until the report generator is part of the program.
class NoReportExporter final : public AutoReportExporter
{
public:
    int exportProfile(QWidget*, KeywordProject*, const QString&, const QString&, int) override { return 0; }
};

AutoReportExporter* g_exporter = nullptr;

} // namespace

bool AutoReportExporter::isKnownFormat(const QString& format)
{
    return format == QLatin1String("CSV") || format == QLatin1String("PDF") || format == QLatin1String("HTML");
}

AutoReportExporter* AutoReportExporter::instance()
{
    static NoReportExporter none;
    return g_exporter ? g_exporter : &none;
}

void AutoReportExporter::setInstance(AutoReportExporter* exporter)
{
    g_exporter = exporter;
}
