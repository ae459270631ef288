/*
 * Parses the export's script a piece at a time. read() passes each piece to readPiece(), which
 * cuts it at every ";" outside quotes and keeps a cut-off tail across pieces. readStatement() then
 * checks the BEGIN, rows, COMMIT order, and readRow() parses each INSERT into the batch's shared
 * buffer. An error anywhere in the parse is thrown as a ReadError and caught once in read() or
 * finish(); it becomes "line N: reason" and makes every later call return false. finish() must
 * follow the last piece, or a cut-off file goes unnoticed.
 */
#include "core/store/ProfileDataReader.h"

#include "core/store/ProfileDataColumns.h"

#include <QList>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

const QByteArrayView kByteOrderMark("\xEF\xBB\xBF");
// Statement starts remembered: a file of the export has one per table.
constexpr std::size_t kKnownStartsKept = 8;

// Carries an error from any depth of the parse to the catch in read() or finish(); line counts
// from 1 like m_line.
struct ReadError
{
    qint64 line;
    QString reason;
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isWordStart(char c)
{
    return isAsciiLetter(c) || c == '_';
}

bool isWordPart(char c)
{
    return isWordStart(c) || isAsciiDigit(c);
}

bool isHexDigit(char c)
{
    return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Counts only "\n", so a "\r\n" line end counts once and a lone "\r" not at all.
qint64 lineBreaksIn(QByteArrayView text)
{
    return std::count(text.begin(), text.end(), '\n');
}

// The position of the first ";" outside quotes from "from" on, or -1. quote
// is the quote open at "from" and, when no ";" is found, the one left open at
// the end. A doubled quote inside a quoted text closes and opens it again,
// which keeps the scan right without treating it apart.
qsizetype statementEnd(QByteArrayView text, qsizetype from, char& quote)
{
    const char* const data = text.data();
    const qsizetype size = text.size();
    qsizetype at = from;
    while (at < size) {
        if (quote) {
            // Inside quotes only the matching quote matters. For 'a;''b' the scan jumps from quote
            // to quote, so neither the ";" nor the doubled quote ends the statement.
            const void* close = std::memchr(data + at, quote, std::size_t(size - at));
            if (!close)
                return -1;
            at = static_cast<const char*>(close) - data + 1;
            quote = 0;
            continue;
        }
        const char c = data[at];
        if (c == ';')
            return at;
        // The quote opened here is handed back when the piece ends inside it, so the caller can
        // carry it into the next piece.
        if (c == '\'' || c == '"')
            quote = c;
        ++at;
    }
    return -1;
}

// Case-insensitive, and the lengths must match: "INTO" matches "into", but "intox" and an empty
// word match nothing.
bool sameWord(QByteArrayView word, const char* expected)
{
    return qstrnicmp(word.data(), word.size(), expected, qsizetype(std::strlen(expected))) == 0;
}

} // namespace

// One statement's text (without its ";") and the reading position in it.
class ProfileDataReader::Statement
{
public:
    // firstLine is the line of the text's first byte, before any leading blanks, so fail() counts
    // line breaks from the text's start.
    Statement(QByteArrayView text, qint64 firstLine) : m_text(text), m_firstLine(firstLine) {}

    QByteArrayView text() const { return m_text; }
    qsizetype position() const { return m_at; }
    void moveTo(qsizetype position) { m_at = position; }

    void skipBlanks()
    {
        while (m_at < m_text.size() && isBlank(m_text[m_at]))
            ++m_at;
    }
    bool atEnd() const { return m_at >= m_text.size(); }
    // Past the end this gives '\0', so a test against any printable character fails there without
    // a separate end check.
    char peek(qsizetype ahead = 0) const
    {
        const qsizetype at = m_at + ahead;
        return at < m_text.size() ? m_text[at] : '\0';
    }

    bool accept(char c)
    {
        skipBlanks();
        if (peek() != c)
            return false;
        ++m_at;
        return true;
    }
    void expect(char c)
    {
        if (!accept(c))
            fail(QStringLiteral("\"%1\" expected").arg(QLatin1Char(c)));
    }

    // The word at the position (after blanks), empty when none starts there.
    QByteArrayView word()
    {
        skipBlanks();
        const qsizetype start = m_at;
        // No word leaves the position after the blanks and returns an empty view, which sameWord
        // never matches.
        if (!isWordStart(peek()))
            return {};
        while (isWordPart(peek()))
            ++m_at;
        return m_text.sliced(start, m_at - start);
    }
    void expectWord(const char* expected)
    {
        const qsizetype start = m_at;
        if (!sameWord(word(), expected)) {
            // The error position is moved to the first byte of the unexpected text, so the message
            // names the line it is on.
            m_at = start;
            skipBlanks();
            fail(QStringLiteral("\"%1\" expected").arg(QLatin1String(expected)));
        }
    }
    // True when the statement is these words and nothing else.
    bool isWords(std::initializer_list<const char*> words)
    {
        // Only a test: the position is restored whatever the result, so a statement that is not
        // these words can still be read as a row.
        const qsizetype start = m_at;
        bool matches = true;
        for (const char* expected : words)
            matches = matches && sameWord(word(), expected);
        skipBlanks();
        matches = matches && atEnd();
        m_at = start;
        return matches;
    }

    // A quoted text or name from the opening quote at the position; the
    // quote doubled stands for itself. Appended to out.
    void readQuoted(QByteArray& out)
    {
        // The quote character is whichever one is at the position, so the same code reads 'text'
        // values and "name" identifiers. For example, 'it''s' appends it's and leaves the position
        // after the last quote.
        const char quote = m_text[m_at];
        const qsizetype opening = m_at++;
        while (true) {
            const void* found = std::memchr(m_text.data() + m_at, quote, std::size_t(m_text.size() - m_at));
            if (!found) {
                // The error is placed at the opening quote, so the message names the line the
                // quoted value starts on.
                m_at = opening;
                fail(QStringLiteral("a quoted value is not closed"));
            }
            const qsizetype close = static_cast<const char*>(found) - m_text.data();
            out.append(m_text.data() + m_at, close - m_at);
            m_at = close + 1;
            if (peek() != quote)
                return;
            out.append(quote);
            ++m_at;
        }
    }

    // A plain number: sign, digits, decimals, exponent.
    QByteArrayView number()
    {
        const qsizetype start = m_at;
        // The caller has already checked that a sign is followed by a digit, so a first non-digit
        // here is the sign and is taken. For example, -3.5e+2 is taken whole.
        if (!isAsciiDigit(peek()))
            ++m_at;
        skipDigits();
        if (peek() == '.' && isAsciiDigit(peek(1))) {
            ++m_at;
            skipDigits();
        }
        if (peek() == 'e' || peek() == 'E') {
            const int signWidth = (peek(1) == '-' || peek(1) == '+') ? 1 : 0;
            if (isAsciiDigit(peek(1 + signWidth))) {
                m_at += 1 + signWidth;
                skipDigits();
            }
        }
        // A letter, digit or "_" right after the number is refused rather than read as a second
        // token. For example, in 12abc the letters follow the digits, and in 1e the "e" has no
        // digit after it, so it stays unread and is caught here.
        if (isWordPart(peek()))
            fail(QStringLiteral("malformed number"));
        return m_text.sliced(start, m_at - start);
    }

    // X'hex' from the X at the position.
    QByteArray bytes()
    {
        // Skips the X and the opening quote. X'' gives empty bytes, while an odd digit count such
        // as X'abc', or a non-hex digit as in X'zz', is refused.
        m_at += 2;
        const void* found = std::memchr(m_text.data() + m_at, '\'', std::size_t(m_text.size() - m_at));
        const qsizetype close = found ? static_cast<const char*>(found) - m_text.data() : -1;
        const QByteArrayView hex = close < 0 ? QByteArrayView() : m_text.sliced(m_at, close - m_at);
        if (close < 0 || hex.size() % 2 != 0 || !std::all_of(hex.begin(), hex.end(), isHexDigit))
            fail(QStringLiteral("malformed byte value"));
        m_at = close + 1;
        return QByteArray::fromHex(hex.toByteArray());
    }

    [[noreturn]] void fail(const QString& reason) const
    {
        throw ReadError{m_firstLine + lineBreaksIn(m_text.first(std::min(m_at, m_text.size()))), reason};
    }

    // The character at the position, for a message.
    QString characterName() const
    {
        // Up to four bytes, the longest UTF-8 sequence, are decoded and only the first character
        // is kept. For example, é is shown as U+00e9.
        const QString character = QString::fromUtf8(m_text.sliced(m_at, std::min<qsizetype>(4, m_text.size() - m_at)));
        const char32_t code = character.isEmpty() ? 0 : character.toUcs4().value(0);
        return QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0'));
    }

private:
    void skipDigits()
    {
        while (isAsciiDigit(peek()))
            ++m_at;
    }

    QByteArrayView m_text;
    qint64 m_firstLine;
    qsizetype m_at = 0;
};

void ProfileDataReader::Batch::clear()
{
    // Clearing columnLists too means the next shareColumnLists() copies the reader's lists in
    // again, whenever it holds any.
    bytes.resize(0);
    values.clear();
    rows.clear();
    columnLists.clear();
}

bool ProfileDataReader::read(QByteArrayView piece, Batch& batch)
{
    if (m_failed)
        return false;
    try {
        // While at the start, m_unfinished only gathers the first bytes to test for the mark. It
        // is emptied before readPiece() uses it as a statement tail.
        if (m_atStart) {
            // The byte-order mark must be seen whole before anything is read.
            m_unfinished.append(piece);
            // Tiny pieces, down to one byte each, are held until the buffer is as long as the
            // mark.
            if (m_unfinished.size() < kByteOrderMark.size())
                return true;
            m_atStart = false;
            QByteArray start = std::exchange(m_unfinished, QByteArray());
            if (start.startsWith(kByteOrderMark))
                start.remove(0, kByteOrderMark.size());
            readPiece(start, batch);
        } else {
            readPiece(piece, batch);
        }
    } catch (const ReadError& error) {
        m_failed = true;
        m_error = QStringLiteral("line %1: %2").arg(error.line).arg(error.reason);
    }
    // Done even after a failure, so the batch always carries every column list its rows refer to.
    shareColumnLists(batch);
    return !m_failed;
}

bool ProfileDataReader::finish(Batch& batch)
{
    if (m_failed)
        return false;
    // Reached only when the whole file was shorter than the mark, so start holds all of it.
    if (m_atStart) {
        // A file shorter than a byte-order mark.
        m_atStart = false;
        QByteArray start = std::exchange(m_unfinished, QByteArray());
        if (start.startsWith(kByteOrderMark))
            start.remove(0, kByteOrderMark.size());
        // m_atStart is already false, so read() hands the bytes straight to readPiece().
        if (!read(start, batch))
            return false;
    }
    try {
        // keepUnfinished() drops leading blanks before it keeps anything, so any byte held here
        // belongs to a statement that never got its ";".
        if (!m_unfinished.isEmpty()) {
            // What follows the last ";" must be blank: anything else is a
            // statement cut off, as in a truncated file.
            fail(m_line, m_openQuote ? QStringLiteral("a quoted value is not closed")
                                     : QStringLiteral("the last statement has no \";\""));
        }
        if (m_statements == 0)
            fail(1, QStringLiteral("the file holds no statement"));
        if (!m_isCommitted)
            fail(m_lastStatementLine, QStringLiteral("\"COMMIT;\" expected last"));
    } catch (const ReadError& error) {
        m_failed = true;
        m_error = QStringLiteral("line %1: %2").arg(error.line).arg(error.reason);
    }
    return !m_failed;
}

void ProfileDataReader::fail(qint64 line, const QString& reason)
{
    throw ReadError{line, reason};
}

void ProfileDataReader::readPiece(QByteArrayView piece, Batch& batch)
{
    qsizetype at = 0;
    // A tail kept from earlier pieces is completed first, with its open quote carried into the
    // scan of this piece.
    if (!m_unfinished.isEmpty()) {
        const qsizetype end = statementEnd(piece, 0, m_openQuote);
        if (end < 0) {
            keepUnfinished(piece);
            return;
        }
        m_unfinished.append(piece.first(end));
        const QByteArray text = std::exchange(m_unfinished, QByteArray());
        // The completed statement closed every quote it opened, so the next scan starts outside
        // quotes.
        m_openQuote = 0;
        readStatement(text, batch);
        at = end + 1;
    }
    while (at < piece.size()) {
        // Each new statement starts outside quotes.
        char quote = 0;
        const qsizetype end = statementEnd(piece, at, quote);
        if (end < 0) {
            m_openQuote = quote;
            keepUnfinished(piece.sliced(at));
            return;
        }
        readStatement(piece.sliced(at, end - at), batch);
        at = end + 1;
    }
}

void ProfileDataReader::keepUnfinished(QByteArrayView tail)
{
    if (m_unfinished.isEmpty()) {
        // Blanks before a statement are counted, not kept.
        qsizetype start = 0;
        while (start < tail.size() && isBlank(tail[start]))
            ++start;
        m_line += lineBreaksIn(tail.first(start));
        tail = tail.sliced(start);
    }
    // The limit counts the tail already held plus the new part, so it holds across any number of
    // pieces.
    if (m_unfinished.size() + tail.size() > maxStatementBytes)
        fail(m_line, QStringLiteral("a statement longer than %1 bytes").arg(maxStatementBytes));
    m_unfinished.append(tail);
}

void ProfileDataReader::readStatement(QByteArrayView text, Batch& batch)
{
    Statement statement(text, m_line);
    statement.skipBlanks();
    // firstLine skips the leading blanks, so BEGIN and COMMIT errors name the line of the
    // statement's first word.
    const qint64 firstLine = m_line + lineBreaksIn(text.first(statement.position()));
    // An empty statement, as between ";;", is passed over; only its line breaks are counted.
    if (!statement.atEnd()) {
        m_lastStatementLine = firstLine;
        if (!text.isValidUtf8())
            fail(firstLine, QStringLiteral("the text is not UTF-8"));
        // Only non-empty statements are counted, so the first real one must be BEGIN TRANSACTION.
        // A later BEGIN goes to readRow() and is refused there, since it is not "insert".
        if (m_statements++ == 0) {
            if (!statement.isWords({"begin", "transaction"}))
                fail(firstLine, QStringLiteral("\"BEGIN TRANSACTION;\" expected first"));
        } else if (m_isCommitted) {
            fail(firstLine, QStringLiteral("a statement after \"COMMIT;\""));
        } else if (statement.isWords({"commit"})) {
            m_isCommitted = true;
        } else {
            readRow(statement, batch);
        }
    }
    // Added after the statement so the next one starts on the right line; the ";" holds no line
    // break.
    m_line += lineBreaksIn(text);
}

void ProfileDataReader::readRow(Statement& statement, Batch& batch)
{
    const QByteArrayView text = statement.text();
    const qsizetype start = statement.position();
    const KnownStart* known = nullptr;
    // A cached start matches only byte for byte, letter case and blanks included. A match moves
    // the position to just after the "(" that opens the values.
    for (const KnownStart& candidate : m_knownStarts) {
        if (text.sliced(start).startsWith(candidate.text)) {
            known = &candidate;
            break;
        }
    }

    int table = 0;
    int columnList = 0;
    if (known) {
        table = known->table;
        columnList = known->columnList;
        statement.moveTo(start + known->text.size());
    } else {
        // A start not cached is parsed word by word, in any letter case.
        for (const char* word : {"insert", "or", "ignore", "into"})
            statement.expectWord(word);
        QByteArray name;
        // A name is either a double-quoted identifier, with a doubled quote standing for one, or a
        // bare word. An empty result is refused either way.
        const auto nameAt = [&statement, &name](const char* what) {
            name.clear();
            statement.skipBlanks();
            if (statement.peek() == '"')
                statement.readQuoted(name);
            else
                name = statement.word().toByteArray();
            if (name.isEmpty())
                statement.fail(QStringLiteral("%1 name expected").arg(QLatin1String(what)));
        };
        nameAt("table");
        table = -1;
        // Only the index into the fixed table list is kept, never the name read from the file.
        for (int candidate = 0; candidate < ProfileDataColumns::tableCount; ++candidate) {
            if (sameWord(name, ProfileDataColumns::tables[candidate].name))
                table = candidate;
        }
        if (table < 0)
            statement.fail(QStringLiteral("unknown table \"%1\"").arg(QString::fromUtf8(name.left(40))));
        const ProfileDataColumns::Table& columnsOfTable = ProfileDataColumns::tables[table];

        statement.expect('(');
        std::vector<int> columns;
        do {
            nameAt("column");
            int column = -1;
            for (int candidate = 0; candidate < columnsOfTable.columnCount; ++candidate) {
                if (sameWord(name, columnsOfTable.columns[candidate]))
                    column = candidate;
            }
            if (column < 0)
                statement.fail(QStringLiteral("unknown column \"%1\"").arg(QString::fromUtf8(name.left(40))));
            // A repeated column is refused even when it differs only in letter case or quoting,
            // since both resolve to the same index.
            if (std::find(columns.begin(), columns.end(), column) != columns.end())
                statement.fail(
                    QStringLiteral("column %1 named twice").arg(QLatin1String(columnsOfTable.columns[column])));
            columns.push_back(column);
        } while (statement.accept(','));
        statement.expect(')');
        statement.expectWord("values");
        statement.expect('(');
        // Lists with the same table and column order share one id.
        columnList = columnListOf(table, columns);
        // At most kKnownStartsKept starts are held, and the oldest is dropped first. The kept text
        // runs from the first word to just after the values' "(", in the file's own spelling.
        if (m_knownStarts.size() == kKnownStartsKept)
            m_knownStarts.erase(m_knownStarts.begin());
        m_knownStarts.push_back({text.sliced(start, statement.position() - start).toByteArray(), table, columnList});
    }

    // Values are appended to the batch directly, so the row needs only the index of its first
    // value.
    const qsizetype firstValue = qsizetype(batch.values.size());
    do {
        statement.skipBlanks();
        Value value;
        // A NULL appends no bytes, so its size comes out 0 and its kind stays Null.
        value.offset = batch.bytes.size();
        const char c = statement.peek();
        if (statement.atEnd())
            statement.fail(QStringLiteral("value expected"));
        if (c == '\'') {
            value.kind = ValueKind::Text;
            statement.readQuoted(batch.bytes);
        } else if ((c == 'x' || c == 'X') && statement.peek(1) == '\'') {
            value.kind = ValueKind::Bytes;
            batch.bytes.append(statement.bytes());
        } else if (isAsciiDigit(c) || ((c == '-' || c == '+') && isAsciiDigit(statement.peek(1)))) {
            value.kind = ValueKind::Text;
            batch.bytes.append(statement.number());
        } else if (isWordStart(c)) {
            const qsizetype wordStart = statement.position();
            // NULL is the only word allowed as a value. Any other word, such as true, is refused
            // at its start.
            if (!sameWord(statement.word(), "null")) {
                statement.moveTo(wordStart);
                statement.fail(QStringLiteral("only literal values are allowed"));
            }
        } else if (c == '(' || c == ')' || c == ',' || c == '"' || c == '-' || c == '+') {
            statement.fail(QStringLiteral("only literal values are allowed"));
        } else {
            statement.fail(QStringLiteral("unexpected character %1").arg(statement.characterName()));
        }
        value.size = batch.bytes.size() - value.offset;
        batch.values.push_back(value);
    } while (statement.accept(','));
    statement.expect(')');
    statement.skipBlanks();
    if (!statement.atEnd())
        statement.fail(QStringLiteral("unexpected text after the values"));

    // Checked only after all values are read. For example, three columns with two values report "3
    // columns but 2 values".
    const qsizetype valueCount = qsizetype(batch.values.size()) - firstValue;
    const qsizetype columnCount = qsizetype(columns(columnList).size());
    if (valueCount != columnCount)
        statement.fail(QStringLiteral("%1 columns but %2 values").arg(columnCount).arg(valueCount));
    batch.rows.push_back(Row{table, columnList, firstValue});
}

void ProfileDataReader::shareColumnLists(Batch& batch) const
{
    // Lists are only ever added, so a batch holding as many holds the same.
    if (batch.columnLists.size() != m_columnLists.size())
        batch.columnLists = m_columnLists;
}

int ProfileDataReader::columnListOf(int table, const std::vector<int>& columns)
{
    // An id is a position in m_columnLists and never changes, since lists are only ever appended.
    for (std::size_t id = 0; id < m_columnLists.size(); ++id) {
        if (m_columnLists[id].table == table && m_columnLists[id].columns == columns)
            return int(id);
    }
    m_columnLists.push_back({table, columns});
    return int(m_columnLists.size()) - 1;
}
