/*
 * Parses one SQLite b-tree leaf page image into cells. The constructor checks the page type and
 * the cell count, then reads each cell pointer through readCell, which decodes varints with
 * readVarint and local records with readRecord. A non-leaf page leaves the kind Other with no
 * cells. The first cell that fails to read marks the page malformed and ends the walk, keeping the
 * cells already read.
 */
#include "core/store/BtreeLeafPage.h"

#include <QtEndian>

#include <cstring>

namespace {

constexpr quint8 kIndexLeaf = 0x0a;
constexpr quint8 kTableLeaf = 0x0d;
constexpr int kFileHeaderBytes = 100;
constexpr int kLeafHeaderBytes = 8;

} // namespace

BtreeLeafPage::BtreeLeafPage(const QByteArray& page, bool isFirstPage, int usableSize)
    : m_page(page), m_usableSize(usableSize)
{
    // On the first page the b-tree header follows the 100-byte file header, so the type, cell
    // count and pointers all shift by 100.
    const int header = isFirstPage ? kFileHeaderBytes : 0;
    // A page too short, or a usable size beyond the page, leaves the kind Other with no cell read.
    if (m_page.size() < header + kLeafHeaderBytes || usableSize > m_page.size())
        return;
    const quint8 type = quint8(m_page.at(header));
    if (type != kIndexLeaf && type != kTableLeaf)
        return;
    m_kind = type == kTableLeaf ? Kind::Table : Kind::Index;
    // The cell count is the big-endian 16-bit field three bytes into the leaf header. The pointer
    // array follows the 8-byte header, two bytes per cell.
    const int cellCount = qFromBigEndian<quint16>(m_page.constData() + header + 3);
    const int pointers = header + kLeafHeaderBytes;
    // Example: on a non-first page with usableSize 4096, 2045 cells need pointers up to 8 + 4090 =
    // 4098, past the usable area, so the page is malformed.
    if (pointers + 2 * cellCount > m_usableSize) {
        m_malformed = true;
        return;
    }
    for (int i = 0; i < cellCount && !m_malformed; ++i)
        m_malformed = !readCell(qFromBigEndian<quint16>(m_page.constData() + pointers + 2 * i));
}

// The pointer points into m_cells and is good only as long as this page object lives.
const BtreeLeafPage::Cell* BtreeLeafPage::firstWholeCell() const
{
    for (const Cell& cell : m_cells) {
        if (cell.whole)
            return &cell;
    }
    return nullptr;
}

bool BtreeLeafPage::readCell(int offset)
{
    qint64 payload = 0;
    Cell cell;
    if (offset >= m_usableSize || !readVarint(&offset, &payload) || payload < 0)
        return false;
    if (m_kind == Kind::Table && !readVarint(&offset, &cell.rowid))
        return false;
    // The largest payload that stays whole on the page.
    const qint64 largestLocal = m_kind == Kind::Table ? m_usableSize - 35 : (qint64(m_usableSize) - 12) * 64 / 255 - 23;
    if (payload > largestLocal) {
        // Index cells name their row only at the end of the record.
        if (m_kind == Kind::Table)
            m_cells.append(cell);
        return true;
    }
    // The record must end within the usable area before its bytes are decoded.
    if (offset + payload > m_usableSize || !readRecord(offset, int(payload), &cell.values))
        return false;
    if (m_kind == Kind::Index) {
        if (cell.values.isEmpty() || cell.values.last().type != Value::Type::Integer)
            return false;
        // The index record's last column is the row id. It is taken out, so values hold only the
        // indexed columns.
        cell.rowid = cell.values.takeLast().integer;
    }
    cell.whole = true;
    m_cells.append(cell);
    return true;
}

// The record header opens with its own size as a varint, then one serial-type varint per column.
// The body starts headerSize bytes in, and each value consumes its length in order.
bool BtreeLeafPage::readRecord(int offset, int size, QList<Value>* values) const
{
    const int end = offset + size;
    int typeOffset = offset;
    qint64 headerSize = 0;
    if (!readVarint(&typeOffset, &headerSize) || headerSize < 1 || headerSize > size)
        return false;
    int body = offset + int(headerSize);
    while (typeOffset < offset + headerSize) {
        qint64 serialType = 0;
        if (!readVarint(&typeOffset, &serialType))
            return false;
        Value value;
        int length = 0;
        if (serialType >= 1 && serialType <= 6) {
            static const int kIntegerBytes[] = {1, 2, 3, 4, 6, 8};
            length = kIntegerBytes[serialType - 1];
            value.type = Value::Type::Integer;
        } else if (serialType == 7) {
            length = 8;
            value.type = Value::Type::Real;
        } else if (serialType == 8 || serialType == 9) {
            value.type = Value::Type::Integer;
            value.integer = serialType - 8;
        } else if (serialType >= 12) {
            // Types 8 and 9 are the constants 0 and 1 with no body bytes. Types from 12 up carry a
            // length, even for blobs and odd for text: 19 is 3 bytes of text. Types 10 and 11 are
            // refused.
            length = int((serialType - 12) / 2);
            value.type = serialType % 2 == 0 ? Value::Type::Blob : Value::Type::Text;
        } else if (serialType != 0) {
            return false;
        }
        if (body + length > end)
            return false;
        const char* bytes = m_page.constData() + body;
        if (value.type == Value::Type::Integer && length > 0) {
            // Big-endian two's complement of 1 to 8 bytes.
            qint64 number = qint8(bytes[0]);
            for (int i = 1; i < length; ++i)
                number = (number << 8) | quint8(bytes[i]);
            value.integer = number;
        } else if (value.type == Value::Type::Real) {
            const quint64 bits = qFromBigEndian<quint64>(bytes);
            std::memcpy(&value.real, &bits, sizeof value.real);
        } else if (value.type == Value::Type::Text || value.type == Value::Type::Blob) {
            value.bytes = QByteArray(bytes, length);
        }
        body += length;
        values->append(value);
    }
    // A serial type that runs past the declared header size leaves typeOffset beyond it, and the
    // record is refused.
    return typeOffset == offset + headerSize;
}

// Up to eight bytes give seven bits each while their top bit is set, and a ninth byte gives all
// eight bits. Example: 0x81 0x00 reads as (1 << 7) | 0 = 128.
bool BtreeLeafPage::readVarint(int* offset, qint64* value) const
{
    quint64 number = 0;
    for (int i = 0; i < 9; ++i) {
        if (*offset >= m_usableSize)
            return false;
        const quint8 byte = quint8(m_page.at((*offset)++));
        if (i == 8) {
            number = (number << 8) | byte;
            break;
        }
        number = (number << 7) | (byte & 0x7f);
        if ((byte & 0x80) == 0)
            break;
    }
    *value = qint64(number);
    return true;
}
