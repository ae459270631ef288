/*
 * Loads a proxy list from a size-bounded file or from given bytes, turning each text line into an
 * entry and keeping only those with an address and a port in range, while counting the other
 * non-blank lines. load reads the file through BoundedTextFile and hands the bytes to parse; both
 * start by clearing the stored entries and the count, so nothing from an earlier load remains.
 */
#include "dialogs/proxies/ProxyListFile.h"

#include "core/BoundedTextFile.h"

#include <QStringList>

namespace {

enum Field { AddressField, PortField, CountryField, UsernameField, PasswordField };

QString fieldAt(const QStringList& fields, int index)
{
    return index < fields.size() ? fields.at(index).trimmed() : QString();
}

} // namespace

ProxyListFile::Status ProxyListFile::load(const QString& path)
{
    m_entries.clear();
    m_skippedLines = 0;
    QByteArray bytes;
    const Status status = BoundedTextFile::readBytes(path, maxBytes, &bytes);
    return status == Status::Read ? parse(bytes) : status;
}

ProxyListFile::Status ProxyListFile::parse(const QByteArray& bytes)
{
    m_entries.clear();
    m_skippedLines = 0;
    QStringList lines;
    const Status status = BoundedTextFile::toLines(bytes, &lines);
    for (const QString& line : std::as_const(lines)) {
        const Entry entry = parseLine(line);
        if (isUsable(entry))
            m_entries.append(entry);
        else if (!line.trimmed().isEmpty())
            ++m_skippedLines;
    }
    return status;
}

ProxyListFile::Entry ProxyListFile::parseLine(const QString& line)
{
    const QStringList fields = line.split(QLatin1Char(','), Qt::SkipEmptyParts);
    Entry entry;
    entry.address = fieldAt(fields, AddressField);
    bool isNumber = false;
    // A port text such as "80x" fails the base-10 parse and becomes 0, which isUsable then
    // refuses, as it does 0 and 70000.
    const int port = fieldAt(fields, PortField).toInt(&isNumber, 10);
    entry.port = isNumber ? port : 0;
    entry.country = fieldAt(fields, CountryField);
    entry.username = fieldAt(fields, UsernameField);
    entry.password = fieldAt(fields, PasswordField);
    return entry;
}

bool ProxyListFile::isUsable(const Entry& entry)
{
    return !entry.address.isEmpty() && entry.port >= 1 && entry.port <= 65535;
}
