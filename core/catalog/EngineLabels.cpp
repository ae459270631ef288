#include "core/catalog/EngineLabels.h"

#include "core/catalog/CatalogTables.h"
#include "core/catalog/EngineHosts.h"
#include "core/catalog/GoogleCodes.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

struct KeyParts
{
    QString engine;
    QString area;
    QString language;
};

// Engine before the first "_", area up to the second, language the rest; a
// missing part is empty, so a bare engine name still gets the defaults.
KeyParts splitEngineKey(const QString& key)
{
    KeyParts parts;
    const int first = key.indexOf(QLatin1Char('_'));
    if (first < 0) {
        parts.engine = key;
        return parts;
    }
    parts.engine = key.left(first);
    const int second = key.indexOf(QLatin1Char('_'), first + 1);
    if (second < 0) {
        parts.area = key.mid(first + 1);
        return parts;
    }
    // With "Bing_Canada_French", first is 4 and second is 11, so the area is mid(5, 6), "Canada",
    // and the language is "French".
    parts.area = key.mid(first + 1, second - first - 1);
    // Everything after the second "_" is kept, so in "Google_USA_a_b" the language is "a_b".
    parts.language = key.mid(second + 1);
    return parts;
}

QString hostPartOfLabel(const KeyParts& parts, const QString& hl)
{
    // This is the translatable "(hl)" suffix shared by every engine except Bing, which has its own
    // combined string below.
    const QString languagePart = QCoreApplication::translate("QObject", " (%1)").arg(hl);
    if (parts.engine == QLatin1String("Google"))
        return QLatin1String("google.") + domainForLang(parts.area) + languagePart;
    if (parts.engine == QLatin1String("Yahoo"))
        return domainForYahoo(parts.area, parts.language) + languagePart;
    if (parts.engine == QLatin1String("Bing"))
        return domainForBing(parts.area) + QCoreApplication::translate("QObject", ".bing.com (%1)").arg(hl);
    if (parts.engine == QLatin1String("Ask"))
        return domainForAsk(parts.area) + languagePart;
    if (parts.engine == QLatin1String("AOL"))
        return domainForAol(parts.area) + languagePart;
    // An engine name outside the five gives an empty label, without even the language part.
    return QString();
}

} // namespace

QString simpleTextForEngine(const QString& engineKey)
{
    // People know the hosts without their "search." and "www." labels.
    static const QRegularExpression hostNoise(QStringLiteral("(?:((search\\.)|(www\\.)))"));
    const KeyParts parts = splitEngineKey(engineKey);
    QString label = hostPartOfLabel(parts, googleHlForLang(parts.language));
    // Every match anywhere in the label is removed, not only a leading one.
    label.remove(hostNoise);
    return label;
}

int tabIndexForEngine(const QString& engineName)
{
    int index = 0;
    for (const char* name : catalog::engineNames) {
        if (engineName == QLatin1String(name))
            return index;
        ++index;
    }
    // Unknown names share index 0 with Google, so a caller cannot tell the two apart by the
    // result.
    return 0;
}
