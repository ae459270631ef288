#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class EngineItem;

// Items of one profile's keywords on Ask (USA, English), owned together, as
// the check-run benchmarks hand them to the check service.
class AskItems
{
public:
    AskItems(int count, const QString& site, const std::function<QString(int)>& keywordOf);
    ~AskItems();
    AskItems(const AskItems&) = delete;
    AskItems& operator=(const AskItems&) = delete;

    const QList<EngineItem*>& list() const { return m_list; }

private:
    std::vector<std::unique_ptr<EngineItem>> m_items;
    QList<EngineItem*> m_list;
};
