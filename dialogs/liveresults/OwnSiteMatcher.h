#pragma once

#include <QString>

// Tells which result addresses of a live result list belong to the profile's
// own site: the address holds the site's host (any letter case) once the
// scheme and "www." parts are gone, starts with the host's first letter (a
// subdomain of the site does not count), and the host is not followed by "."
// (as inside a longer domain "example.com.other.net").
class OwnSiteMatcher
{
public:
    explicit OwnSiteMatcher(const QString& profileAddress);

    bool isOwnAddress(const QString& address) const;
    QString host() const { return m_host; }

private:
    static QString withoutSchemeAndWww(const QString& text);

    QString m_host;
};
