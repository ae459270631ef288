#include "core/store/NewestResultReader.h"

#include "core/store/EngineKeyParts.h"
#include "core/store/SharedTexts.h"

namespace {

// Answered by the index engines(pro_url, keyword_id, engine_name, language,
// nup_time) with one step, and then one look-up of the row itself.
const char* const kNewestRowProbe =
    "SELECT lup_rank, lup_url, lup_time, nup_rank, nup_url, nup_time, note, compe FROM engines "
    "WHERE pro_url=?1 AND keyword_id=?2 AND engine_name=?3 AND language=?4 ORDER BY nup_time DESC LIMIT 1";

enum ProbeColumn { LupRank, LupUrl, LupTime, NupRank, NupUrl, NupTime, Note, Competitors };

} // namespace

NewestResultReader::NewestResultReader(sqlite3* connection) : m_connection(connection) {}

bool NewestResultReader::read(const QString& url, const QString& keyword, const QStringList& keys,
                              SharedTexts& texts, NewestResultRows* rows)
{
    rows->clear();
    rows->resize(keys.size());
    if (!m_probe.prepare(m_connection, kNewestRowProbe))
        return false;
    for (qsizetype position = 0; position < keys.size(); ++position) {
        // A key listed twice is read once.
        const qsizetype first = keys.indexOf(keys.at(position));
        if (first < position) {
            (*rows)[position] = rows->at(first);
            continue;
        }
        if (!readRow(url, keyword, keys.at(position), texts, &(*rows)[position]))
            return false;
    }
    return true;
}

bool NewestResultReader::readRow(const QString& url, const QString& keyword, const QString& key,
                                 SharedTexts& texts, NewestResultRow* row)
{
    const EngineKeyParts parts = EngineKeyParts::of(key);
    m_probe.bind(1, url);
    m_probe.bind(2, keyword);
    m_probe.bind(3, parts.engineName);
    m_probe.bind(4, parts.language);
    if (!m_probe.next())
        return m_probe.lastErrorCode() == 0;
    row->found = true;
    row->lupRank = m_probe.number(LupRank);
    row->nupRank = m_probe.number(NupRank);
    row->nupUrl = m_probe.text(NupUrl);
    // A rank that held kept its page: one text for both.
    const QString lupUrl = m_probe.text(LupUrl);
    row->lupUrl = (!lupUrl.isEmpty() && lupUrl == row->nupUrl) ? row->nupUrl : lupUrl;
    // A check run stores all its results within a few seconds.
    row->lupTime = texts.shared(m_probe.text(LupTime));
    row->nupTime = texts.shared(m_probe.text(NupTime));
    row->note = m_probe.text(Note);
    row->competitors = m_probe.text(Competitors).split(QLatin1Char(','), Qt::SkipEmptyParts);
    m_probe.reset();
    return true;
}

QString NewestResultReader::lastError() const
{
    return m_probe.lastError();
}

void NewestResultReader::finalize()
{
    m_probe.finalize();
}

void NewestResultReader::setConnection(sqlite3* connection)
{
    if (connection != m_connection)
        m_probe.finalize();
    m_connection = connection;
}
