#pragma once

#include "core/BoundedTextFile.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A proxy list file: one proxy a line, the fields address, port, country,
// user name and password separated by ",". The file comes from outside, so it
// is bounded in size and read as every text list is (BoundedTextFile: its
// encodings and line ends, a file of no text refused), and a line without an address or without a usable port
// (1 to 65535) is skipped and counted instead of being stored as a broken proxy.
class ProxyListFile
{
public:
    struct Entry
    {
        QString address;
        int port = 0;
        QString country;
        QString username;
        QString password;
    };

    using Status = BoundedTextFile::Status;

    // Some 1500 proxies of 40 to 50 bytes a line, more than a user keeps by
    // hand. Each proxy is stored by itself on the GUI thread and the cost
    // of a line grows with the proxies stored, so a file of this size takes
    // about half a second; one of a megabyte would freeze the window for a minute.
    static constexpr qint64 maxBytes = 64 * 1024;

    // Reads and parses the file; on any status but Read nothing is kept.
    Status load(const QString& path);
    // Parses the bytes of a whole file: Read, or NotText with nothing kept.
    Status parse(const QByteArray& bytes);

    const QList<Entry>& entries() const { return m_entries; }
    // Lines that held text but no usable proxy.
    int skippedLines() const { return m_skippedLines; }

    // The fields of one line. Empty fields are dropped before counting, so
    // later ones move forward; missing fields are empty, the port then 0.
    static Entry parseLine(const QString& line);
    static bool isUsable(const Entry& entry);

private:
    QList<Entry> m_entries;
    int m_skippedLines = 0;
};
