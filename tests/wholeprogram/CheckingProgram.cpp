#include "tests/wholeprogram/CheckingProgram.h"

#include "core/store/SqlDb.h"
#include "tests/support/TemporaryHome.h"
#include "tests/wholeprogram/StartupCheckHome.h"

#include <QFile>
#include <QProcess>

bool CheckingProgram::prepareHome(const QString& site, const QStringList& keywords, const QString& engineKey)
{
    startupcheck::prepareOptions();
    const bool stored = SqlDb::instance()->duplicateProfiles({site}, keywords, {engineKey});
    startupcheck::finishHome();
    return stored;
}

void CheckingProgram::start(QProcess& program, const TemporaryHome& home, quint16 proxyPort, const QString& widgetMap)
{
    QProcessEnvironment environment = home.programEnvironment();
    // The window paints as the progress moves (offscreen still paints).
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The user's proxy setting is how the engine is reached.
    environment.insert(QStringLiteral("http_proxy"), QStringLiteral("http://127.0.0.1:%1").arg(proxyPort));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorvane.*.debug=false"));
    if (!widgetMap.isEmpty())
        environment.insert(QStringLiteral("QUORVANE_WIDGET_MAP"), widgetMap);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(QUORVANE_EXECUTABLE), {QStringLiteral("-forcenewinstance")});
}

QSet<QString> CheckingProgram::rankedKeywordsOfToday(const QString& dataFile, const QString& site)
{
    return startupcheck::keywordsRankedToday(dataFile, site, 1);
}

QString CheckingProgram::shownText(const QString& widgetMap, const QString& objectName)
{
    QFile map(widgetMap);
    if (!map.open(QIODevice::ReadOnly))
        return QString();
    // window title, object name, class, x, y, width, height, text, ...
    const QList<QByteArray> lines = map.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() > 7 && fields.at(1) == objectName.toUtf8())
            return QString::fromUtf8(fields.at(7));
    }
    return QString();
}
