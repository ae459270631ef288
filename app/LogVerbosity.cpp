#include "app/LogVerbosity.h"

#include <QByteArray>

Q_LOGGING_CATEGORY(lcStartup, "quorvane.startup")
Q_LOGGING_CATEGORY(lcProgram, "quorvane.program")

namespace {

// Debug and info lines of the program's own categories, and of the plain
// qDebug()/qInfo() log, are for whoever chases a fault, not for the user.
const char* const quietRules = "quorvane.*.debug=false\n"
                               "quorvane.*.info=false\n"
                               "default.debug=false\n"
                               "default.info=false";
const char* const verboseRules = "quorvane.*.debug=true\n"
                                 "quorvane.*.info=true";

} // namespace

bool LogVerbosity::isAsked(const QStringList& arguments)
{
    const QByteArray asked = qgetenv(environmentVariable);
    return arguments.contains(QLatin1String(option)) || (!asked.isEmpty() && asked != "0");
}

void LogVerbosity::apply(const QStringList& arguments)
{
    QLoggingCategory::setFilterRules(QLatin1String(isAsked(arguments) ? verboseRules : quietRules));
}
