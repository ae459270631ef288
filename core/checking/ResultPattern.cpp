/*
 * Rewrites engine patterns so that quantified dots become lazy, compiles them case-insensitively
 * with "." matching line breaks, and keeps one compiled expression per pattern text in each
 * thread. lazyForm walks the text once, copying every character, passing escape pairs and
 * character classes through untouched and adding "?" after ".*" or ".+". compile builds and
 * optimizes the expression from that output, and compiled() looks it up or inserts it by the raw
 * text.
 */
#include "core/checking/ResultPattern.h"

#include <QHash>

QString ResultPattern::lazyForm(const QString& minimalPattern)
{
    QString out;
    out.reserve(minimalPattern.size() + 8);
    bool inClass = false;
    for (qsizetype i = 0; i < minimalPattern.size(); ++i) {
        const QChar c = minimalPattern.at(i);
        out += c;
        // An escaped character is copied with its backslash and skipped, so "\.*" stays greedy.
        if (c == QLatin1Char('\\') && i + 1 < minimalPattern.size()) {
            out += minimalPattern.at(++i);
            continue;
        }
        if (inClass) {
            // Escapes inside a class were already handled above, so only an unescaped "]" closes
            // it.
            inClass = c != QLatin1Char(']');
            continue;
        }
        if (c == QLatin1Char('[')) {
            inClass = true;
            // A "]" right after "[" or "[^" belongs to the class.
            if (i + 1 < minimalPattern.size() && minimalPattern.at(i + 1) == QLatin1Char('^'))
                out += minimalPattern.at(++i);
            if (i + 1 < minimalPattern.size() && minimalPattern.at(i + 1) == QLatin1Char(']'))
                out += minimalPattern.at(++i);
            continue;
        }
        const bool dotQuantified =
            c == QLatin1Char('.') && i + 1 < minimalPattern.size() &&
            (minimalPattern.at(i + 1) == QLatin1Char('*') || minimalPattern.at(i + 1) == QLatin1Char('+'));
        if (!dotQuantified)
            continue;
        out += minimalPattern.at(++i);
        const bool alreadyLazy = i + 1 < minimalPattern.size() && minimalPattern.at(i + 1) == QLatin1Char('?');
        if (!alreadyLazy)
            out += QLatin1Char('?');
    }
    return out;
}

QRegularExpression ResultPattern::compile(const QString& minimalPattern)
{
    QRegularExpression expression(lazyForm(minimalPattern), QRegularExpression::CaseInsensitiveOption |
                                                                QRegularExpression::DotMatchesEverythingOption);
    expression.optimize();
    return expression;
}

QRegularExpression ResultPattern::compiled() const
{
    // A compiled pattern per thread: checks run on several pool threads at once.
    thread_local QHash<QString, QRegularExpression> cache;
    // Returned by value (a shared copy): a later insertion may move the entries.
    auto found = cache.constFind(text);
    if (found == cache.constEnd())
        found = cache.insert(text, compile(text));
    return *found;
}
