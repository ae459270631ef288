#pragma once

#include <QLoggingCategory>

// Debug output of the rank checks ("quorvane.checking"). Never give it a
// proxy password or a search-interface key.
Q_DECLARE_LOGGING_CATEGORY(lcChecking)
