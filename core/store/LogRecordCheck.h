#pragma once

#include "core/store/LogRecord.h"

#include <QString>

class WriteAheadLog;

// Whether a log left beside the data file by an unexpected end continues
// the file as the program's record says it last left the two. Decided by
// what the program wrote and recorded, never by what the log's pages hold:
// the log must be of the run the record names (or the run SQLite starts
// after it), at least as long as what was copied of it already, and the
// file must lie as recorded. Only a checkpoint the end interrupted may have
// changed the file since: then every page it may have written holds either
// its recorded bytes from before or one of the log's images of it.
class LogRecordCheck
{
public:
    LogRecordCheck(const QString& dataFilePath, WriteAheadLog& log, const LogRecord& record);

    bool fits();
    // Why the log does not fit, for the program's log.
    QString detail() const { return m_detail; }

private:
    bool fitsNewLog();
    bool fitsLogging();
    bool fitsCopying();
    bool isOfRecordedRun();
    bool holdsNonce();
    // The copy the end interrupted wrote pages of the log, and nothing else.
    bool isInterruptedCopy();
    bool fail(const QString& detail);

    const QString m_dataFilePath;
    WriteAheadLog& m_log;
    const LogRecord& m_record;
    const FileIdentity m_file;
    QString m_detail;
};
