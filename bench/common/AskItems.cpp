/*
 * Builds count Ask USA_English items for one site with keywords from keywordOf(i), owned by
 * m_items and exposed as raw pointers in m_list.
 */
#include "bench/common/AskItems.h"

#include "core/model/EngineItem.h"

AskItems::AskItems(int count, const QString& site, const std::function<QString(int)>& keywordOf)
{
    for (int i = 0; i < count; ++i) {
        auto item = std::make_unique<EngineItem>();
        item->engineName = QStringLiteral("Ask");
        item->language = QStringLiteral("USA_English");
        item->keywordId = keywordOf(i);
        item->proUrl = site;
        // The pointer is taken before the move, and moving a unique_ptr leaves the object's
        // address unchanged.
        m_list.append(item.get());
        m_items.push_back(std::move(item));
    }
}

AskItems::~AskItems() = default;
