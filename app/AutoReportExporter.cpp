#include "app/AutoReportExporter.h"

#include "app/AutoReportWriter.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

AutoReportExporter* g_exporter = nullptr;

} // namespace

bool AutoReportExporter::isKnownFormat(const QString& format)
{
    return format == QLatin1String("CSV") || format == QLatin1String("PDF") || format == QLatin1String("HTML");
}

AutoReportExporter* AutoReportExporter::instance()
{
    if (g_exporter)
        return g_exporter;
    // Made on first use and gone with the application object, so that a
    // report still being written never outlives the store it reads.
    static QPointer<AutoReportExporter> writer;
    if (!writer)
        writer = new AutoReportWriter(QCoreApplication::instance());
    return writer;
}

void AutoReportExporter::setInstance(AutoReportExporter* exporter)
{
    g_exporter = exporter;
}
