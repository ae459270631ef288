#pragma once

// The engine variants a profile can watch, and the catalog's other fixed lists.
// They are built before main() and never change, so any thread may read them
// without a lock. Code that runs during static initialisation of another file
// must not read them (their construction order is not defined).

#include <QStringList>

// The 431 engine keys "<engine>_<area>_<language>" in the order the dialogs
// offer them: Google, Yahoo, Bing, Ask, AOL, each starting with USA and then
// United Kingdom. Every key splits at "_" into exactly three non-empty parts.
extern const QStringList allEngineList;

// Built-in application ids for Yahoo's search interface. None ships: a key built
// into the program would be a shared secret. The list is empty, so without the
// user's own id the Yahoo check reads result pages.
extern const QStringList yahooApiKeys;

// PDF font encoding names, kept for completeness; nothing reads them.
extern const QStringList reportEncodingList;
