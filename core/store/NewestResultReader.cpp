#include "core/store/NewestResultReader.h"

#include "core/store/EngineKeyParts.h"
#include "core/store/SharedTexts.h"

namespace {

// Answered by the index engines(pro_url, keyword_id, engine_name, language,
// nup_time) with one step, and then one look-up of the row itself.
const char* const kNewestRowProbe =
    "SELECT lup_rank, lup_url, lup_time, nup_rank, nup_url, nup_time, note, compe FROM engines "
    "WHERE pro_url=?1 AND keyword_id=?2 AND engine_name=?3 AND language=?4 ORDER BY nup_time DESC LIMIT 1";

// The keyword's whole history, newest first, with the probe's columns and
// then the key columns the walk matches the keys against.
const char* const kHistoryWalk =
    "SELECT lup_rank, lup_url, lup_time, nup_rank, nup_url, nup_time, note, compe, engine_name, language "
    "FROM engines WHERE pro_url=?1 AND keyword_id=?2 ORDER BY nup_time DESC";

enum ProbeColumn { LupRank, LupUrl, LupTime, NupRank, NupUrl, NupTime, Note, Competitors, EngineName, Language };

// More keys than a file's profiles use: beyond it the converted keys are
// forgotten, so that keys that never repeat cannot make them grow.
constexpr qsizetype kKeysKept = 256;

} // namespace

NewestResultReader::NewestResultReader(sqlite3* connection) : m_connection(connection) {}

bool NewestResultReader::read(const QString& url, const QString& keyword, const QStringList& keys, SharedTexts& texts,
                              NewestResultRows* rows)
{
    rows->clear();
    rows->resize(keys.size());
    if (!m_probe.prepare(m_connection, kNewestRowProbe)) {
        noteFailure(m_probe);
        return false;
    }
    for (qsizetype position = 0; position < keys.size(); ++position) {
        // A key listed twice is read once.
        const qsizetype first = keys.indexOf(keys.at(position));
        if (first < position) {
            (*rows)[position] = rows->at(first);
            continue;
        }
        if (!readRow(url, keyword, keys.at(position), texts, &(*rows)[position])) {
            noteFailure(m_probe);
            return false;
        }
    }
    return true;
}

bool NewestResultReader::readRow(const QString& url, const QString& keyword, const QString& key, SharedTexts& texts,
                                 NewestResultRow* row)
{
    const KeyUtf8& parts = utf8OfKey(key);
    m_probe.bindUtf8(1, m_url.of(url));
    m_probe.bindUtf8(2, m_keyword.of(keyword));
    m_probe.bindUtf8(3, parts.engineName.view());
    m_probe.bindUtf8(4, parts.language.view());
    if (!m_probe.next())
        return m_probe.lastErrorCode() == 0;
    takeValues(m_probe, texts, row);
    m_probe.reset();
    return true;
}

bool NewestResultReader::readByWalkingHistory(const QString& url, const QString& keyword, const QStringList& keys,
                                              SharedTexts& texts, NewestResultRows* rows)
{
    rows->clear();
    rows->resize(keys.size());
    if (!m_history.prepare(m_connection, kHistoryWalk)) {
        noteFailure(m_history);
        return false;
    }
    m_history.bind(1, url);
    m_history.bind(2, keyword);
    qsizetype missing = keys.size();
    bool ended = false;
    while (missing > 0 && !ended) {
        if (!m_history.next()) {
            ended = true;
            break;
        }
        const QString engineName = m_history.text(EngineName);
        const QString language = m_history.text(Language);
        const QString key = EngineKeyParts::keyOf(engineName, language);
        // The newest row of a key comes first; a key listed twice takes it
        // at each of its places.
        for (qsizetype position = keys.indexOf(key); position >= 0; position = keys.indexOf(key, position + 1)) {
            NewestResultRow& row = (*rows)[position];
            if (row.found)
                break;
            takeValues(m_history, texts, &row);
            row.ownKeyColumns = true;
            row.engineName = engineName;
            row.language = language;
            --missing;
        }
    }
    if (ended && m_history.lastErrorCode() != 0) {
        noteFailure(m_history);
        return false;
    }
    // A walk that found every key stops before the end.
    m_history.reset();
    return true;
}

void NewestResultReader::takeValues(const NativeStatement& statement, SharedTexts& texts, NewestResultRow* row)
{
    row->found = true;
    row->lupRank = statement.number(LupRank);
    row->nupRank = statement.number(NupRank);
    row->nupUrl = statement.text(NupUrl);
    // A rank that held kept its page: one text for both.
    const QString lupUrl = statement.text(LupUrl);
    row->lupUrl = (!lupUrl.isEmpty() && lupUrl == row->nupUrl) ? row->nupUrl : lupUrl;
    // A check run stores all its results within a few seconds.
    row->lupTime = texts.shared(statement.text(LupTime));
    row->nupTime = texts.shared(statement.text(NupTime));
    row->note = statement.text(Note);
    row->competitors = statement.text(Competitors).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

NewestResultReader::Utf8Text NewestResultReader::Utf8Text::of(const QString& text)
{
    return {text.isNull(), text.toUtf8()};
}

QByteArrayView NewestResultReader::Utf8Text::view() const
{
    // A view with data, even of no bytes, binds '' rather than NULL.
    return isNull ? QByteArrayView() : QByteArrayView(utf8.constData(), utf8.size());
}

QByteArrayView NewestResultReader::LastUtf8Text::of(const QString& newText)
{
    if (newText.isNull() != text.isNull() || newText != text) {
        text = newText;
        bound = Utf8Text::of(newText);
    }
    return bound.view();
}

const NewestResultReader::KeyUtf8& NewestResultReader::utf8OfKey(const QString& key)
{
    const auto known = m_keys.constFind(key);
    if (known != m_keys.cend())
        return *known;
    if (m_keys.size() >= kKeysKept)
        m_keys.clear();
    const EngineKeyParts parts = EngineKeyParts::of(key);
    return *m_keys.insert(key, {Utf8Text::of(parts.engineName), Utf8Text::of(parts.language)});
}

void NewestResultReader::noteFailure(const NativeStatement& statement)
{
    m_lastError = statement.lastError();
    m_lastErrorCode = statement.lastErrorCode();
}

QString NewestResultReader::lastError() const
{
    return m_lastError;
}

int NewestResultReader::lastErrorCode() const
{
    return m_lastErrorCode;
}

void NewestResultReader::finalize()
{
    m_probe.finalize();
    m_history.finalize();
}

void NewestResultReader::setConnection(sqlite3* connection)
{
    if (connection != m_connection)
        finalize();
    m_connection = connection;
}
