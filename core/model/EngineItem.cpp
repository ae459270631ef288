#include "core/model/EngineItem.h"

#include <QDateTime>

EngineItem::EngineItem(QObject* parent) : QObject(parent)
{
    // A fresh item counts as checked now, so that a result shown before the
    // first check has a time of today.
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    lupTime = now;
    nupTime = now;
}
