#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

// Reading the keywords meta tag of a site's home page: which address is
// fetched for what the user typed, how the page is decoded, and which words
// its tag offers. Pure functions, safe on any thread.
class MetaKeywordsPage
{
public:
    // What one page offers.
    struct Words
    {
        // A tag of the expected form was found (its words may still all be blank).
        bool tagFound = false;
        // The words of the last such tag, trimmed, in page order, repeats kept.
        QStringList words;
    };

    // The address fetched for a typed one: an http or https address (scheme
    // in any letter case) as it is, anything without a scheme with "http://"
    // in front. Invalid for any other scheme and for an address without host:
    // the page of a site is only ever fetched over the web.
    static QUrl addressToFetch(const QString& typed);

    // The page's text, decoded by the character set that its byte-order mark
    // or its own declaration names, as Latin-1 when it names none.
    static QString decode(const QByteArray& page);

    // A page is outside input: no more words than this are offered.
    static constexpr int MaxWords = 1000;

    // The words of the last tag written exactly as <meta name="keywords"
    // content="..."> (lower case, double quotes, name before content, no
    // backslash or double quote in the content). The content is cut at ","
    // when it holds one, else at runs of white space; blank pieces are
    // dropped, and words beyond MaxWords.
    static Words keywords(const QString& pageText);

    // The content of the last matching tag; empty when there is none.
    static QString keywordText(const QString& pageText);
    static QStringList splitKeywords(const QString& keywordText);
};
