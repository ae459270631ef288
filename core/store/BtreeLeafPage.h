#pragma once

#include <QByteArray>
#include <QList>

// The cells of one leaf page of an SQLite b-tree as its bytes hold them
// (the file format's table and index leaf pages and their records), for
// comparing a page image with what the database answers. Cells whose record
// runs on into overflow pages keep their row id but no values.
class BtreeLeafPage
{
public:
    enum class Kind { Other, Table, Index };

    struct Value
    {
        enum class Type { Null, Integer, Real, Text, Blob };
        Type type = Type::Null;
        qint64 integer = 0;
        double real = 0;
        QByteArray bytes;
    };

    struct Cell
    {
        // Table cells: the row's id. Index cells: the last value.
        qint64 rowid = 0;
        // Table cells: the row's columns; index cells: the indexed columns.
        QList<Value> values;
        // False when the record runs on into overflow pages (no values then).
        bool whole = false;
    };

    // page: the page's bytes; isFirstPage: the file's first page, whose
    // b-tree header follows the file header; usableSize: the page size less
    // the bytes reserved at the end of each page.
    BtreeLeafPage(const QByteArray& page, bool isFirstPage, int usableSize);

    Kind kind() const { return m_kind; }
    // A leaf page whose cells do not read as the format has them.
    bool isMalformed() const { return m_malformed; }
    const QList<Cell>& cells() const { return m_cells; }
    // The first cell with its values; null when there is none.
    const Cell* firstWholeCell() const;

private:
    bool readCell(int offset);
    bool readRecord(int offset, int size, QList<Value>* values) const;
    // A variable-length integer at offset; false when it runs off the page.
    bool readVarint(int* offset, qint64* value) const;

    QByteArray m_page;
    int m_usableSize = 0;
    Kind m_kind = Kind::Other;
    bool m_malformed = false;
    QList<Cell> m_cells;
};
