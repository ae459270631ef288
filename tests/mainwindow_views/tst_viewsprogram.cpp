// The built program started as a child process on prepared data files that
// test the loading of the views: an empty file, profiles without keywords,
// keywords without results, a stored group list with empty parts and a
// last category that no longer exists, in the flat and the group view. Each
// loads, shows its window and ends cleanly, and the data file is the same
// afterwards as before: loading and showing write nothing.

#include "tests/support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// Warnings that mean an unclean run.
const char* const badMessages[] = {
    "QThread: Destroyed while thread is still running",
    "QSqlDatabasePrivate::removeDatabase",
    "connectSlotsByName: No matching signal",
    "QObject::connect",
    "ASSERT",
};

// Starts the built program under the temporary home's environment and returns everything it wrote
// to standard error. quitAfterMs is handed over in QUORVANE_QUIT_AFTER_MS. exitCode receives the
// program's exit code, or -1 when it did not start, did not finish within 30 seconds, or did not
// exit normally.
QString runProgram(const TemporaryHome& home, int quitAfterMs, int* exitCode)
{
    QProcess process;
    QProcessEnvironment environment = home.programEnvironment();
    // The offscreen platform lets the child show its window without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QUORVANE_QUIT_AFTER_MS"), QString::number(quitAfterMs));
    // Debug output of the quorvane categories is switched off, so standard error holds the verbose
    // log lines and warnings.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorvane.*.debug=false"));
    // "profiles loaded in" is a line of the asked-for log.
    environment.insert(QStringLiteral("QUORVANE_VERBOSE"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUORVANE_EXECUTABLE), {QStringLiteral("-forcenewinstance")});
    // On a start or finish timeout the child is killed and waited for, so the QProcess is not
    // destroyed while it still runs. Its standard error is still returned for the failure message.
    if (!process.waitForStarted(5000) || !process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        *exitCode = -1;
        return QString::fromLocal8Bit(process.readAllStandardError());
    }
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromLocal8Bit(process.readAllStandardError());
}

QString dataFile(const TemporaryHome& home)
{
    return home.path() + QStringLiteral("/.local/share/Quorvane/data.db");
}

// Runs the statements (";"-free, one per entry) on a file of the test's own connection.
bool runOn(const QString& file, const QStringList& statements)
{
    bool ok = true;
    {
        // The named connection lives only in this block, so no QSqlDatabase handle remains when
        // removeDatabase runs; Qt warns about a connection still in use otherwise.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("prepare"));
        db.setDatabaseName(file);
        ok = db.open();
        // A failing statement is logged and clears ok, but the statements after it still run.
        // After a failed open, every statement fails this way.
        for (const QString& statement : statements) {
            QSqlQuery query(db);
            if (!query.exec(statement)) {
                qWarning("%s", qPrintable(statement));
                ok = false;
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("prepare"));
    return ok;
}

// Every row of every table of the data file, as text.
QString contentsOf(const QString& file)
{
    QString text;
    {
        // Same scoping as in runOn, under its own connection name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("inspect"));
        db.setDatabaseName(file);
        if (db.open()) {
            for (const QString& table : db.tables()) {
                QSqlQuery query(db);
                // Ordering by rowid makes two snapshots of unchanged tables produce the same text.
                query.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
                while (query.next()) {
                    // Each row becomes one line: the table name, then "|" and the text of each
                    // column. A row with values 3 and x in table t gives "t|3|x".
                    text += table;
                    for (int column = 0; column < query.record().count(); ++column)
                        text += QLatin1Char('|') + query.value(column).toString();
                    text += QLatin1Char('\n');
                }
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("inspect"));
    return text;
}

// groups, engines and category go into the SQL as they are, so callers pass NULL or an already
// quoted literal such as 'Old#Older'.
QString profileRow(const QString& url, const QString& groups, const QString& engines, const QString& category)
{
    return QStringLiteral("INSERT INTO projects(pro_url, create_time, keyword_count, groupname, engines, category) "
                          "VALUES ('%1', '2026-01-01(10:00:00)', 0, %2, %3, %4)")
        .arg(url, groups, engines, category);
}

// group is raw SQL like in profileRow, and the profile's url goes into pro_id.
QString keywordRow(const QString& url, const QString& name, const QString& group)
{
    return QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name, groupname) VALUES ('%1', "
                          "'2026-01-01 10:00:00', '%2', %3)")
        .arg(url, name, group);
}

QString resultRow(const QString& url, const QString& keyword, const QString& day, int rank)
{
    return QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, lup_rank, nup_rank, nup_url, "
                          "nup_time, pro_url) VALUES ('%1', 'Google', 'USA_English', 0, %2, 'http://%3/', "
                          "'%4 09:00:00', '%3')")
        .arg(keyword)
        .arg(rank)
        .arg(url, day);
}

} // namespace

class TestViewsProgram : public QObject
{
    Q_OBJECT

private slots:
    void preparedDataFileLoadsAndWritesNothing_data();
    void preparedDataFileLoadsAndWritesNothing();
};

// Each row gives the statements to add, whether the window starts in the group view, and a last
// category to restore.
void TestViewsProgram::preparedDataFileLoadsAndWritesNothing_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<bool>("groupView");
    QTest::addColumn<QString>("lastCategory"); // empty: not restored

    const QString none = QStringLiteral("NULL");
    const QString google = QStringLiteral("'Google_USA_English'");
    // No statements: the file stays as the first start made it.
    QTest::newRow("empty data file") << QStringList() << false << QString();
    QTest::newRow("profiles without keywords")
        << QStringList{profileRow("a.com", none, none, none), profileRow("b.com", "'Old#Older'", google, none)} << true
        << QString();
    QTest::newRow("keywords without results")
        << QStringList{profileRow("a.com", none, google, none), keywordRow("a.com", "first", none),
                       keywordRow("a.com", "second", "''")}
        << false << QString();
    QTest::newRow("group list with empty parts")
        << QStringList{profileRow("a.com", "'#g2##g1#'", google, none), keywordRow("a.com", "in g1", "'g1'"),
                       keywordRow("a.com", "loose", none), resultRow("a.com", "in g1", "2026-01-05", 4),
                       resultRow("a.com", "loose", "2026-01-05", 0)}
        << true << QString();
    // The stored last category "Gone" matches no profile, whose only category is 'Shops'.
    QTest::newRow("category that no longer exists")
        << QStringList{profileRow("a.com", none, google, "'Shops'"), keywordRow("a.com", "kept", none),
                       resultRow("a.com", "kept", "2026-01-06", 12)}
        << false << QStringLiteral("Gone");
}

void TestViewsProgram::preparedDataFileLoadsAndWritesNothing()
{
    QFETCH(QStringList, statements);
    QFETCH(bool, groupView);
    QFETCH(QString, lastCategory);

    TemporaryHome home;
    QVERIFY(home.isValid());
    int exitCode = -1;
    // A first start makes the data file and the options store.
    runProgram(home, 1500, &exitCode);
    QCOMPARE(exitCode, 0);
    QVERIFY(runOn(dataFile(home), statements));
    // Startup update checks are switched off in the options store for the measured run.
    QStringList options{QStringLiteral("UPDATE settings SET value='0' WHERE key='configuration/"
                                       "checkForUpdatesOnStartup'")};
    if (!lastCategory.isEmpty()) {
        options << QStringLiteral("UPDATE settings SET value='1' WHERE key='configuration/isLoadLastCategory'")
                << QStringLiteral("UPDATE settings SET value='%1' WHERE key='configuration/lastCategory'")
                       .arg(lastCategory);
    }
    QVERIFY(runOn(home.path() + QStringLiteral("/.config/Quorvane/settings.db"), options));
    {
        // The QSettings object is scoped so that its destructor writes the file before the program
        // starts.
        QSettings settings(home.path() + QStringLiteral("/.config/Quorvane/Quorvane.conf"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("mainwindow/keywordsgroup"), groupView);
    }
    // The snapshot is taken after all preparation, so any difference comes from the second run
    // alone.
    const QString before = contentsOf(dataFile(home));

    const QString errors = runProgram(home, 3000, &exitCode);
    QCOMPARE(exitCode, 0);
    // Both lines come from the verbose log. They show that the profiles loaded and that the main
    // window became visible before the timed quit.
    QVERIFY2(errors.contains(QLatin1String("quorvane: profiles loaded in")), qPrintable(errors));
    QVERIFY2(errors.contains(QLatin1String("quorvane: visible window MainWindow")), qPrintable(errors));
    for (const char* message : badMessages)
        QVERIFY2(!errors.contains(QLatin1String(message)), qPrintable(errors));
    // Loading and showing must leave every row of every table unchanged.
    QCOMPARE(contentsOf(dataFile(home)), before);
}

// The test itself needs no GUI; only the child process shows a window.
QTEST_GUILESS_MAIN(TestViewsProgram)
#include "tst_viewsprogram.moc"
