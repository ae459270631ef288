#pragma once

#include <QString>

// An engine key ("Google_United Kingdom_English") as result rows store it:
// split at its FIRST "_" into the engine name ("Google") and the rest
// ("United Kingdom_English", kept in the language column). A key without "_"
// has an empty rest, so it matches no stored row.
struct EngineKeyParts
{
    QString engineName;
    QString language;

    static EngineKeyParts of(const QString& key)
    {
        const qsizetype separator = key.indexOf(QLatin1Char('_'));
        if (separator < 0)
            return {key, QStringLiteral("")};
        return {key.left(separator), key.mid(separator + 1)};
    }

    // Both parts present: a key a stored row can have.
    bool isComplete() const { return !engineName.isEmpty() && !language.isEmpty(); }

    static QString keyOf(const QString& engineName, const QString& language)
    {
        return engineName + QLatin1Char('_') + language;
    }
};
