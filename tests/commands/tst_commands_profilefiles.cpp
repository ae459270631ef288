// The profile file commands without a window: a profile data file is read
// whole or refused whole (the user told why, the data file unchanged), an
// import counts as running until it ends, and nothing is imported while a
// check runs.

#include "tests/commands/CommandBench.h"

#include "app/commands/ProfileFileCommands.h"
#include "dialogs/profilefiles/ProfileListFile.h"
#include "tests/store_competitors_proxies/ProfileDataFixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>

using namespace commandtests;

// Each slot runs against a fresh bench whose session starts with two profiles, so counts of 2 mean
// nothing was imported.
class TestProfileFileCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dataFileIsImportedWhole();
    void brokenDataFilesAreRefused_data();
    void brokenDataFilesAreRefused();
    void nothingIsImportedWhileACheckRuns();
    void listFileRefusalSaysWhy_data();
    void listFileRefusalSaysWhy();

private:
    // Writes the bytes into the fixture's home. It returns an empty path if the file cannot be
    // opened or the write falls short.
    QString writeFile(const QString& name, const QByteArray& bytes) const;
    QString dataFile() const { return m_bench.fixture->defaultDataFile(); }

    CommandBench m_bench;
    std::unique_ptr<ProfileFileCommands> m_commands;
};

void TestProfileFileCommands::init()
{
    START_BENCH(m_bench);
    m_commands = std::make_unique<ProfileFileCommands>(m_bench.session.get(), m_bench.selection.get(),
                                                       m_bench.guard.get(), m_bench.parent.get());
}

void TestProfileFileCommands::cleanup()
{
    m_commands.reset();
    FINISH_BENCH(m_bench);
}

QString TestProfileFileCommands::writeFile(const QString& name, const QByteArray& bytes) const
{
    // Empty bytes still give a path, because writing 0 bytes returns 0, which equals the size.
    const QString path = m_bench.fixture->homePath() + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

void TestProfileFileCommands::dataFileIsImportedWhole()
{
    // Emitted once the imported data is in place. The test waits on it as the end of the import.
    QSignalSpy loads(m_commands.get(), &ProfileFileCommands::resultsLoadRequested);
    // Answers in the order asked: the introduction box, the file chooser's path, and the finish
    // box, as the titles checked below confirm.
    ModalSeam::queueAnswer(QMessageBox::Ok);
    ModalSeam::queueAnswer(ProfileDataFixture::path());
    ModalSeam::queueAnswer(QMessageBox::Ok);
    m_commands->importDataFile();
    // It runs in steps between turns of the event loop; meanwhile commands that write wait.
    QVERIFY(m_bench.guard->isImporting());
    // While importing, the guard also refuses changes, the same way it does during a check.
    QVERIFY(m_bench.guard->refusedChangeWhileChecking());
    // QTRY keeps the event loop turning, so the import's steps run while the test waits, for up to
    // 30 s.
    QTRY_COMPARE_WITH_TIMEOUT(loads.count(), 1, 30000);
    QVERIFY(!m_bench.guard->isImporting());
    QCOMPARE(CommandBench::titles(),
             QStringList({"Import Profiles From PD File", "Choose Profile Data File", "Import Finished"}));
    QCOMPARE(ModalSeam::lastCall().text, QStringLiteral("Import data successfully!"));
    // The session was loaded anew before the message: its profiles are the stored ones.
    QCOMPARE(m_bench.session->profileCount(),
             m_bench.column(QStringLiteral("SELECT COUNT(*) FROM projects")).value(0).toInt());
    // The two profiles the bench starts with plus the fixture's project rows.
    QCOMPARE(m_bench.session->profileCount(), 2 + ProfileDataFixture::projectRows);
}

void TestProfileFileCommands::brokenDataFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QByteArray valid = ProfileDataFixture::bytes();
    // Extra statements are inserted just before COMMIT, so they sit inside the file's own
    // transaction text.
    const qsizetype commit = valid.indexOf("COMMIT;");
    // Each row inserts into its own copy, because insert changes the array in place and valid is
    // reused by the other rows.
    QTest::newRow("another statement") << QByteArray(valid).insert(commit, "DELETE FROM projects;\r\n")
                                       << QStringLiteral("line 12: \"insert\" expected");
    QTest::newRow("another table") << QByteArray(valid).insert(
                                          commit, "insert or ignore into proxy (\"address\") values ('evil');\r\n")
                                   << QStringLiteral("line 12: unknown table \"proxy\"");
    // Cutting 40 bytes before COMMIT ends the file inside a quoted value, with no COMMIT after it.
    QTest::newRow("truncated without COMMIT")
        << valid.left(commit - 40) << QStringLiteral("line 11: a quoted value is not closed");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("line 1: the file holds no statement");
    // Blanks and line ends alone count as no statement, the same as an empty file.
    QTest::newRow("blanks only") << QByteArray(" \r\n\r\n\t") << QStringLiteral("line 1: the file holds no statement");
    // A lone 0xE9 byte is not valid UTF-8, so the line holding that value is refused.
    QTest::newRow("not UTF-8") << QByteArray(valid).replace("summer sale", "\xe9t\xe9 sale")
                               << QStringLiteral("line 10: the text is not UTF-8");
}

void TestProfileFileCommands::brokenDataFilesAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    // Snapshot of the stored rows, so that the refused import can be shown to have changed none of
    // them.
    const QStringList before = ProfileDataFixture::storedRows(dataFile());
    const QString path = writeFile(QStringLiteral("broken.pd"), bytes);
    QSignalSpy loads(m_commands.get(), &ProfileFileCommands::resultsLoadRequested);

    // The refusal is also logged as a warning. ignoreMessage swallows it and fails the test if it
    // never appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^profile data file refused: ")));
    ModalSeam::queueAnswer(QMessageBox::Ok);
    ModalSeam::queueAnswer(path);
    ModalSeam::queueAnswer(QMessageBox::Ok);
    m_commands->importDataFile();
    // The import runs asynchronously, so the test waits until the third box, the refusal, has been
    // recorded.
    QTRY_COMPARE_WITH_TIMEOUT(ModalSeam::calls().size(), 3, 30000);
    const ModalSeam::Call box = ModalSeam::lastCall();
    QCOMPARE(box.kind, ModalSeam::Kind::Critical);
    QCOMPARE(box.title, QStringLiteral("Invalid Data File"));
    // The box text is HTML, so the reason is escaped: "insert" with its quotes becomes
    // &quot;insert&quot;.
    QCOMPARE(box.text, QStringLiteral("Import data error, please choose a valid profile data file!<br><br>") +
                           reason.toHtmlEscaped());
    QCOMPARE(ProfileDataFixture::storedRows(dataFile()), before);
    QCOMPARE(m_bench.session->profileCount(), 2);
    // A refused file never asks for results to be loaded.
    QCOMPARE(loads.count(), 0);
    // The importing state ends on refusal as well as on success.
    QVERIFY(!m_bench.guard->isImporting());
    QVERIFY(m_bench.parent->isEnabled());
}

void TestProfileFileCommands::nothingIsImportedWhileACheckRuns()
{
    m_bench.checkRunning = true;
    // Each import command gives its own status note instead of a box, and asks for no file.
    m_commands->importDataFile();
    m_commands->importListFile();
    QVERIFY(ModalSeam::calls().isEmpty());
    QCOMPARE(m_bench.statusNotes.size(), 2);
    QCOMPARE(m_bench.statusNotes.first(),
             QStringLiteral("Quorvane is updating rankings now: wait until it ends or cancel it first."));
}

void TestProfileFileCommands::listFileRefusalSaysWhy_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // null: no file
    QTest::addColumn<QString>("text");     // %1: the file
    // The bytes are null, so no file is written and the chosen path does not exist.
    QTest::newRow("missing") << "missing.csv" << QByteArray() << "This file is invalid, please select a valid file!";
    // The file is one byte over the limit, which is refused before its contents are read.
    QTest::newRow("one byte over 4 MB") << "huge.csv" << QByteArray(ProfileListFile::maxFileBytes + 1, 'a')
                                        << "The profiles of <b>%1</b> were not imported.<br>It is larger than 4 MB, "
                                           "more than such a list ever needs.";
    // The length is given because the literal holds zero bytes, which would otherwise end it after
    // its first character.
    QTest::newRow("UTF-16 without a byte-order mark")
        << "unicode.csv" << QByteArray("s\0i\0t\0e\0,\0k\0\n\0", 14)
        << "The profiles of <b>%1</b> were not imported.<br>It holds no text: it is a binary file, or text saved as "
           "UTF-16 without a byte-order mark. Save the list as UTF-8 text and import it again.";
}

void TestProfileFileCommands::listFileRefusalSaysWhy()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // For a null row the path is built without writing anything.
    const QString path =
        bytes.isNull() ? m_bench.fixture->homePath() + QLatin1Char('/') + name : writeFile(name, bytes);
    ModalSeam::queueAnswer(QMessageBox::Ok);
    ModalSeam::queueAnswer(path);
    ModalSeam::queueAnswer(QMessageBox::Ok);
    m_commands->importListFile();
    QCOMPARE(CommandBench::titles(), QStringList({"Import Profiles From CSV/TXT File", "Select File", "Invalid File"}));
    QCOMPARE(ModalSeam::lastCall().kind, ModalSeam::Kind::Critical);
    // The path is HTML-escaped before it fills %1, as the box text is HTML.
    QCOMPARE(ModalSeam::lastCall().text, text.arg(path.toHtmlEscaped()));
    QCOMPARE(m_bench.session->profileCount(), 2);
}

QTEST_MAIN(TestProfileFileCommands)
#include "tst_commands_profilefiles.moc"
