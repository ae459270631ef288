/*
 * Keeps a keyword's result items and orders them by engine key: engine name, "_", and the
 * area-language text. engines() picks the key list from the store, with group keys overriding
 * profile keys in group-engine mode, and enginesInKeyOrder() lays the items out in it.
 * fullEnginesList() instead derives keys from the items themselves.
 */
#include "core/model/Keyword.h"

#include "core/model/EngineItem.h"
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"

#include <array>

namespace {

QString engineKeyOf(const EngineItem* item)
{
    // Engine "Google" with language "United Kingdom_English" gives "Google_United
    // Kingdom_English"; an empty language gives "Google_".
    return item->engineName + QLatin1Char('_') + item->language;
}

} // namespace

Keyword::Keyword(QObject* parent) : QObject(parent) {}

void Keyword::appendEngine(EngineItem* item)
{
    // Compares pointers, so a different item with the same key is still appended.
    if (!m_engines.contains(item))
        m_engines.append(item);
}

void Keyword::removeEngine(EngineItem* item)
{
    m_engines.removeOne(item);
}

void Keyword::clearEngines()
{
    m_engines.clear();
}

void Keyword::setEngines(const QList<EngineItem*>& items)
{
    if (!items.isEmpty())
        m_engines = items;
}

void Keyword::setEngineList(const QStringList& keys)
{
    if (!keys.isEmpty())
        m_engineList = keys;
}

void Keyword::setFullEnginesList(const QStringList& keys)
{
    if (!keys.isEmpty())
        m_fullEnginesList = keys;
}

QStringList Keyword::enginesList() const
{
    QStringList names;
    names.reserve(m_engines.size());
    for (const EngineItem* item : m_engines)
        names.append(item->engineName);
    return names;
}

QList<EngineItem*> Keyword::engines() const
{
    // An empty keyword returns before any store query.
    if (m_engines.isEmpty())
        return {};
    SqlDb* store = SqlDb::instance();
    QStringList keys = store->fullEngineListByProject(m_projectUrl);
    if (ProgramOptions::instance()->isEnableGroupEngineMode) {
        const QString groupName = store->groupNameOfKeyword(m_projectUrl, m_name);
        if (!groupName.isEmpty()) {
            const QStringList groupKeys = store->engineListOfGroup(m_projectUrl, groupName);
            // A group with no keys of its own falls back to the profile's keys rather than hiding
            // every item.
            if (!groupKeys.isEmpty())
                keys = groupKeys;
        }
    }
    return enginesInKeyOrder(keys);
}

QList<EngineItem*> Keyword::enginesInKeyOrder(const QStringList& keys) const
{
    // Every item of a key is listed, and a key given twice lists its items
    // twice: engineIndex counts positions in exactly this list.
    QList<EngineItem*> ordered;
    for (const QString& key : keys) {
        // An item whose key matches no entry of keys is left out.
        for (EngineItem* item : m_engines) {
            if (engineKeyOf(item) == key)
                ordered.append(item);
        }
    }
    return ordered;
}

QStringList Keyword::fullEnginesList() const
{
    static const std::array<QString, 5> engineOrder = {QStringLiteral("Google"), QStringLiteral("Yahoo"),
                                                       QStringLiteral("Bing"), QStringLiteral("Ask"),
                                                       QStringLiteral("AOL")};
    std::array<QStringList, 5> keysByEngine;
    for (const EngineItem* item : m_engines) {
        const QString key =
            item->language.isEmpty() ? item->engineName + QStringLiteral("_USA_English") : engineKeyOf(item);
        const QString engine = key.section(QLatin1Char('_'), 0, 0);
        for (std::size_t i = 0; i < engineOrder.size(); ++i) {
            // An engine outside the five names matches no slot, so its item gives no key.
            if (engine == engineOrder[i]) {
                keysByEngine[i].append(key);
                break;
            }
        }
    }
    // Groups are joined in engine order; within a group, items keep their stored order.
    QStringList keys;
    for (const QStringList& group : keysByEngine)
        keys += group;
    return keys;
}
