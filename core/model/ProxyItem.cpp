/*
 * Defines the proxy record's constructor; fields keep their declared defaults.
 */
#include "core/model/ProxyItem.h"

ProxyItem::ProxyItem(QObject* parent) : QObject(parent) {}
