#pragma once

#include <QProcessEnvironment>
#include <QSet>
#include <QString>
#include <QStringList>

class QProcess;
class TemporaryHome;

// The built program on a prepared home whose start-up update checks every
// profile, with a loopback proxy standing in for the engines.
class CheckingProgram
{
public:
    // Writes the options (update all profiles at start, no schedule, no
    // update check, no pop-up, depth 10, no delay) and one profile with the
    // keywords on one engine variant into the current home; the options and
    // the store of this process are closed again. False when the profile
    // could not be stored.
    static bool prepareHome(const QString& site, const QStringList& keywords, const QString& engineKey);
    // Starts the program in home (quiet) with the proxy on
    // 127.0.0.1:proxyPort as the user's http_proxy: offscreen, or on the X
    // display given; with a widget map, the program keeps a map of its
    // windows there (WidgetMapWriter). The extra variables come last and
    // override those set here. Its standard error is the test's own, or
    // the file errorFile names.
    static void start(QProcess& program, const TemporaryHome& home, quint16 proxyPort,
                      const QString& widgetMap = QString(), const QString& display = QString(),
                      const QProcessEnvironment& extra = QProcessEnvironment(), const QString& errorFile = QString());
    // The keywords of the site whose result row of today holds rank 1 (what
    // the fixture page gives), read through a connection of our own, as a
    // backup tool or a second program would.
    static QSet<QString> rankedKeywordsOfToday(const QString& dataFile, const QString& site);
};
