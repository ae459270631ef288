#include "core/model/EngineItem.h"

#include <QDateTime>

namespace {

// The local time as text, formatted once per second: the start-up load makes
// tens of thousands of items within a second or two.
QString currentTimeText()
{
    thread_local qint64 formattedSecond = -1;
    thread_local QString formatted;
    const qint64 second = QDateTime::currentSecsSinceEpoch();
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
