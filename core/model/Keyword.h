#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class EngineItem;

// One keyword of a profile and its result items, one per engine variant.
// The lists hold pointers they do not own: each item lives as long as its
// Qt parent, and taking it out of the list never deletes it.
class Keyword : public QObject
{
    Q_OBJECT

public:
    explicit Keyword(QObject* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QString projectUrl() const { return m_projectUrl; }
    void setProjectUrl(const QString& url) { m_projectUrl = url; }
    QString createTime() const { return m_createTime; }
    void setCreateTime(const QString& time) { m_createTime = time; }
    QString group() const { return m_group; }
    void setGroup(const QString& group) { m_group = group; }

    // Appends the item unless it is already in the list.
    void appendEngine(EngineItem* item);
    // Removes the item's first occurrence, if any.
    void removeEngine(EngineItem* item);
    void clearEngines();
    // Replaces the items; an empty list keeps the current ones.
    void setEngines(const QList<EngineItem*>& items);
    // Replace the remembered key lists; an empty list is ignored.
    void setEngineList(const QStringList& keys);
    void setFullEnginesList(const QStringList& keys);

    // The engine name of every item in stored order, repeats kept.
    QStringList enginesList() const;
    // The items in the order of the engine-key list that applies to this
    // keyword: the profile's keys, or its group's when group-engine mode is
    // on and the group has keys of its own. Asks the store at every call, so
    // it belongs to the GUI thread. engineIndex points into this list.
    QList<EngineItem*> engines() const;
    // The items in the order of the given engine keys, as engines() orders
    // them by the keys that apply; for callers that read the keys of many
    // keywords once.
    QList<EngineItem*> enginesInKeyOrder(const QStringList& keys) const;
    // The items' engine keys grouped Google, Yahoo, Bing, Ask, AOL; items of
    // other engines are left out, an empty language counts as "USA_English".
    QStringList fullEnginesList() const;

private:
    QString m_group = QStringLiteral("");
    QString m_projectUrl = QStringLiteral("");
    QString m_name = QStringLiteral("");
    QString m_createTime = QStringLiteral("");
    QList<EngineItem*> m_engines;
    QStringList m_engineList;
    QStringList m_fullEnginesList;
};
