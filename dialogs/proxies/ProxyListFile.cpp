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
    switch (BoundedTextFile::readBytes(path, maxBytes, &bytes)) {
    case BoundedTextFile::Status::Unreadable:
        return Status::Unreadable;
    case BoundedTextFile::Status::TooLarge:
        return Status::TooLarge;
    case BoundedTextFile::Status::Read:
        break;
    }
    parse(bytes);
    return Status::Read;
}

void ProxyListFile::parse(const QByteArray& bytes)
{
    m_entries.clear();
    m_skippedLines = 0;
    const QStringList lines = decode(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const Entry entry = parseLine(line);
        if (isUsable(entry))
            m_entries.append(entry);
        else if (!line.trimmed().isEmpty())
            ++m_skippedLines;
    }
}

QString ProxyListFile::decode(const QByteArray& bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    const QByteArray text = zero < 0 ? bytes : bytes.left(zero);
    static const QByteArray utf8Mark("\xEF\xBB\xBF");
    if (text.startsWith(utf8Mark))
        return QString::fromUtf8(text.mid(utf8Mark.size()));
    return QString::fromLatin1(text);
}

ProxyListFile::Entry ProxyListFile::parseLine(const QString& line)
{
    const QStringList fields = line.split(QLatin1Char(','), Qt::SkipEmptyParts);
    Entry entry;
    entry.address = fieldAt(fields, AddressField);
    bool isNumber = false;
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
