#pragma once

// Pages of an SQLite file looked at and spoiled from outside, as a failing
// disk or a stray write would: the tests of damage in the data file.

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QList>
#include <QString>

namespace datafilepages {

inline QByteArray sha256Of(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The first page of the file's list of free pages, as its header names it;
// 0 when it has none.
inline qint64 firstFreeListPage(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray header = file.read(100);
    if (header.size() < 100)
        return 0;
    return qint64(quint8(header.at(32))) << 24 | quint8(header.at(33)) << 16 | quint8(header.at(34)) << 8 |
           quint8(header.at(35));
}

// Garbage over whole pages (numbered from 1) of pageSize bytes.
inline bool overwritePages(const QString& path, const QList<qint64>& pages, qint64 pageSize)
{
    QFile file(path);
    if (pageSize <= 0 || pages.isEmpty() || !file.open(QIODevice::ReadWrite))
        return false;
    for (const qint64 page : pages) {
        if (page <= 0 || !file.seek((page - 1) * pageSize) ||
            file.write(QByteArray(int(pageSize), char(0xa5))) != pageSize)
            return false;
    }
    return true;
}

} // namespace datafilepages
