#include "tests/wholeprogram/CheckingProgram.h"

#include "core/store/SqlDb.h"
#include "tests/wholeprogram/StartupCheckHome.h"
#include "tests/support/TemporaryHome.h"

#include <QProcess>

bool CheckingProgram::prepareHome(const QString& site, const QStringList& keywords, const QString& engineKey)
{
    startupcheck::prepareOptions();
    const bool stored = SqlDb::instance()->duplicateProfiles({site}, keywords, {engineKey});
    startupcheck::finishHome();
    return stored;
}

void CheckingProgram::start(QProcess& program, const TemporaryHome& home, quint16 proxyPort, const QString& display)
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
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(QUORVANE_EXECUTABLE), {QStringLiteral("-forcenewinstance")});
}

QSet<QString> CheckingProgram::rankedKeywordsOfToday(const QString& dataFile, const QString& site)
{
    return startupcheck::keywordsRankedToday(dataFile, site, 1);
}
