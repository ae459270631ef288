#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

// Builds engine request addresses. A base text such as "http://%1/web?"
// passes through the translation function, gets its host, and the query
// items are appended in order, each key and value percent-encoded as a whole:
// a keyword "c++ & x#1" must reach the engine as that text, so "+", "&", "#",
// "%" and "=" are encoded too (a query parser would read a raw "+" as a blank).
class EngineAddress
{
public:
    using QueryItems = QList<QPair<QString, QString>>;

    // base is the untranslated text in the context "KeywordCheckService".
    static QUrl build(const char* base, const QString& host, const QueryItems& items);
    // Appends the items after the query the address already has.
    static QUrl withQueryItems(QUrl url, const QueryItems& items);
    // The base text with its host, translated.
    static QString baseText(const char* base, const QString& host);
};
