#include "core/checking/Regex.h"

#include "core/checking/ResultPattern.h"
#include "core/checking/SiteText.h"

#include <QHash>
#include <QStringView>

namespace {

// The engines' result patterns, in the notation of their pages' original
// reader: case ignored, every ".*"/".+" as short as possible, "." matching
// line breaks. Group 1 is the result address.
const ResultPattern GoogleRegex{
    QStringLiteral(R"re(<h3\s+class=["]?r(?:\s+hcw)?["]?>\s*<a\s+href=\"([^>"]+)\".*/h3>)re"), QStringLiteral("/h3>")};
const ResultPattern googleVideoRegex{QStringLiteral(R"re(<div\s+class=vresult>.*<a\s+href=\"([^>\"]+)\".*)re"),
                                     QString()};
const ResultPattern googlePlacesRegex{QStringLiteral(R"re(<h4\s+class=["]?r["]?>\s*<a\s+href=\"([^>\"]+)\".*)re"),
                                      QString()};
const ResultPattern GoogleApiRegex{QStringLiteral(R"re(\"url\":\"([^\\"]+)\")re"), QString()};
const ResultPattern BingRegex{
    QStringLiteral(R"re(<div\s+class=\"sb_tlst\">\s*<h3>\s*<a\s+href=\s*\"([^\"]+)\".*/h3>)re"),
    QStringLiteral("/h3>")};
const ResultPattern BingApiRegex{QStringLiteral(R"re(<web:Url>([^<]+)</web:Url>)re"), QString()};
const ResultPattern YahooApiRegex{QStringLiteral(R"re(<result>.*<url>\s*(.*)\s*</url>\s*</result>)re"),
                                  QStringLiteral("</result>")};
const ResultPattern YahooRegex{QStringLiteral(R"re(<a\s+class=\"yschttl\s+spt\".*\*\*http%3a//([^\"]+)\".*/h3>)re"),
                               QStringLiteral("/h3>")};
const ResultPattern YahooJapanRegex{QStringLiteral(R"re(<div\s+class=\"hd\">.*\*\*http%3a//([^\"]+)\".*/h3>)re"),
                                    QStringLiteral("/h3>")};
const ResultPattern AskRegex{QStringLiteral(R"re(<a\s+id=\"r[0-9]_t\"\s+href=\"([^>"]+)\")re"), QString()};
const ResultPattern AolRegex{QStringLiteral(R"re(<h3\s+class="hac">\s*<a\s+rel.*href=\"([^\"]+)\".*/h3>)re"),
                             QStringLiteral("/h3>")};
const ResultPattern AolRegex2{QStringLiteral(R"re(<p\s+class=\"deleted\"\s+property="f:url">([^<\\]+).*/p>)re"),
                              QStringLiteral("/p>")};

// Absolute links to Google's image search are no results.
const ResultPattern imageLinkPattern{QStringLiteral(R"re(http://[^?]*.google.(?:[^?])*/images.+q=)re"), QString()};

const QString mapsMarker = QStringLiteral("maps.google");
const QString searchLinkMarker = QStringLiteral("/search?q=");
const QString placesMarker = QStringLiteral("tbs=plcs");
const QString videoMarker = QStringLiteral("tbs=vid");
const QString newsMarker = QStringLiteral("tbs=nws");

// The site test of an ordinary link that holds the bare site: the first
// letters agree, and the site is not continued by a dot (a longer domain).
bool passesSiteTest(const QString& link, const QString& bare)
{
    const QString stripped = SiteText::removePrefix(link).toLower();
    if (stripped.isEmpty() || stripped.at(0) != bare.at(0))
        return false;
    const qsizetype found = stripped.indexOf(bare);
    if (found < 0)
        return true;
    const qsizetype after = found + bare.size();
    return after >= stripped.size() || stripped.at(after) != QLatin1Char('.');
}

// "/images" is a literal part of the image-link pattern: most links are
// ruled out without running it.
bool isImageLink(const QString& link, const QRegularExpression& imageLink)
{
    return link.contains(QLatin1String("/images"), Qt::CaseInsensitive) && imageLink.match(link).hasMatch();
}

// The text a pattern can match at all: up to the end of the last occurrence
// of the pattern's closing text.
QStringView scanRange(const ResultPattern& pattern, const QString& page)
{
    if (pattern.tail.isEmpty())
        return QStringView(page);
    const qsizetype last = page.lastIndexOf(pattern.tail, -1, Qt::CaseInsensitive);
    return last < 0 ? QStringView() : QStringView(page).left(last + pattern.tail.size());
}

// Each search goes on from the end of the match before. One global scan:
// separate match() calls would check the whole text's encoding every time.
template <typename Visit> void forEachMatch(const ResultPattern& pattern, const QString& page, Visit visit)
{
    const QStringView range = scanRange(pattern, page);
    if (range.isEmpty())
        return;
    QRegularExpressionMatchIterator matches = pattern.compiled().globalMatch(range);
    while (matches.hasNext())
        visit(matches.next().captured(1));
}

// The entries of a places or video block that belong to the site. Every
// search link of the kind repeats them with its own position; the scan of the
// whole text is made once per call and kept in cache, since a long page
// with many such links would otherwise be scanned once per link.
void appendSubScan(const ResultPattern& pattern, const QString& page, const QString& bare, int position,
                   QHash<const ResultPattern*, QStringList>& cache, Regex::ResultList& results)
{
    auto cached = cache.find(&pattern);
    if (cached == cache.end()) {
        QStringList links;
        forEachMatch(pattern, page, [&](const QString& link) {
            if (link.contains(bare, Qt::CaseInsensitive))
                links.append(link);
        });
        cached = cache.insert(&pattern, links);
    }
    for (const QString& link : std::as_const(*cached))
        results.append(qMakePair(position, link));
}

} // namespace

Regex::Regex(QObject* parent) : QObject(parent) {}

Regex::~Regex() = default;

void Regex::setAolPattern2(bool on)
{
    aolPattern2 = on;
}

void Regex::setBingApiPattern(bool on)
{
    bingApiPattern = on;
}

void Regex::setGoogleApiPattern(bool on)
{
    googleApiPattern = on;
}

void Regex::setYahooJapanPattern(bool on)
{
    yahooJapanPattern = on;
}

void Regex::setYahooApiPattern(bool on)
{
    yahooApiPattern = on;
}

const ResultPattern* Regex::patternForEngine(const QString& engine) const
{
    if (engine == QLatin1String("Google"))
        return googleApiPattern ? &GoogleApiRegex : &GoogleRegex;
    if (engine == QLatin1String("Bing"))
        return bingApiPattern ? &BingApiRegex : &BingRegex;
    if (engine == QLatin1String("Yahoo")) {
        if (yahooApiPattern)
            return &YahooApiRegex;
        return yahooJapanPattern ? &YahooJapanRegex : &YahooRegex;
    }
    if (engine == QLatin1String("Ask"))
        return &AskRegex;
    if (engine == QLatin1String("AOL"))
        return aolPattern2 ? &AolRegex2 : &AolRegex;
    return nullptr;
}

Regex::ResultList Regex::getResultsMatch(const QString& engine, const QString& page, const QString& site)
{
    const ResultPattern* pattern = patternForEngine(engine);
    if (!pattern) {
        m_lastResultCount = 0;
        return ResultList();
    }
    return matchesOf(*pattern, page, site);
}

Regex::ResultList Regex::getMatches(QString pattern, QString page, const QString& site)
{
    return matchesOf(ResultPattern{pattern, QString()}, page, site);
}

Regex::ResultList Regex::matchesOf(const ResultPattern& pattern, const QString& page, const QString& site)
{
    ResultList results;
    const QString bare = SiteText::bareSite(site);
    const QRegularExpression imageLink = imageLinkPattern.compiled();
    QHash<const ResultPattern*, QStringList> subScans;
    int position = 0;
    forEachMatch(pattern, page, [&](const QString& link) {
        ++position;
        if (link.contains(mapsMarker) || isImageLink(link, imageLink)) {
            --position;
            return;
        }
        if (link.contains(searchLinkMarker)) {
            if (link.contains(placesMarker, Qt::CaseInsensitive)) {
                if (!bare.isEmpty())
                    appendSubScan(googlePlacesRegex, page, bare, position, subScans, results);
            } else if (link.contains(videoMarker, Qt::CaseInsensitive)) {
                if (!bare.isEmpty())
                    appendSubScan(googleVideoRegex, page, bare, position, subScans, results);
            } else if (link.contains(newsMarker, Qt::CaseInsensitive)) {
                --position;
            }
            return;
        }
        // An empty bare site would be contained in every link.
        if (!bare.isEmpty() && link.contains(bare, Qt::CaseInsensitive) && passesSiteTest(link, bare))
            results.append(qMakePair(position, link));
    });
    m_lastResultCount = position;
    return results;
}

QStringList Regex::allURLResults(const QString& hostLabel, const QString& page)
{
    const ResultPattern* pattern = nullptr;
    if (hostLabel.contains(QLatin1String("google"), Qt::CaseInsensitive))
        pattern = &GoogleRegex;
    else if (hostLabel.contains(QLatin1String("bing"), Qt::CaseInsensitive))
        pattern = &BingRegex;
    else if (hostLabel.contains(QLatin1String("yahoo"), Qt::CaseInsensitive))
        pattern = hostLabel.contains(QLatin1String(".jp"), Qt::CaseInsensitive) ? &YahooJapanRegex : &YahooRegex;
    else if (hostLabel.contains(QLatin1String("ask"), Qt::CaseInsensitive))
        pattern = &AskRegex;
    else if (hostLabel.contains(QLatin1String("aol"), Qt::CaseInsensitive))
        pattern = hostLabel.contains(QLatin1String(".jp"), Qt::CaseInsensitive) ||
                          hostLabel.contains(QLatin1String(".in"), Qt::CaseInsensitive)
                      ? &AolRegex2
                      : &AolRegex;
    QStringList addresses;
    if (pattern)
        forEachMatch(*pattern, page, [&](const QString& link) { addresses.append(link); });
    return addresses;
}
