// Filling a chart scene from the stored ranks, and the colours of its lines.
#include "charts/ChartScene.h"

#include "charts/ChartEngineColor.h"
#include "charts/ChartPalettes.h"
#include "charts/KeywordLine.h"
#include "charts/KeywordNode.h"
#include "core/ProgramClock.h"
#include "core/model/EngineItem.h"
#include "core/session/ProfileSession.h"
#include "core/store/DamageWatch.h"
#include "core/store/EngineKeyParts.h"
#include "core/store/OwnedObjects.h"
#include "core/store/SqlDb.h"
#include "core/store/StoreRead.h"

#include <QRandomGenerator>

#include <array>

namespace {

const QString dayFormat = QStringLiteral("yyyy-MM-dd");
} // namespace

// --- Line colours ---

void ChartScene::generateColorList()
{
    const QList<ChartPalettes::Palette>& palettes = ChartPalettes::all();
    googleColors = palettes.at(0).colors;
    yahooColors = palettes.at(1).colors;
    bingColors = palettes.at(2).colors;
    askColors = palettes.at(3).colors;
    aolColors = palettes.at(4).colors;
}

void ChartScene::resetPaletteCursors()
{
    googleColorIndex = 0;
    yahooColorIndex = 0;
    bingColorIndex = 0;
    askColorIndex = 0;
    aolColorIndex = 0;
}

QColor ChartScene::engineLineColor(const QString& engineName)
{
    // Past the end of its palette, or for an engine without one, a line gets
    // a light random colour; the generator starts again every second, so
    // lines coloured within the same second share it.
    QRandomGenerator generator(quint32(ProgramClock::now().time().msecsSinceStartOfDay() / 1000));
    const int red = int(generator.generate() % 205 + 50);
    const int green = int(generator.generate() % 205 + 50);
    const int blue = int(generator.generate() % 205 + 50);
    const QColor fallback(red, green, blue);

    const std::array<std::pair<const QList<QColor>*, int*>, 5> palettes{{{&googleColors, &googleColorIndex},
                                                                         {&yahooColors, &yahooColorIndex},
                                                                         {&bingColors, &bingColorIndex},
                                                                         {&askColors, &askColorIndex},
                                                                         {&aolColors, &aolColorIndex}}};
    const QList<ChartPalettes::Palette>& table = ChartPalettes::all();
    for (std::size_t i = 0; i < palettes.size(); ++i) {
        if (engineName != table.at(qsizetype(i)).engineName)
            continue;
        const QList<QColor>& colors = *palettes[i].first;
        int& cursor = *palettes[i].second;
        const QColor color = cursor < colors.size() ? colors.at(cursor) : fallback;
        ++cursor;
        return color;
    }
    return fallback;
}

QColor ChartScene::lineColor(const QString& engineName, const QString& engineKey, const QString& profileUrl)
{
    // The palette entry is used up even when a fixed or stored colour wins.
    QColor color = engineLineColor(engineName);
    if (engineKey == ChartPalettes::fixedColorKey())
        color = ChartPalettes::fixedColor();
    const QString stored = SqlDb::instance()->colorForEngine(profileUrl, engineKey);
    if (!stored.isEmpty())
        color = QColor(stored);
    return color;
}

// --- The frame of every chart ---

void ChartScene::beginChart(const QDate& start, const QDate& end)
{
    m_ranksUnread = false;
    clearKeywordLines();
    resetPaletteCursors();
    updateSceneFactor(start, end);
    makeLegend();
    forgetChartData();
}

void ChartScene::forgetChartData()
{
    // The keyword objects of an earlier comparison chart; its lines are gone.
    m_comparisonKeywords.clear();
    m_noteDays.clear();
    m_noteTexts.clear();
    m_shownLineKey.clear();
}

void ChartScene::finishChart()
{
    if (m_ranksUnread)
        dropPointsOfLines();
    // The legend's entries decide the room it takes from the plot; every
    // line is placed in the plot that is left.
    layOut();
    // Notes change between charts: read them again next time.
    m_noteDays.clear();
    m_noteTexts.clear();
    update();
    emit chartRead(m_ranksUnread);
}

void ChartScene::noteRanksRead(const DamageWatch& reads)
{
    if (reads.metDamage())
        m_ranksUnread = true;
}

void ChartScene::dropPointsOfLines()
{
    // A line of the points read before the damage would look like the
    // whole history: the lines keep their legend, but no point.
    for (KeywordLine* line : getLines()) {
        const QList<KeywordNode*> points = line->nodes();
        line->clearNodes();
        qDeleteAll(points);
    }
}

KeywordLine* ChartScene::makeLine(const LineSpec& spec, const QDate& start, const QDate& end, int top, int bottom)
{
    auto* line = new KeywordLine(this);
    if (spec.keyword)
        line->setKeyword(spec.keyword);
    line->setLineColorForEngine(spec.color);
    line->setEngineTitle(EngineKeyParts::keyOf(spec.engineName, spec.language));
    line->setDateRange(start, end);
    line->setRankRange(top, bottom);
    line->setXPerSpace(int(xPerSpace));
    line->setYPerSpace(int(yPerSpace));
    line->updatePosition(origin, topLeft, xPerSpace, yPerSpace);
    return line;
}

KeywordNode* ChartScene::makeNode(KeywordLine* line)
{
    return new KeywordNode(this, line);
}

void ChartScene::placeFirst(KeywordNode* node, const QDate& start) const
{
    node->setPos(int(origin.x() + start.daysTo(node->date()) * xPerSpace), int(topLeft.y() + node->rank() * yPerSpace));
}

void ChartScene::addLine(KeywordLine* line)
{
    addItem(line);
    lines.append(line);
}

// --- Stored ranks of one keyword and variant ---

QList<ChartScene::StoredRank> ChartScene::storedRanks(const QString& url, const QString& keywordText,
                                                      const QString& engineName, const QString& language,
                                                      const QDate& start, const QDate& end)
{
    const DamageWatch reads;
    QList<StoredRank> ranks;
    // The bare next day sorts after every time of the end day.
    StoreRead read(
        SqlDb::instance()->database(),
        QStringLiteral("SELECT nup_time, nup_rank, note FROM engines WHERE pro_url=? AND keyword_id=? AND "
                       "engine_name=? AND language=? AND nup_time>=? AND nup_time<=? ORDER BY nup_time ASC"),
        {url, keywordText, engineName, language, start.toString(dayFormat), end.addDays(1).toString(dayFormat)});
    while (read.next()) {
        StoredRank row;
        row.time = read.value(0).toString();
        row.date = ProgramClock::dayOfTimeText(row.time);
        // A row whose time cannot be read has no place on the chart.
        if (!row.date.isValid())
            continue;
        row.rank = read.value(1).toInt();
        row.note = read.value(2).toString();
        ranks.append(row);
    }
    // A line drawn from the rows before damage would look like the whole
    // history; none is drawn, and the window says why.
    noteRanksRead(reads);
    return read.failed() ? QList<StoredRank>() : ranks;
}

QString ChartScene::profileNoteOfDay(const QString& url, const QString& day)
{
    // The days with a note are read once per profile; most days have none.
    auto days = m_noteDays.find(url);
    if (days == m_noteDays.end()) {
        const QStringList noted = SqlDb::instance()->noteDateListForProfile(url);
        days = m_noteDays.insert(url, QSet<QString>(noted.begin(), noted.end()));
    }
    if (!days->contains(day))
        return QStringLiteral("");
    const QString key = url + QLatin1Char('\n') + day;
    auto text = m_noteTexts.find(key);
    if (text == m_noteTexts.end())
        text = m_noteTexts.insert(key, SqlDb::instance()->noteForProfile(url, day));
    return *text;
}

void ChartScene::addStoredRankNodes(KeywordLine* line, const StoredRankSource& source, const QDate& start,
                                    const QDate& end, int bottom, bool showProfileInTip)
{
    const QList<StoredRank> ranks =
        storedRanks(source.profileUrl, source.keywordText, source.engineName, source.language, start, end);
    for (const StoredRank& row : ranks) {
        // Failed checks and ranks below the scale make no point; "not found"
        // (0) does, under the bottom rank.
        if (row.rank < 0 || row.rank > bottom)
            continue;
        const QString profileNote = profileNoteOfDay(source.profileUrl, row.date.toString(dayFormat));
        KeywordNode* node = makeNode(line);
        connect(node, &KeywordNode::noteMe, this, &ChartScene::updateNoteInDb);
        connect(node, &KeywordNode::noteAdded, this, &ChartScene::noteReactived);
        connect(node, &KeywordNode::noteEdited, this, &ChartScene::noteReactived);
        connect(node, &KeywordNode::noteRemoved, this, &ChartScene::noteReactived);
        node->setDateValue(row.date);
        node->setRankValue(row.rank);
        node->setNodeColor(line->lineColor());
        node->setProfileUrl(source.profileUrl);
        node->setKeywordName(source.keywordText);
        node->setEngineName(source.engineName);
        node->setEngineLanguage(source.language);
        node->setEngineNupTime(row.time);
        if (showProfileInTip)
            node->setIsShowProfileInTip(true);
        node->setNote(profileNote);
        node->setIsNoted(!row.note.isEmpty() || !profileNote.isEmpty());
        placeFirst(node, start);
        line->appendNode(node);
    }
}

void ChartScene::updateNoteInDb(QString note, QString proUrl, QString keywordName, QString engineName,
                                QString engineLang, QString engineNupTime)
{
    // The session keeps the loaded item of that check in step; a scene
    // without one has nothing to write through.
    if (auto* session = qobject_cast<ProfileSession*>(m_session.data()))
        session->setResultNote(proUrl, keywordName, engineName, engineLang, engineNupTime, note);
}

// --- The four charts ---

void ChartScene::generateKeywordData(Keyword* keyword, QDate startDate, QDate endDate, int topRank, int bottomRank)
{
    beginChart(startDate, endDate);
    ChartRequest request;
    if (keyword) {
        const QString url = keyword->projectUrl();
        for (const EngineItem* item : keyword->engines()) {
            const QString key = EngineKeyParts::keyOf(item->engineName, item->language);
            const LineSpec spec{item->engineName, item->language, lineColor(item->engineName, key, url), keyword};
            legend->insertEngineColorItem(tr("%1(%2)").arg(item->engineName, item->language), spec.color);
            KeywordLine* line = makeLine(spec, startDate, endDate, topRank, bottomRank);
            addStoredRankNodes(line, {item->proUrl, item->keywordId, item->engineName, item->language}, startDate,
                               endDate, bottomRank, false);
            addLine(line);
        }
        request.kind = ChartRequest::KeywordChart;
        request.keyword = keyword;
    }
    finishChart();
    rememberRequest(request, startDate, endDate, topRank, bottomRank);
}

void ChartScene::generateProfileData(KeywordProject* profile, QDate startDate, QDate endDate, int topRank,
                                     int bottomRank)
{
    ChartRequest request;
    request.kind = ChartRequest::ProfileChart;
    request.profile = profile;
    if (!profile || profile->keywords().isEmpty()) {
        // Only a caption; an empty legend keeps resize() and
        // hideColorBlock() working on the scene's own items.
        m_ranksUnread = false;
        clearKeywordLines();
        makeLegend();
        forgetChartData();
        update();
        rememberRequest(profile ? request : ChartRequest(), startDate, endDate, topRank, bottomRank);
        emit chartRead(false);
        return;
    }
    beginChart(startDate, endDate);
    addAverageLines(profile->url(), startDate, endDate, topRank, bottomRank, false);
    finishChart();
    rememberRequest(request, startDate, endDate, topRank, bottomRank);
}

void ChartScene::generateProfileAverageData(const QString& proUrl, QDate startDate, QDate endDate, int topRank,
                                            int bottomRank)
{
    beginChart(startDate, endDate);
    addAverageLines(proUrl, startDate, endDate, topRank, bottomRank, true);
    finishChart();
    ChartRequest request;
    request.kind = ChartRequest::AverageChart;
    request.profileUrl = proUrl;
    rememberRequest(request, startDate, endDate, topRank, bottomRank);
}

void ChartScene::addAverageLines(const QString& url, const QDate& start, const QDate& end, int top, int bottom,
                                 bool linkToKeywords)
{
    SqlDb* store = SqlDb::instance();
    const qint64 days = start.daysTo(end) + 1;
    const DamageWatch keysRead;
    const QStringList keys = store->fullEngineListByProject(url);
    noteRanksRead(keysRead);
    for (const QString& key : keys) {
        const EngineKeyParts parts = EngineKeyParts::of(key);
        const LineSpec spec{parts.engineName, parts.language, lineColor(parts.engineName, key, url), nullptr};
        legend->insertEngineColorItem(tr("%1(%2)").arg(parts.engineName, parts.language), spec.color);
        KeywordLine* line = makeLine(spec, start, end, top, bottom);
        const DamageWatch averagesRead;
        for (qint64 i = 0; i < days; ++i) {
            const QDate day = start.addDays(i);
            // Averages are not held to the rank scale: every keyword "not
            // found" averages 100 whatever the depth.
            const int average =
                store->averageRankForProfile(url, key, day.toString(dayFormat), day.addDays(1).toString(dayFormat));
            if (average <= 0)
                continue;
            KeywordNode* node = makeNode(line);
            if (linkToKeywords) {
                connect(node, &KeywordNode::showTopKeywordsData, this, &ChartScene::showTopKeywordsData);
                node->setProfileUrl(url);
                node->setKeywordName(QStringLiteral(""));
                node->setEngineName(parts.engineName);
                node->setEngineLanguage(parts.language);
            }
            node->setDateValue(day);
            node->setRankValue(average);
            node->setNodeColor(spec.color);
            node->setProfileMode(true);
            placeFirst(node, start);
            line->appendNode(node);
        }
        noteRanksRead(averagesRead);
        addLine(line);
    }
}

void ChartScene::generateProfilesForSameKeyword(QStringList profiles, QStringList enginesList, QString keyword,
                                                QDate startDate, QDate endDate, int topRank, int bottomRank)
{
    beginChart(startDate, endDate);
    SqlDb* store = SqlDb::instance();
    QSet<QString> legendTexts;
    for (const QString& url : std::as_const(profiles)) {
        // Read only to find the variants the keyword has rows of; freed here.
        // The bare next day sorts after every time of the end day, as in
        // storedRanks(): a profile checked only today still gets its lines.
        const DamageWatch variantsRead;
        const OwnedObjects<EngineItem> rows(store->enginesInDateRange(url, keyword, startDate.toString(dayFormat),
                                                                      endDate.addDays(1).toString(dayFormat)));
        noteRanksRead(variantsRead);
        auto profileKeyword = std::make_unique<Keyword>();
        profileKeyword->setName(keyword);
        profileKeyword->setProjectUrl(url);
        Keyword* lineKeyword = profileKeyword.get();
        m_comparisonKeywords.push_back(std::move(profileKeyword));
        for (const EngineItem* row : rows) {
            const QString key = EngineKeyParts::keyOf(row->engineName, row->language);
            if (!enginesList.contains(key))
                continue;
            // Every row of a wanted variant takes a palette colour, not only
            // the first one of its line.
            const LineSpec spec{row->engineName, row->language, lineColor(row->engineName, key, url), lineKeyword};
            const QString legendText = tr("%1(%2_%3)").arg(url, row->engineName, row->language);
            if (legendTexts.contains(legendText))
                continue;
            legendTexts.insert(legendText);
            legend->insertEngineColorItem(legendText, spec.color);
            KeywordLine* line = makeLine(spec, startDate, endDate, topRank, bottomRank);
            addStoredRankNodes(line, {url, row->keywordId, row->engineName, row->language}, startDate, endDate,
                               bottomRank, true);
            addLine(line);
        }
    }
    finishChart();
    ChartRequest request;
    request.kind = ChartRequest::ComparisonChart;
    request.profiles = profiles;
    request.engines = enginesList;
    request.keywordText = keyword;
    rememberRequest(request, startDate, endDate, topRank, bottomRank);
}

void ChartScene::rememberRequest(ChartRequest request, const QDate& start, const QDate& end, int top, int bottom)
{
    request.startDate = start;
    request.endDate = end;
    request.topRank = top;
    request.bottomRank = bottom;
    m_request = request;
}
