/*
 * Defines the checking log category that the header declares.
 */
#include "core/checking/CheckingLog.h"

Q_LOGGING_CATEGORY(lcChecking, "quorvane.checking")
