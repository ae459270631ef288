#pragma once

// Google's codes for the parts of a Google engine key. Each lookup compares the
// whole text, letter case included, and answers its default for anything else;
// none of them fails or returns an empty text. Safe on any thread.

#include <QString>

// Language part of an engine key -> Google's interface language ("hl"); "en" by default.
QString googleHlForLang(const QString& language);

// Area part of an engine key -> Google's country code ("gl"); "us" by default.
QString googleGlForArea(const QString& area);

// Area part of an engine key (not a language, despite the name) -> the ending of
// Google's domain for that country, the text after "google." ("co.uk"); the main
// host's "com" for "USA" and by default.
QString domainForLang(const QString& area);
