#pragma once

#include <QByteArray>
#include <QString>

// A note the program leaves beside the data file's log when it ends and
// leaves the log unfolded on purpose: the file was found damaged, and nothing
// more goes into it, not even what the log holds. A log found beside the file
// at the next start is otherwise one that an unexpected end left; with the
// note, the start knows it for what it is. The note names the log by its
// header and its size: a log written since, by this program or another, is
// not the one it names. It is outside input then, taken only as it is
// written now.
class LeftLogRecord
{
public:
    explicit LeftLogRecord(const QString& logPath);

    // Notes the log as it lies now as left on purpose; false when there is
    // no log or the note could not be written.
    bool write() const;
    // Whether the log as it lies now is the one the note names.
    bool namesTheLog() const;
    // The note goes: the log was folded in at a clean end.
    void remove() const;

private:
    // The note's line for the log as it lies now; empty without a log.
    QByteArray lineNow() const;

    QString m_logPath;
    QString m_path;
};
