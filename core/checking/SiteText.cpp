#include "core/checking/SiteText.h"

#include <QUrl>

namespace {

// The prefixes, tried in this order at every position of a text: the first
// that fits is removed and the search goes on after it. Letter case is
// ignored the way Unicode folds it (so "ſ" counts as "s"). "www" takes the
// character after it along, whatever it is, but a line break: the forms
// "http://www." and "https://www." need no entry of their own, since the
// scheme is removed first and "www." after it.
//
// Every result address of a check goes through this several times, so it is
// a plain scan rather than a pattern that may match nothing at each position.
constexpr QLatin1StringView kSchemes[] = {QLatin1StringView("http://"), QLatin1StringView("https://")};
constexpr QLatin1StringView kWww("www");

bool foldedStartsWith(const QString& text, qsizetype at, QLatin1StringView word)
{
    if (text.size() - at < word.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (text.at(at + i).toCaseFolded() != QLatin1Char(word.at(i)))
            return false;
    }
    return true;
}

// Length of the character at `at`: 2 for a surrogate pair, else 1.
qsizetype characterLength(const QString& text, qsizetype at)
{
    return text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate() ? 2 : 1;
}

// Length of the prefix that starts at `at`, 0 when none does.
qsizetype prefixLengthAt(const QString& text, qsizetype at)
{
    for (QLatin1StringView scheme : kSchemes) {
        if (foldedStartsWith(text, at, scheme))
            return scheme.size();
    }
    const qsizetype afterWww = at + kWww.size();
    if (afterWww < text.size() && text.at(afterWww) != QLatin1Char('\n') && foldedStartsWith(text, at, kWww))
        return kWww.size() + characterLength(text, afterWww);
    return 0;
}

} // namespace

QString SiteText::removePrefix(const QString& text)
{
    QString stripped;
    qsizetype keptFrom = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype length = prefixLengthAt(text, at);
        if (length == 0) {
            at += characterLength(text, at);
            continue;
        }
        if (stripped.isEmpty())
            stripped.reserve(text.size());
        stripped.append(QStringView(text).mid(keptFrom, at - keptFrom));
        at += length;
        keptFrom = at;
    }
    if (keptFrom == 0)
        return text;
    stripped.append(QStringView(text).mid(keptFrom));
    return stripped;
}

QString SiteText::bareSite(const QString& site)
{
    return removePrefix(site.toLower());
}

QString SiteText::siteText(const QString& site)
{
    QString text = bareSite(site);
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('/')) && QUrl(text).path().isEmpty())
        text += QLatin1Char('/');
    return text;
}

bool SiteText::accepts(const QString& address, const QString& siteText)
{
    if (siteText.isEmpty() || !address.contains(siteText, Qt::CaseInsensitive))
        return false;
    return bareSite(address).startsWith(siteText);
}
