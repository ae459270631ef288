#include "tests/wholeprogram/CheckingProgram.h"

#include "core/store/SqlDb.h"
#include "tests/support/TemporaryHome.h"
#include "tests/wholeprogram/StartupCheckHome.h"

#include <QProcess>

bool CheckingProgram::prepareHome(const QString& site, const QStringList& keywords, const QString& engineKey)
{
    startupcheck::prepareOptions();
    const bool stored = SqlDb::instance()->duplicateProfiles({site}, keywords, {engineKey});
    startupcheck::finishHome();
    return stored;
}

void CheckingProgram::start(QProcess& program, const TemporaryHome& home, quint16 proxyPort, const QString& widgetMap,
                            const QString& display, const QProcessEnvironment& extra, const QString& errorFile)
{
    QProcessEnvironment environment = home.programEnvironment();
    // The window paints as the progress moves (offscreen still paints).
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       display.isEmpty() ? QStringLiteral("offscreen") : QStringLiteral("xcb"));
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    // The user's proxy setting is how the engine is reached.
    environment.insert(QStringLiteral("http_proxy"), QStringLiteral("http://127.0.0.1:%1").arg(proxyPort));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorvane.*.debug=false"));
    // A tenth of the real wait before each keyword: the runs keep their
    // order and their overlap with the engine's answers, in a tenth of the time.
    environment.insert(QStringLiteral("QUORVANE_WAIT_SCALE"), QStringLiteral("0.1"));
    if (!widgetMap.isEmpty())
        environment.insert(QStringLiteral("QUORVANE_WIDGET_MAP"), widgetMap);
    environment.insert(extra);
    program.setProcessEnvironment(environment);
    if (errorFile.isEmpty()) {
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    } else {
        program.setProcessChannelMode(QProcess::SeparateChannels);
        program.setStandardErrorFile(errorFile);
    }
    program.start(QStringLiteral(QUORVANE_EXECUTABLE), {QStringLiteral("-forcenewinstance")});
}

QSet<QString> CheckingProgram::rankedKeywordsOfToday(const QString& dataFile, const QString& site)
{
    return startupcheck::keywordsRankedToday(dataFile, site, 1);
}
