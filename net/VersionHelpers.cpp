/*
 * Compares version texts piece by piece and then by sub-version rank. splitVersion turns embedded
 * letters into words and splits the text into numbers and a word, versionPiece reads each number,
 * and subVersionToInt ranks the word; 1 means the second text is newer.
 */
#include "net/VersionHelpers.h"

#include "net/TextHelpers.h"

#include <QStringList>

namespace {

struct SplitVersion
{
    QStringList numbers;
    QString subVersion;
};

SplitVersion splitVersion(const QString& dotted)
{
    QString text = convertEmbededSubVersionToStandardSubVersion(dotted);
    SplitVersion result;
    const QString blank = QStringLiteral(" ");
    // A text such as "3.5.0 Beta" splits into its dotted numbers and the word after the blank.
    if (getTokenCount(text, blank) > 1) {
        result.subVersion = getToken(text, blank, 1);
        text = getToken(text, blank, 0);
    }
    result.numbers = text.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    return result;
}

// A missing, empty or unreadable piece counts as 0.
int versionPiece(const QStringList& pieces, int index)
{
    if (index >= pieces.size())
        return 0;
    bool ok = false;
    const int value = pieces.at(index).toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

int compareVersions(const QString& first, const QString& second)
{
    if (first == second)
        return 0;
    QString a = first;
    QString b = second;
    a.replace(QLatin1Char(','), QLatin1Char('.'));
    b.replace(QLatin1Char(','), QLatin1Char('.'));
    // Counted before the sub-version is split off.
    const QString dot = QStringLiteral(".");
    // Counting here, with the letters still attached, gives "3.5.0b" three pieces; missing pieces
    // read as 0, so "3.5" and "3.5.0" compare as equal.
    const int pieceCount = qMax(getTokenCount(a, dot), getTokenCount(b, dot));

    const SplitVersion x = splitVersion(a);
    const SplitVersion y = splitVersion(b);
    for (int i = 0; i < pieceCount; ++i) {
        const int left = versionPiece(x.numbers, i);
        const int right = versionPiece(y.numbers, i);
        // The first piece that differs decides: "3.5.1" against "3.5.0" returns -1 at the third
        // piece.
        if (left > right)
            return -1;
        if (left < right)
            return 1;
    }
    // Equal numbers fall to the sub-version; none ranks 4, above Final, so "3.5.0" against
    // "3.5.0b" (Beta, 2) returns -1.
    const int leftRank = subVersionToInt(x.subVersion);
    const int rightRank = subVersionToInt(y.subVersion);
    if (leftRank < rightRank)
        return 1;
    if (leftRank > rightRank)
        return -1;
    return 0;
}

QString convertEmbededSubVersionToStandardSubVersion(const QString& version)
{
    // Each replacement runs on the result of the one before; "3.5.0b" becomes "3.5.0 Beta".
    QString result = version;
    result.replace(QLatin1Char('a'), QLatin1String(" Alpha"));
    result.replace(QLatin1Char('b'), QLatin1String(" Beta"));
    result.replace(QLatin1Char('f'), QLatin1String(" Final"));
    return result;
}

int subVersionToInt(const QString& subVersion)
{
    // Any case matches, so "BETA" and "b" both rank 2.
    const QString word = subVersion.toLower();
    if (word == QLatin1String("alpha") || word == QLatin1String("a"))
        return 1;
    if (word == QLatin1String("beta") || word == QLatin1String("b"))
        return 2;
    if (word == QLatin1String("final") || word == QLatin1String("f"))
        return 3;
    return 4;
}
