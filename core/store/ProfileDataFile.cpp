#include "core/store/ProfileDataFile.h"

#include <QStringDecoder>

#include <iterator>

namespace {

// The columns a profile data file may fill: every column of the three
// tables but the row number id, which the importing store assigns itself.
const char* const kProjectColumns[] = {"pro_url", "create_time", "keyword_count", "groupname", "color",
                                       "engines", "category",    "extra",         "sort_id",   "compe"};
const char* const kKeywordColumns[] = {"pro_id", "create_time", "keyword_name", "groupname", "extra", "sort_id"};
const char* const kEngineColumns[] = {"keyword_id", "engine_name", "language", "lup_rank", "lup_url", "lup_time",
                                      "nup_rank",   "nup_url",     "nup_time", "pro_url",  "note",    "compe"};

struct TableColumns
{
    const char* table;
    const char* const* columns;
    int columnCount;
};

const TableColumns kImportableTables[] = {
    {"projects", kProjectColumns, int(std::size(kProjectColumns))},
    {"keywords", kKeywordColumns, int(std::size(kKeywordColumns))},
    {"engines", kEngineColumns, int(std::size(kEngineColumns))},
};

struct Token
{
    enum Kind { Word, QuotedName, Text, Blob, Number, Open, Close, Comma, StatementEnd };
    Kind kind;
    QString text;
    QByteArray bytes;
    int line;
};

struct Statement
{
    QList<Token> tokens;
    int line = 1;
};

class ParseError
{
public:
    ParseError(int line, QString reason) : message(QStringLiteral("line %1: %2").arg(line).arg(reason)) {}
    QString message;
};

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\f') || c == QLatin1Char('\v');
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isWordStart(QChar c)
{
    return isAsciiLetter(c) || c == QLatin1Char('_');
}

bool isWordPart(QChar c)
{
    return isWordStart(c) || isAsciiDigit(c);
}

// Splits the text into tokens; quotes are read whole, so ";" inside a value
// does not end a statement.
class Lexer
{
public:
    explicit Lexer(const QString& text) : m_text(text) {}

    // The tokens of the next statement that is not blank, without its ";".
    // False at the end of the text.
    bool nextStatement(Statement& statement)
    {
        statement = Statement();
        while (skipBlanks()) {
            Token token = next();
            if (token.kind == Token::StatementEnd) {
                if (!statement.tokens.isEmpty())
                    return true;
                continue;
            }
            if (statement.tokens.isEmpty())
                statement.line = token.line;
            statement.tokens.append(std::move(token));
        }
        // What follows the last ";" must be blank: anything else is a
        // statement cut off, as in a truncated file.
        if (!statement.tokens.isEmpty())
            throw ParseError(statement.line, QStringLiteral("the last statement has no \";\""));
        return false;
    }

private:
    bool skipBlanks()
    {
        while (m_pos < m_text.size() && isBlank(m_text.at(m_pos))) {
            if (m_text.at(m_pos) == QLatin1Char('\n'))
                ++m_line;
            ++m_pos;
        }
        return m_pos < m_text.size();
    }

    Token next()
    {
        const QChar c = m_text.at(m_pos);
        if ((c == QLatin1Char('x') || c == QLatin1Char('X')) && peek(1) == QLatin1Char('\''))
            return blob();
        if (isWordStart(c))
            return word();
        if (isAsciiDigit(c) || ((c == QLatin1Char('-') || c == QLatin1Char('+')) && isAsciiDigit(peek(1))))
            return number();
        switch (c.unicode()) {
        case '\'':
            return quoted(QLatin1Char('\''), Token::Text);
        case '"':
            return quoted(QLatin1Char('"'), Token::QuotedName);
        case '(':
            return single(Token::Open);
        case ')':
            return single(Token::Close);
        case ',':
            return single(Token::Comma);
        case ';':
            return single(Token::StatementEnd);
        default:
            throw ParseError(m_line,
                             QStringLiteral("unexpected character U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')));
        }
    }

    QChar peek(int ahead) const
    {
        const qsizetype at = m_pos + ahead;
        return at < m_text.size() ? m_text.at(at) : QChar();
    }

    Token single(Token::Kind kind)
    {
        ++m_pos;
        return Token{kind, QString(), QByteArray(), m_line};
    }

    Token word()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && isWordPart(m_text.at(m_pos)))
            ++m_pos;
        return Token{Token::Word, m_text.mid(start, m_pos - start), QByteArray(), m_line};
    }

    Token number()
    {
        const qsizetype start = m_pos;
        if (!isAsciiDigit(m_text.at(m_pos)))
            ++m_pos;
        skipDigits();
        if (peek(0) == QLatin1Char('.') && isAsciiDigit(peek(1))) {
            ++m_pos;
            skipDigits();
        }
        if ((peek(0) == QLatin1Char('e') || peek(0) == QLatin1Char('E'))) {
            const int signWidth = (peek(1) == QLatin1Char('-') || peek(1) == QLatin1Char('+')) ? 1 : 0;
            if (isAsciiDigit(peek(1 + signWidth))) {
                m_pos += 1 + signWidth;
                skipDigits();
            }
        }
        if (m_pos < m_text.size() && isWordPart(m_text.at(m_pos)))
            throw ParseError(m_line, QStringLiteral("malformed number"));
        return Token{Token::Number, m_text.mid(start, m_pos - start), QByteArray(), m_line};
    }

    void skipDigits()
    {
        while (m_pos < m_text.size() && isAsciiDigit(m_text.at(m_pos)))
            ++m_pos;
    }

    // A quoted text or name; the quote character doubled stands for itself.
    Token quoted(QChar quote, Token::Kind kind)
    {
        const int startLine = m_line;
        ++m_pos;
        QString value = QStringLiteral("");
        while (true) {
            const qsizetype end = m_text.indexOf(quote, m_pos);
            if (end < 0)
                throw ParseError(startLine, QStringLiteral("a quoted value is not closed"));
            const QStringView part = QStringView(m_text).mid(m_pos, end - m_pos);
            value.append(part);
            m_line += int(part.count(QLatin1Char('\n')));
            m_pos = end + 1;
            if (peek(0) != quote)
                break;
            value.append(quote);
            ++m_pos;
        }
        return Token{kind, value, QByteArray(), startLine};
    }

    Token blob()
    {
        m_pos += 2;
        const qsizetype end = m_text.indexOf(QLatin1Char('\''), m_pos);
        if (end < 0)
            throw ParseError(m_line, QStringLiteral("a byte value is not closed"));
        const QString hex = m_text.mid(m_pos, end - m_pos);
        if (hex.size() % 2 != 0)
            throw ParseError(m_line, QStringLiteral("malformed byte value"));
        for (QChar c : hex) {
            const bool isHex = isAsciiDigit(c) || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
            if (!isHex)
                throw ParseError(m_line, QStringLiteral("malformed byte value"));
        }
        m_pos = end + 1;
        return Token{Token::Blob, QString(), QByteArray::fromHex(hex.toLatin1()), m_line};
    }

    const QString& m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
};

// Reads the statements one token at a time.
class StatementParser
{
public:
    explicit StatementParser(const Statement& statement) : m_tokens(statement.tokens), m_line(statement.line) {}

    bool isWords(std::initializer_list<const char*> words) const
    {
        if (m_tokens.size() != qsizetype(words.size()))
            return false;
        qsizetype at = 0;
        for (const char* word : words) {
            if (!isWordAt(at++, word))
                return false;
        }
        return true;
    }

    ProfileDataFile::Row insertRow()
    {
        for (const char* word : {"insert", "or", "ignore", "into"})
            expectWord(word);
        ProfileDataFile::Row row;
        row.table = knownName(ProfileDataFile::tables(), "table");
        const QStringList allowed = ProfileDataFile::columnsOf(row.table);

        expect(Token::Open, "\"(\"");
        do {
            const QString column = knownName(allowed, "column");
            if (row.columns.contains(column))
                fail(QStringLiteral("column %1 named twice").arg(column));
            row.columns.append(column);
        } while (accept(Token::Comma));
        expect(Token::Close, "\")\"");

        expectWord("values");
        expect(Token::Open, "\"(\"");
        do
            row.values.append(literal());
        while (accept(Token::Comma));
        expect(Token::Close, "\")\"");

        if (m_at != m_tokens.size())
            fail(QStringLiteral("unexpected text after the values"));
        if (row.values.size() != row.columns.size())
            fail(QStringLiteral("%1 columns but %2 values").arg(row.columns.size()).arg(row.values.size()));
        return row;
    }

private:
    [[noreturn]] void fail(const QString& reason) const
    {
        const int line = m_at < m_tokens.size() ? m_tokens.at(m_at).line : m_line;
        throw ParseError(line, reason);
    }

    bool isWordAt(qsizetype at, const char* word) const
    {
        return at < m_tokens.size() && m_tokens.at(at).kind == Token::Word &&
               m_tokens.at(at).text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    void expectWord(const char* word)
    {
        if (!isWordAt(m_at, word))
            fail(QStringLiteral("\"%1\" expected").arg(QLatin1String(word)));
        ++m_at;
    }

    void expect(Token::Kind kind, const char* what)
    {
        if (!accept(kind))
            fail(QStringLiteral("%1 expected").arg(QLatin1String(what)));
    }

    bool accept(Token::Kind kind)
    {
        if (m_at < m_tokens.size() && m_tokens.at(m_at).kind == kind) {
            ++m_at;
            return true;
        }
        return false;
    }

    // A table or column name, plain or in double quotes, matched in any
    // letter case and returned in the program's own spelling.
    QString knownName(const QStringList& allowed, const char* what)
    {
        if (m_at >= m_tokens.size() ||
            (m_tokens.at(m_at).kind != Token::Word && m_tokens.at(m_at).kind != Token::QuotedName))
            fail(QStringLiteral("%1 name expected").arg(QLatin1String(what)));
        const QString name = m_tokens.at(m_at).text;
        for (const QString& known : allowed) {
            if (known.compare(name, Qt::CaseInsensitive) == 0) {
                ++m_at;
                return known;
            }
        }
        fail(QStringLiteral("unknown %1 \"%2\"").arg(QLatin1String(what), name.left(40)));
    }

    QVariant literal()
    {
        if (m_at >= m_tokens.size())
            fail(QStringLiteral("value expected"));
        const Token& token = m_tokens.at(m_at);
        switch (token.kind) {
        case Token::Text:
        case Token::Number:
            ++m_at;
            return token.text;
        case Token::Blob:
            ++m_at;
            return token.bytes;
        case Token::Word:
            if (token.text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) {
                ++m_at;
                return QVariant(QMetaType::fromType<QString>());
            }
            break;
        default:
            break;
        }
        fail(QStringLiteral("only literal values are allowed"));
    }

    const QList<Token>& m_tokens;
    int m_line;
    qsizetype m_at = 0;
};

} // namespace

ProfileDataFile::Result ProfileDataFile::parse(const QString& text)
{
    // Statement by statement, so that a large file is never held as tokens.
    Result result;
    try {
        Lexer lexer(text);
        Statement statement;
        int statementCount = 0;
        bool isCommitted = false;
        int lastLine = 1;
        while (lexer.nextStatement(statement)) {
            lastLine = statement.line;
            StatementParser parser(statement);
            if (statementCount++ == 0) {
                if (!parser.isWords({"begin", "transaction"}))
                    throw ParseError(statement.line, QStringLiteral("\"BEGIN TRANSACTION;\" expected first"));
                continue;
            }
            if (isCommitted)
                throw ParseError(statement.line, QStringLiteral("a statement after \"COMMIT;\""));
            if (parser.isWords({"commit"})) {
                isCommitted = true;
                continue;
            }
            Row row = parser.insertRow();
            // Rows of one table name the same columns: share one list.
            if (!result.rows.isEmpty() && result.rows.constLast().columns == row.columns)
                row.columns = result.rows.constLast().columns;
            result.rows.append(std::move(row));
        }
        if (statementCount == 0)
            throw ParseError(1, QStringLiteral("the file holds no statement"));
        if (!isCommitted)
            throw ParseError(lastLine, QStringLiteral("\"COMMIT;\" expected last"));
        result.ok = true;
    } catch (const ParseError& error) {
        result.rows.clear();
        result.error = error.message;
    }
    return result;
}

QString ProfileDataFile::decode(const QByteArray& bytes)
{
    // Stateless, so that a cut-off sequence at the end counts as an error.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

QStringList ProfileDataFile::tables()
{
    QStringList names;
    for (const TableColumns& table : kImportableTables)
        names.append(QLatin1String(table.table));
    return names;
}

QStringList ProfileDataFile::columnsOf(const QString& table)
{
    QStringList names;
    for (const TableColumns& entry : kImportableTables) {
        if (table == QLatin1String(entry.table)) {
            for (int i = 0; i < entry.columnCount; ++i)
                names.append(QLatin1String(entry.columns[i]));
        }
    }
    return names;
}
