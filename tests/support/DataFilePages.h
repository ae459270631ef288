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

// The pages of a table or index of a type ("leaf", "internal") in the order
// of its keys (SQLite's page statistics), the root first; none when this
// SQLite lacks them.
inline QList<qint64> pagesOf(const QString& path, const QString& name, const QString& type)
{
    QList<qint64> pages;
    const QString connection = QStringLiteral("datafilepages");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        QSqlQuery query(db);
        if (db.open() &&
            query.prepare(QStringLiteral("SELECT pageno FROM dbstat WHERE name=? AND pagetype=? ORDER BY path"))) {
            query.addBindValue(name);
            query.addBindValue(type);
            if (query.exec()) {
                while (query.next())
                    pages.append(query.value(0).toLongLong());
            }
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return pages;
}

// The leaf pages of a table or index in the order of its keys; a table of
// one page has its root as its only leaf.
inline QList<qint64> leafPagesOf(const QString& path, const QString& name)
{
    return pagesOf(path, name, QStringLiteral("leaf"));
}

// The interior pages of a table or index, the root (when it is one) first.
inline QList<qint64> interiorPagesOf(const QString& path, const QString& name)
{
    return pagesOf(path, name, QStringLiteral("internal"));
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

// Page from copied whole over page to, as a stray write of a sound page
// might: both are sound pages of the same table, so no check of a page sees
// anything wrong, but the rows of the page written over are gone from the
// table while its indexes still list them.
inline bool copyPageOver(const QString& path, qint64 from, qint64 to, qint64 pageSize)
{
    QFile file(path);
    if (pageSize <= 0 || from <= 0 || to <= 0 || !file.open(QIODevice::ReadWrite) || !file.seek((from - 1) * pageSize))
        return false;
    const QByteArray bytes = file.read(pageSize);
    return bytes.size() == pageSize && file.seek((to - 1) * pageSize) && file.write(bytes) == pageSize;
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

// Every cell pointer of an interior page of a table (not the first page) set
// to the value of its middle one, as a stray write of a valid number might:
// each pointer stays inside the page and leads to a whole cell, so no check
// of the page sees anything wrong, but every cell now names the same child
// and the same key. A walk over the table's row ids then reads that child
// once for every cell, and never the other children.
inline bool pointCellsOfInteriorToOne(const QString& path, qint64 page, qint64 pageSize)
{
    constexpr qint64 interiorHeaderBytes = 12;
    QFile file(path);
    if (pageSize <= interiorHeaderBytes || page <= 1 || !file.open(QIODevice::ReadWrite) ||
        !file.seek((page - 1) * pageSize))
        return false;
    QByteArray bytes = file.read(pageSize);
    // A table's interior page says so in its first byte.
    constexpr char tableInterior = 0x05;
    if (bytes.size() != pageSize || bytes.at(0) != tableInterior)
        return false;
    const qint64 cells = headerNumber(bytes, 3, 2);
    if (cells < 3 || interiorHeaderBytes + 2 * cells > pageSize)
        return false;
    const QByteArray middle = bytes.mid(interiorHeaderBytes + 2 * (cells / 2), 2);
    for (qint64 cell = 0; cell < cells; ++cell)
        bytes.replace(interiorHeaderBytes + 2 * cell, 2, middle);
    return file.seek((page - 1) * pageSize) && file.write(bytes) == pageSize;
}

} // namespace datafilepages
