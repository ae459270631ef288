// The record beside the data file is read back as written, and read as
// outside input: a record cut short, of another format or counting more
// pages than it holds reads as none (the check then falls back to the
// log's pages), never as a record that would let a foreign log in.

#include "core/store/LogRecord.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestLogRecord : public QObject
{
    Q_OBJECT

private slots:
    void readsBackWhatWasWritten();
    void damagedRecordReadsAsNone_data();
    void damagedRecordReadsAsNone();

private:
    static LogRecord copyingRecord();
};

LogRecord TestLogRecord::copyingRecord()
{
    LogRecord record;
    record.state = LogRecord::State::Copying;
    record.file = FileIdentity::fromParts(2049, 1234567, 40960, 1700000000123456789LL);
    record.generation = {7, 0x11223344, 0x55667788};
    record.copiedFrames = 12;
    record.nonce = 99;
    record.pageCountBefore = 10;
    record.pagesBefore = {{3, 0x0102030405060708ULL}, {11, 0}};
    return record;
}

void TestLogRecord::readsBackWhatWasWritten()
{
    QTemporaryDir folder;
    const QString data = folder.filePath(QStringLiteral("data.db"));
    const LogRecord written = copyingRecord();
    QVERIFY(written.write(data));
    QCOMPARE(QFile(LogRecord::pathFor(data)).permissions() & (QFile::ReadGroup | QFile::ReadOther),
             QFile::Permissions());

    const std::optional<LogRecord> read = LogRecord::read(data);
    QVERIFY(read.has_value());
    QCOMPARE(int(read->state), int(written.state));
    QVERIFY(read->file == written.file);
    QVERIFY(read->generation == written.generation);
    QCOMPARE(read->copiedFrames, written.copiedFrames);
    QCOMPARE(read->nonce, written.nonce);
    QCOMPARE(read->pageCountBefore, written.pageCountBefore);
    QCOMPARE(read->pagesBefore.size(), 2);
    QCOMPARE(read->pagesBefore.at(0).page, 3u);
    QCOMPARE(read->pagesBefore.at(0).digest, 0x0102030405060708ULL);

    LogRecord::remove(data);
    QVERIFY(!LogRecord::read(data).has_value());
}

void TestLogRecord::damagedRecordReadsAsNone_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("cut short") << QStringLiteral("cut");
    QTest::newRow("a byte more") << QStringLiteral("longer");
    QTest::newRow("another format") << QStringLiteral("magic");
    QTest::newRow("an unknown state") << QStringLiteral("state");
    QTest::newRow("more pages counted than held") << QStringLiteral("count");
    QTest::newRow("empty") << QStringLiteral("empty");
}

void TestLogRecord::damagedRecordReadsAsNone()
{
    QFETCH(QString, damage);
    QTemporaryDir folder;
    const QString data = folder.filePath(QStringLiteral("data.db"));
    QVERIFY(copyingRecord().write(data));
    QFile file(LogRecord::pathFor(data));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    // The layout: a length-prefixed magic text (4 + 19 bytes), the format
    // (4), the state (1), ..., the count of pages just before the pages.
    const qsizetype stateAt = 4 + 19 + 4;
    const qsizetype countAt = bytes.size() - 2 * 12 - 4;
    if (damage == QLatin1String("cut"))
        bytes.chop(5);
    else if (damage == QLatin1String("longer"))
        bytes.append('\0');
    else if (damage == QLatin1String("magic"))
        bytes[6] = 'X';
    else if (damage == QLatin1String("state"))
        bytes[stateAt] = char(9);
    else if (damage == QLatin1String("count"))
        bytes[countAt] = char(0x40);
    else
        bytes.clear();
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();

    QVERIFY(!LogRecord::read(data).has_value());
}

QTEST_GUILESS_MAIN(TestLogRecord)
#include "tst_logrecord.moc"
