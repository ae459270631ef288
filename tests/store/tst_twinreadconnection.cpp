// Two readers share one long read only when the second connection sees the
// data file as the first one does: a commit between the moment the twin
// looked and the moment the first connection began must make it refuse.

#include "core/store/SqlDb.h"
#include "core/store/TwinReadConnection.h"
#include "tests/store/StoreFixture.h"

#include <QFile>
#include <QTest>

#include <sqlite3.h>

#include <memory>

namespace {

// The number of profiles as connection sees the file.
int profileCount(sqlite3* connection)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(connection, "SELECT COUNT(*) FROM projects", -1, &statement, nullptr);
    const int count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    return count;
}

} // namespace

class TestTwinReadConnection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void seesTheFileAsTheOtherConnectionDoes_data();
    void seesTheFileAsTheOtherConnectionDoes();
    void aFileThatCannotBeOpenedIsRefused();

private:
    std::unique_ptr<StoreFixture> m_fixture;
    QString m_path;
};

void TestTwinReadConnection::init()
{
    m_fixture = std::make_unique<StoreFixture>();
    m_path = m_fixture->defaultDataFile();
    QVERIFY(m_fixture->openStore(m_path));
    QVERIFY(StoreFixture::execute(m_path, QStringLiteral("INSERT INTO projects(pro_url) VALUES('a.example')")));
}

void TestTwinReadConnection::cleanup()
{
    SqlDb::resetInstance();
    m_fixture.reset();
}

void TestTwinReadConnection::seesTheFileAsTheOtherConnectionDoes_data()
{
    QTest::addColumn<QString>("commitAt");
    QTest::addColumn<bool>("same");
    QTest::newRow("nothing committed") << QString() << true;
    QTest::newRow("committed before the twin looked") << QStringLiteral("before") << true;
    // Both see that commit, but the twin cannot tell it from one the other
    // connection missed.
    QTest::newRow("committed before the other began") << QStringLiteral("between") << false;
    QTest::newRow("committed after the other began") << QStringLiteral("after") << false;
}

void TestTwinReadConnection::seesTheFileAsTheOtherConnectionDoes()
{
    QFETCH(QString, commitAt);
    QFETCH(bool, same);
    const QString insert = QStringLiteral("INSERT INTO projects(pro_url) VALUES('%1.example')").arg(commitAt);
    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(m_path).constData(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> closeOther(other, sqlite3_close);
    if (commitAt == QLatin1String("before"))
        QVERIFY(StoreFixture::execute(m_path, insert));
    TwinReadConnection twin(m_path);
    QVERIFY(twin.markBeforeOther());
    if (commitAt == QLatin1String("between"))
        QVERIFY(StoreFixture::execute(m_path, insert));
    QVERIFY(TwinReadConnection::beginRead(other));
    if (commitAt == QLatin1String("after"))
        QVERIFY(StoreFixture::execute(m_path, insert));
    QCOMPARE(twin.beginSameAsOther(), same);
    // Where the twin says so, both read the same rows.
    if (same)
        QCOMPARE(profileCount(twin.handle()), profileCount(other));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
}

void TestTwinReadConnection::aFileThatCannotBeOpenedIsRefused()
{
    TwinReadConnection twin(m_fixture->homePath() + QStringLiteral("/missing/none.db"));
    QVERIFY(!twin.markBeforeOther());
    QVERIFY(!twin.beginSameAsOther());
}

QTEST_GUILESS_MAIN(TestTwinReadConnection)
#include "tst_twinreadconnection.moc"
