#include "core/model/EngineItem.h"

#include "core/ProgramClock.h"

#include <QDateTime>

namespace {

// The local time as text, formatted once per second: the start-up load makes
// tens of thousands of items within a second or two.
QString currentTimeText()
{
    thread_local qint64 formattedSecond = -1;
    thread_local QString formatted;
    const qint64 second = ProgramClock::nowSecsSinceEpoch();
    if (second != formattedSecond) {
        formatted = QDateTime::fromSecsSinceEpoch(second).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        formattedSecond = second;
    }
    return formatted;
}

} // namespace

EngineItem::EngineItem(QObject* parent) : QObject(parent)
{
    // A fresh item counts as checked now, so that a result shown before the
    // first check has a time of today.
    const QString now = currentTimeText();
    lupTime = now;
    nupTime = now;
}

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
