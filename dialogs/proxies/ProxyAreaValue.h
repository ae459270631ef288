#pragma once

#include <QList>
#include <QString>

class ProxyItem;

// The assigned-area value a proxy area keeps in every proxy of its country:
// entries of profile address, "#" and engine key, joined by "," without blanks.
class ProxyAreaValue
{
public:
    static QString entry(const QString& profileUrl, const QString& engineKey);
    // The value with the entry added at its end.
    static QString appended(const QString& value, const QString& entry);
    // The value without the first copy of the entry; later copies stay.
    static QString withoutFirst(const QString& value, const QString& entry);
    // Whether an entry binds this profile's engine variant. The address is
    // the text before the first "#", the key the text up to a second "#", as
    // the check reads it, so that the window shows what the check will do.
    static bool binds(const QString& entry, const QString& profileUrl, const QString& engineKey);
    // The country of the last proxy whose value binds the variant; empty
    // when none does.
    static QString areaOf(const QList<ProxyItem*>& proxies, const QString& profileUrl, const QString& engineKey);
};
