#include "core/model/EngineItem.h"

// A fresh item holds no time: no check has stored a result for it, and its
// rank 0 shows as not checked yet rather than as "Not in 100".
EngineItem::EngineItem(QObject* parent) : QObject(parent) {}

EngineItem* EngineItem::detachedCopy() const
{
    auto* copy = new EngineItem();
    copy->compe = compe;
    copy->projectIndex = projectIndex;
    copy->keywordIndex = keywordIndex;
    copy->engineIndex = engineIndex;
    copy->language = language;
    copy->note = note;
    copy->engineName = engineName;
    copy->lupRank = lupRank;
    copy->nupRank = nupRank;
    copy->lupUrl = lupUrl;
    copy->nupUrl = nupUrl;
    copy->lupTime = lupTime;
    copy->nupTime = nupTime;
    copy->keywordId = keywordId;
    copy->proUrl = proUrl;
    return copy;
}
