#pragma once

// Hosts and markets of Yahoo, Bing, AOL and Ask by the area part of an engine key
// (and, for Canada only, its language part). Whole-text, case-sensitive matching;
// anything else gets the default named below. Host values are bare host names.
// Safe on any thread.

#include <QString>

// Yahoo's search host of the area; "Canada" needs "English" or "French".
// Empty for any other area or language: the only lookup here that can be empty.
QString domainForYahoo(const QString& area, QString language);

// First label of the country's Bing host ("uk" for "uk.bing.com"); "www" for USA
// and by default.
QString domainForBing(const QString& area);

// Bing market code ("mkt"); "Canada" is split by language; "en-US" by default.
QString areaForBing(const QString& area, const QString& language);

// AOL's search host of the area; the USA host by default.
QString domainForAol(const QString& area);

// Ask's host of the area; the USA host by default.
QString domainForAsk(const QString& area);

// Bing's domain, which follows the label of domainForBing in a host name.
QString bingDomain();
