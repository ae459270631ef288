#pragma once

// Pages of an SQLite file looked at and spoiled from outside, as a failing
// disk or a stray write would: the tests of damage in the data file.

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace datafilepages {

inline QByteArray sha256Of(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The big-endian number of the header's bytes from..from+count-1.
inline qint64 headerNumber(const QByteArray& header, int from, int count)
{
    qint64 number = 0;
    for (int i = from; i < from + count; ++i)
        number = number << 8 | quint8(header.at(i));
    return number;
}

// The file's page size, as its header names it; 0 when it has none.
inline qint64 pageSizeOf(const QString& path)
{
    QFile file(path);
    const QByteArray header = file.open(QIODevice::ReadOnly) ? file.read(100) : QByteArray();
    if (header.size() < 100)
        return 0;
    const qint64 size = headerNumber(header, 16, 2);
    return size == 1 ? 65536 : size;
}

// The first page of the file's list of free pages, as its header names it;
// 0 when it has none.
inline qint64 firstFreeListPage(const QString& path)
{
    QFile file(path);
    const QByteArray header = file.open(QIODevice::ReadOnly) ? file.read(100) : QByteArray();
    return header.size() < 100 ? 0 : headerNumber(header, 32, 4);
}

// The leaf pages of a table or index in the order of its keys (SQLite's
// page statistics); none when this SQLite lacks them.
inline QList<qint64> leafPagesOf(const QString& path, const QString& name)
{
    QList<qint64> pages;
    const QString connection = QStringLiteral("datafilepages");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        QSqlQuery query(db);
        if (db.open() &&
            query.prepare(QStringLiteral("SELECT pageno FROM dbstat WHERE name=? AND pagetype='leaf' ORDER BY path"))) {
            query.addBindValue(name);
            if (query.exec()) {
                while (query.next())
                    pages.append(query.value(0).toLongLong());
            }
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return pages;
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

// Garbage over a leaf page of a table (not the first) after its header of 8
// bytes: the page is still a leaf of its cell count, but its cell pointers
// lead past its end. Unless SQLite checks the cells, a read of a stretch of
// row ids that walks the page takes the row id of its first cell, larger
// than any, for the end of the stretch, and ends there without an error.
inline bool overwriteCellsOfLeaf(const QString& path, qint64 page, qint64 pageSize)
{
    constexpr qint64 leafHeaderBytes = 8;
    QFile file(path);
    if (pageSize <= leafHeaderBytes || page <= 1 || !file.open(QIODevice::ReadWrite))
        return false;
    const qint64 garbage = pageSize - leafHeaderBytes;
    return file.seek((page - 1) * pageSize + leafHeaderBytes) &&
           file.write(QByteArray(int(garbage), char(0xa5))) == garbage;
}

} // namespace datafilepages
