// The install tree as a Linux desktop reads it: `cmake --install` into a
// prefix of our own, then the menu entry and the software-centre data checked
// by the desktop's own validators (when installed), the icon at every size of
// the hicolor theme, and the installed program run from there.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The build's application id; it names the installed menu entry, the software-centre data and the
// icon files, and the menu entry's Icon key must equal it.
const QString appId = QStringLiteral(QUORVANE_APP_ID);

// Outcome of one child process. exitCode stays -1 when the process did not end in time or did not
// exit normally, so a crash never passes as success.
struct Ran
{
    int exitCode = -1;
    QString output;
};

// Runs program to its end, for at most 120 s. On a timeout it kills the process and waits for it,
// so no child outlives the test, and the output is set to "did not end". An empty environment
// leaves the child with this process's environment.
Ran run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment = {})
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    // Errors and normal output arrive in one stream, so the single readAll below holds everything
    // the failure messages show.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Ran ran;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        ran.output = QStringLiteral("did not end");
        return ran;
    }
    // The exit code of a process that crashed carries no meaning, so it is reported as -1.
    ran.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    ran.output = QString::fromLocal8Bit(process.readAll());
    return ran;
}

} // namespace

class TestInstallTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void validatorsAcceptTheDesktopFiles_data();
    void validatorsAcceptTheDesktopFiles();
    void menuEntryStartsTheInstalledProgram();
    void iconAtEveryThemeSize();
    void installedProgramFindsItsLanguagesUnderAnyPrefix();

private:
    // Absolute path of path inside the temporary prefix. For example, "bin/quorvane" gives
    // "<prefix>/bin/quorvane".
    QString installed(const QString& path) const { return m_prefix.path() + QLatin1Char('/') + path; }
    QString desktopFile() const { return installed(QStringLiteral("share/applications/") + appId + ".desktop"); }

    // The install prefix, filled once in initTestCase and only read by the test functions. Being a
    // QTemporaryDir, it is removed with the test object.
    QTemporaryDir m_prefix;
};

void TestInstallTree::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    // A prefix the build was not configured for, as a user's ~/.local is.
    // What `cmake --install` does, folder by folder: its top-level step only
    // adds a list of the installed files to the build folder, which a test
    // must leave as it found it. Stripped, as the README's install line
    // installs the program.
    const QString buildDir = QStringLiteral(QUORVANE_BUILD_DIR);
    // The build folder's own script is skipped because it adds a list of installed files to the
    // build folder; each subfolder's script installs only what belongs to it.
    const QString topLevelScript = QDir(buildDir).filePath(QStringLiteral("cmake_install.cmake"));
    // Recursive, so every subfolder's cmake_install.cmake is found, whatever the depth.
    QDirIterator scripts(buildDir, {QStringLiteral("cmake_install.cmake")}, QDir::Files, QDirIterator::Subdirectories);
    int folders = 0;
    while (scripts.hasNext()) {
        const QString script = scripts.next();
        if (script == topLevelScript)
            continue;
        // -P runs the script directly. CMAKE_INSTALL_LOCAL_ONLY keeps each script from descending
        // into its subfolders, which are installed by their own scripts, so nothing is installed
        // twice.
        const Ran install = run(QStringLiteral(CMAKE_COMMAND),
                                {QStringLiteral("-DCMAKE_INSTALL_PREFIX=") + m_prefix.path(),
                                 QStringLiteral("-DCMAKE_INSTALL_LOCAL_ONLY=1"),
                                 QStringLiteral("-DCMAKE_INSTALL_DO_STRIP=1"), QStringLiteral("-P"), script});
        QVERIFY2(install.exitCode == 0, qPrintable(script + QLatin1Char('\n') + install.output));
        ++folders;
    }
    // Fails here when the build folder holds no subfolder scripts, rather than later with
    // confusing missing-file failures.
    QVERIFY(folders > 0);
}

void TestInstallTree::validatorsAcceptTheDesktopFiles_data()
{
    QTest::addColumn<QString>("validator");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    QTest::newRow("menu entry") << "desktop-file-validate" << QStringList()
                                << QStringLiteral("share/applications/") + appId + ".desktop";
    QTest::newRow("software-centre data")
        << "appstreamcli" << QStringList{QStringLiteral("validate"), QStringLiteral("--no-net")}
        << QStringLiteral("share/metainfo/") + appId + ".metainfo.xml";
}

void TestInstallTree::validatorsAcceptTheDesktopFiles()
{
    QFETCH(QString, validator);
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    // The file is checked before the validator is looked up, so a missing file fails even on
    // machines that lack the validator.
    QVERIFY2(QFile::exists(installed(file)), qPrintable(file));
    const QString program = QStandardPaths::findExecutable(validator);
    // A missing validator skips the test instead of failing it.
    if (program.isEmpty())
        QSKIP(qPrintable(validator + QStringLiteral(" is not installed (scripts/setup installs the test tools)")));
    const Ran validated = run(program, arguments + QStringList{installed(file)});
    QVERIFY2(validated.exitCode == 0, qPrintable(validated.output));
    // desktop-file-validate says nothing about a sound file; appstreamcli
    // reports no error or warning (infos and pedantic notes aside).
    if (validator == QLatin1String("desktop-file-validate"))
        QVERIFY2(validated.output.isEmpty(), qPrintable(validated.output));
    else
        QVERIFY2(!validated.output.contains(
                     QRegularExpression(QStringLiteral("^[EW]: "), QRegularExpression::MultilineOption)),
                 qPrintable(validated.output));
}

void TestInstallTree::menuEntryStartsTheInstalledProgram()
{
    QFile file(desktopFile());
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QHash<QString, QString> entry;
    // Key is the text before the first '=', value everything after it. Lines without '=' (group
    // headers, blank lines) are dropped, and a repeated key keeps its last value.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1Char('=')))
            entry.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    }
    // Each required key must be present with a non-empty value; the key's name is the failure
    // message.
    for (const char* key : {"Name", "Comment", "Exec", "Icon", "Categories", "Keywords"})
        QVERIFY2(!entry.value(QLatin1String(key)).isEmpty(), key);
    QCOMPARE(entry.value(QStringLiteral("Icon")), appId);
    // The command the menu runs is the installed program, found on the PATH
    // that holds the prefix's bin folder.
    const QString command = entry.value(QStringLiteral("Exec")).section(QLatin1Char(' '), 0, 0);
    // Only the prefix's bin folder is searched, not the system PATH, so a program of the same name
    // installed elsewhere does not make this pass.
    const QString program = QStandardPaths::findExecutable(command, {installed(QStringLiteral("bin"))});
    QCOMPARE(program, installed(QStringLiteral("bin/quorvane")));
}

void TestInstallTree::iconAtEveryThemeSize()
{
    // The sizes of the hicolor theme that are installed; each PNG must load and be exactly size by
    // size pixels.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString path = installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId));
        const QImage icon(path);
        QVERIFY2(!icon.isNull(), qPrintable(path));
        QCOMPARE(icon.size(), QSize(size, size));
        // Drawn, not blank: the disc covers the middle.
        QVERIFY(qAlpha(icon.pixel(size / 2, size / 2)) == 255);
    }
    const QImage scalable(installed(QStringLiteral("share/icons/hicolor/scalable/apps/") + appId + ".svg"));
    QVERIFY(!scalable.isNull());
}

void TestInstallTree::installedProgramFindsItsLanguagesUnderAnyPrefix()
{
    // A fresh home keeps the program's settings, data and cache away from the user's. The runtime
    // folder is made owner-only because Qt complains about a runtime directory with wider
    // permissions.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("runtime")));
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path() + QStringLiteral("/runtime"));
    // Qt's offscreen platform lets the program start with no display. The logging rules turn off
    // only debug messages of quorvane categories, so the startup line checked below must be logged
    // at a higher level.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QUORVANE_QUIT_AFTER_MS"), QStringLiteral("1500"));
    environment.insert(QStringLiteral("QUORVANE_VERBOSE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorvane.*.debug=false"));
    // Removed so an inherited value cannot point the program at a languages folder; the folder
    // must come from where the program is installed.
    environment.remove(QStringLiteral("QUORVANE_LANGUAGES_DIR"));
    const Ran started =
        run(installed(QStringLiteral("bin/quorvane")), {QStringLiteral("-forcenewinstance")}, environment);
    QVERIFY2(started.exitCode == 0, qPrintable(started.output));
    const QString folder = installed(QStringLiteral("share/quorvane/languages"));
    QVERIFY2(started.output.contains(QStringLiteral("quorvane.startup: languages from ") + folder + QLatin1Char('\n')),
             qPrintable(started.output));
    // The folder must also hold at least one compiled translation, not merely exist.
    QVERIFY(!QDir(folder).entryList({QStringLiteral("*.qm")}, QDir::Files).isEmpty());
}

QTEST_GUILESS_MAIN(TestInstallTree)
#include "tst_installtree.moc"
