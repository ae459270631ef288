#pragma once

#include <QLoggingCategory>

// The report generator's diagnostics: trace lines (debug) and files that
// could not be read or written (warnings).
Q_DECLARE_LOGGING_CATEGORY(lcReport)
