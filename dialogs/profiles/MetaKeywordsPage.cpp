/*
 * Turns a typed address into the URL to fetch, a fetched page's bytes into text, and that text
 * into keyword words. keywords() chains keywordText and splitKeywords, and ties tagFound to a
 * non-empty capture. Both regular expressions are built once, on first use, as function-local
 * statics.
 */
#include "dialogs/profiles/MetaKeywordsPage.h"

#include <QRegularExpression>
#include <QTextCodec>

namespace {

// White space as Qt's text functions see it (a no-break space included), as
// the pages' authors and the trimming of the words do.
constexpr QRegularExpression::PatternOptions kUnicodeSpaces = QRegularExpression::UseUnicodePropertiesOption;

// The tag matches in lower case only, since no case-insensitive option is set. The capture needs
// at least one character, so an empty content attribute never counts as a tag.
const QRegularExpression& keywordsTag()
{
    static const QRegularExpression tag(QStringLiteral(R"(<meta\s+name=\"keywords\"\s+content=\"([^\\"]+)\"[^>]?)"),
                                        kUnicodeSpaces);
    return tag;
}

const QRegularExpression& whiteSpaceRun()
{
    static const QRegularExpression run(QStringLiteral(R"(\s+)"), kUnicodeSpaces);
    return run;
}

bool hasWebScheme(const QString& address)
{
    return address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

bool hasOtherScheme(const QString& address)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return scheme.match(address).hasMatch();
}

} // namespace

QUrl MetaKeywordsPage::addressToFetch(const QString& typed)
{
    QString address = typed.trimmed();
    if (!hasWebScheme(address)) {
        if (hasOtherScheme(address))
            return QUrl();
        address.prepend(QLatin1String("http://"));
    }
    const QUrl url(address);
    if (!url.isValid() || url.host().isEmpty())
        return QUrl();
    return url;
}

QString MetaKeywordsPage::decode(const QByteArray& page)
{
    QTextCodec* latin1 = QTextCodec::codecForName("ISO-8859-1");
    return QTextCodec::codecForHtml(page, latin1)->toUnicode(page);
}

QString MetaKeywordsPage::keywordText(const QString& pageText)
{
    QString text;
    QRegularExpressionMatchIterator matches = keywordsTag().globalMatch(pageText);
    // Each match overwrites text, so the last matching tag on the page wins.
    while (matches.hasNext())
        text = matches.next().captured(1);
    return text;
}

QStringList MetaKeywordsPage::splitKeywords(const QString& keywordText)
{
    QStringList pieces;
    // "a, b,,c" splits at the commas into "a", " b" and "c". "red  blue" has no comma and splits
    // at the space run. A single word stays whole.
    if (keywordText.contains(QLatin1Char(',')))
        pieces = keywordText.split(QLatin1Char(','), Qt::SkipEmptyParts);
    else if (keywordText.contains(whiteSpaceRun()))
        pieces = keywordText.split(whiteSpaceRun(), Qt::SkipEmptyParts);
    else
        pieces = QStringList{keywordText};

    QStringList words;
    for (const QString& piece : std::as_const(pieces)) {
        const QString word = piece.trimmed();
        if (!word.isEmpty())
            words.append(word);
    }
    return words;
}

MetaKeywordsPage::Words MetaKeywordsPage::keywords(const QString& pageText)
{
    const QString text = keywordText(pageText);
    // A content of only blanks gives tagFound true with no words. mid() keeps only the first
    // MaxWords words.
    return {!text.isEmpty(), splitKeywords(text).mid(0, MaxWords)};
}
