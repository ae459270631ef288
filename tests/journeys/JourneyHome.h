#pragma once

#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class ProgramOptions;
class SqlDb;

// Writes the options and data of a journey's home with the program's own
// store before the program starts: quiet options first (no update check, no
// check at start, no schedule, no pop-up, one result page, no delays), then
// what the journey sets. The home must be the process's current one.
void prepareJourneyHome(const std::function<void(ProgramOptions&)>& options,
                        const std::function<void(SqlDb&)>& data = {});

// Results of a profile's keywords on its variants ("<engine>_<area>_<language>"),
// stored at the given times: ranks 1 to 9 in turn, profiles of addresses of
// other lengths starting elsewhere.
void storeJourneyResults(SqlDb& store, const QString& site, const QStringList& keywords, const QStringList& engineKeys,
                         const QList<QDateTime>& times);

// The main window's place and size as the program keeps them in the home
// (homePath), not maximised, as a larger monitor of another day left them.
void storeMainWindowPlace(const QString& homePath, const QPoint& position, const QSize& size);
