#include "tests/wholeprogram/CheckingProgram.h"

#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "tests/support/TemporaryHome.h"

#include <QDate>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

bool CheckingProgram::prepareHome(const QString& site, const QStringList& keywords, const QString& engineKey)
{
    ProgramOptions* options = ProgramOptions::instance();
    options->load();
    options->setCheckForUpdatesOnStartup(false);
    options->setScheduleEnabled(false);
    options->setAutoUpdateOnStartup(true);
    options->setShowPopupAfterProfilesAutoUpdated(false);
    options->setResultDepth(10);
    options->setApplyDelayIndex(0);
    options->setIsProxyMode(false);
    options->save();
    const bool stored = SqlDb::instance()->duplicateProfiles({site}, keywords, {engineKey});
    SqlDb::instance()->closeAtExit();
    SqlDb::resetInstance();
    ProgramOptions::destroyInstance();
    return stored;
}

void CheckingProgram::start(QProcess& program, const TemporaryHome& home, quint16 proxyPort)
{
    QProcessEnvironment environment = home.programEnvironment();
    // The window paints as the progress moves (offscreen still paints).
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The user's proxy setting is how the engine is reached.
    environment.insert(QStringLiteral("http_proxy"), QStringLiteral("http://127.0.0.1:%1").arg(proxyPort));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorvane.*.debug=false"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(QUORVANE_EXECUTABLE), {QStringLiteral("-forcenewinstance")});
}

QSet<QString> CheckingProgram::rankedKeywordsOfToday(const QString& dataFile, const QString& site)
{
    QSet<QString> keywords;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outside"));
        db.setDatabaseName(dataFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral(
                "SELECT keyword_id FROM engines WHERE pro_url=? AND nup_rank=1 AND substr(nup_time,1,10)=?"));
            query.addBindValue(site);
            query.addBindValue(QDate::currentDate().toString(Qt::ISODate));
            if (query.exec()) {
                while (query.next())
                    keywords.insert(query.value(0).toString());
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("outside"));
    return keywords;
}
