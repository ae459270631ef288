#pragma once

#include <QRegularExpression>
#include <QString>

// One result pattern of the engines' pages. The text is written in the
// engines' original notation, where every ".*" and ".+" matches as little as
// it can; compiled() turns exactly those into lazy quantifiers and compiles
// the pattern case-insensitively with "." matching line breaks.
struct ResultPattern
{
    // Pattern text; group 1 is the result address.
    QString text;
    // Every match ends with this text (empty: no such guarantee). Scanning
    // stops at its last occurrence, so a page full of unclosed result
    // blocks cannot make each block search to the end of the page.
    QString tail;

    // The compiled form, built once per thread.
    QRegularExpression compiled() const;

    // ".*" -> ".*?" and ".+" -> ".+?" outside escapes and character classes.
    static QString lazyForm(const QString& minimalPattern);
    static QRegularExpression compile(const QString& minimalPattern);
};
