// Profile notes (one per profile and day) and result notes on result rows.
#include "tests/store_records/RecordsFixture.h"

#include <QDate>
#include <QtTest>

namespace {

// Profile used by every note test unless a call names another one.
const QString kUrl = QStringLiteral("a.com");

// Lines of a note text, sorted: the statements ask for no order, so rows
// come in whatever order the data file's indexes give.
QStringList sortedLines(const QString& text)
{
    // Multi-line results are joined with newlines, so each line here is one note or one keyword
    // entry.
    QStringList lines = text.split(QLatin1Char('\n'));
    lines.sort();
    return lines;
}

} // namespace

// Each slot works on a fresh fixture made in init, so note and result rows never carry over
// between tests.
class TestSqlDbNotes : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_db = std::make_unique<RecordsFixture>(); }
    void cleanup() { m_db.reset(); }

    void profileNoteOncePerDay();
    void profileNoteTextsRoundTrip_data();
    void profileNoteTextsRoundTrip();
    void updateAndRemoveOnlyTouchTheirDay();
    void resultNotesOfAKeyword();
    void oldNotesOfAProfileSkipEmptyNotes();
    void updateNoteForItemChangesOneRow();

private:
    // Adds one result row with rank 1 at the given time. A null QVariant note stores NULL, and an
    // empty string stores empty text.
    void add(const QString& keyword, const QString& key, const QString& time, const QVariant& note,
             const QString& url = kUrl)
    {
        m_db->addResult(url, keyword, key, 1, time, note);
    }

    std::unique_ptr<RecordsFixture> m_db;
};

// The first non-empty note of a profile and day is kept. Later appends for that day succeed but
// change nothing. Days and profiles are separate keys.
void TestSqlDbNotes::profileNoteOncePerDay()
{
    SqlDb* store = m_db->store();
    QVERIFY(!store->isProfileNoteExist(kUrl, QStringLiteral("2024-05-02")));
    QVERIFY(store->appendProfileNote(kUrl, QStringLiteral("2024-05-02"), QStringLiteral("")));
    // An empty note writes no row at all.
    QCOMPARE(m_db->count(QStringLiteral("note")), 0);

    QVERIFY(store->appendProfileNote(kUrl, QStringLiteral("2024-05-02"), QStringLiteral("first")));
    QVERIFY(store->appendProfileNote(kUrl, QStringLiteral("2024-05-02"), QStringLiteral("second")));
    QVERIFY(store->appendProfileNote(kUrl, QStringLiteral("2024-04-30"), QStringLiteral("earlier")));
    QVERIFY(store->appendProfileNote(QStringLiteral("b.com"), QStringLiteral("2024-05-02"), QStringLiteral("other")));
    QVERIFY(store->isProfileNoteExist(kUrl, QStringLiteral("2024-05-02")));
    QCOMPARE(store->noteForProfile(kUrl, QStringLiteral("2024-05-02")), QStringLiteral("first"));
    // Both getters read the same stored note.
    QCOMPARE(store->profileNoteValue(kUrl, QStringLiteral("2024-05-02")), QStringLiteral("first"));
    // Table order, not sorted.
    QCOMPARE(store->noteDateListForProfile(kUrl),
             (QStringList{QStringLiteral("2024-05-02"), QStringLiteral("2024-04-30")}));
    // A day without a note gives an empty string, not an error.
    QCOMPARE(store->noteForProfile(kUrl, QStringLiteral("2024-05-03")), QStringLiteral(""));
    QVERIFY(store->noteDateListForProfile(QStringLiteral("nowhere.com")).isEmpty());
}

void TestSqlDbNotes::profileNoteTextsRoundTrip_data()
{
    addAwkwardTextRows();
}

void TestSqlDbNotes::profileNoteTextsRoundTrip()
{
    QFETCH(QString, text);
    SqlDb* store = m_db->store();
    const QString url = QStringLiteral("www.") + text + QStringLiteral(".com");
    const QString content = text + QStringLiteral("\nsecond line");
    // The content holds a newline, which must be stored and returned unchanged.
    QVERIFY(store->appendProfileNote(url, QStringLiteral("2024-05-02"), content));
    QCOMPARE(store->noteForProfile(url, QStringLiteral("2024-05-02")), content);
    QVERIFY(store->updateProfileNote(url, QStringLiteral("2024-05-02"), text));
    QCOMPARE(store->noteForProfile(url, QStringLiteral("2024-05-02")), text);
    // The update replaced the content in the existing row rather than adding a second one.
    QCOMPARE(m_db->count(QStringLiteral("note")), 1);
}

void TestSqlDbNotes::updateAndRemoveOnlyTouchTheirDay()
{
    SqlDb* store = m_db->store();
    QVERIFY(store->appendProfileNote(kUrl, QStringLiteral("2024-05-01"), QStringLiteral("one")));
    QVERIFY(store->appendProfileNote(kUrl, QStringLiteral("2024-05-02"), QStringLiteral("two")));

    // Nothing is created for a day without a note.
    QVERIFY(store->updateProfileNote(kUrl, QStringLiteral("2024-05-09"), QStringLiteral("x")));
    QCOMPARE(m_db->count(QStringLiteral("note")), 2);
    // An emptied note keeps its row and its day stays listed.
    QVERIFY(store->updateProfileNote(kUrl, QStringLiteral("2024-05-01"), QStringLiteral("")));
    QVERIFY(store->isProfileNoteExist(kUrl, QStringLiteral("2024-05-01")));
    QCOMPARE(store->noteDateListForProfile(kUrl).size(), 2);

    // Only the named day's row is deleted.
    QVERIFY(store->removeProfileNote(kUrl, QStringLiteral("2024-05-02")));
    QCOMPARE(store->noteDateListForProfile(kUrl), QStringList{QStringLiteral("2024-05-01")});
    // Removing a day that has no note still succeeds.
    QVERIFY(store->removeProfileNote(kUrl, QStringLiteral("2024-05-09")));
    QCOMPARE(m_db->count(QStringLiteral("note")), 1);
}

// noteForKeyword gathers the notes of one keyword's result rows on the given day, across all
// engine keys, and joins them with newlines. NULL notes are skipped, and a row of another keyword
// never counts.
void TestSqlDbNotes::resultNotesOfAKeyword()
{
    SqlDb* store = m_db->store();
    const QString google = QStringLiteral("Google_USA_English");
    const QString bing = QStringLiteral("Bing_USA_English");
    add(QStringLiteral("shoes"), google, QStringLiteral("2024-05-01 09:00:00"), QStringLiteral("check title"));
    add(QStringLiteral("shoes"), bing, QStringLiteral("2024-05-01 10:00:00"), QStringLiteral("new links"));
    add(QStringLiteral("shoes"), google, QStringLiteral("2024-05-02 00:00:00"), QStringLiteral(""));
    add(QStringLiteral("shoes"), bing, QStringLiteral("2024-05-02 10:00:00"), QVariant());
    add(QStringLiteral("shoes"), google, QStringLiteral("2024-05-03 10:00:00"), QStringLiteral("next day"));
    add(QStringLiteral("boots"), google, QStringLiteral("2024-05-01 10:00:00"), QStringLiteral("other keyword"));

    // The first day has two notes from two engine keys; the row of the other keyword on that day
    // stays out.
    QCOMPARE(sortedLines(store->noteForKeyword(kUrl, QStringLiteral("shoes"), QDate(2024, 5, 1))),
             (QStringList{QStringLiteral("check title"), QStringLiteral("new links")}));
    // An empty note (not NULL) is a line of its own; the next day's row stays out.
    QCOMPARE(store->noteForKeyword(kUrl, QStringLiteral("shoes"), QDate(2024, 5, 2)), QStringLiteral(""));
    // Confirms the fixture stored empty text, not NULL, for that row. The empty result above is
    // therefore the empty note's line, and the NULL row added nothing.
    QCOMPARE(m_db->column(QStringLiteral("SELECT COUNT(*) FROM engines WHERE note=''")),
             QStringList{QStringLiteral("1")});
    // A day with no rows at all also gives an empty string.
    QCOMPARE(store->noteForKeyword(kUrl, QStringLiteral("shoes"), QDate(2024, 5, 4)), QStringLiteral(""));
    // One day per row with a non-NULL note: of five rows, the NULL one is left out, and the first
    // day appears twice.
    QStringList days = store->noteDateListForKeyword(kUrl, QStringLiteral("shoes"));
    days.sort();
    QCOMPARE(days, (QStringList{QStringLiteral("2024-05-01"), QStringLiteral("2024-05-01"),
                                QStringLiteral("2024-05-02"), QStringLiteral("2024-05-03")}));
    // Another profile has no rows for this keyword.
    QVERIFY(store->noteDateListForKeyword(QStringLiteral("b.com"), QStringLiteral("shoes")).isEmpty());
}

// oldNoteContentForProfile lists "keyword: note" lines for the profile's result rows on a day and
// skips empty notes. It also ignores other profiles.
void TestSqlDbNotes::oldNotesOfAProfileSkipEmptyNotes()
{
    SqlDb* store = m_db->store();
    QStringList days;
    const QString google = QStringLiteral("Google_USA_English");
    add(QStringLiteral("shoes"), google, QStringLiteral("2024-05-01 09:00:00"), QStringLiteral("check title"));
    add(QStringLiteral("boots"), google, QStringLiteral("2024-05-01 10:00:00"), QStringLiteral("new links"));
    add(QStringLiteral("hats"), google, QStringLiteral("2024-05-01 11:00:00"), QStringLiteral(""));
    add(QStringLiteral("caps"), google, QStringLiteral("2024-05-02 00:00:00"), QStringLiteral("next day"));
    add(QStringLiteral("socks"), google, QStringLiteral("2024-05-01 12:00:00"), QStringLiteral("elsewhere"),
        QStringLiteral("b.com"));

    QCOMPARE(sortedLines(store->oldNoteContentForProfile(kUrl, QStringLiteral("2024-05-01"))),
             (QStringList{QStringLiteral("boots: new links"), QStringLiteral("shoes: check title")}));
    QCOMPARE(store->oldNoteContentForProfile(kUrl, QStringLiteral("2024-04-30")), QStringLiteral(""));
    // A malformed day matches nothing and gives an empty string.
    QCOMPARE(store->oldNoteContentForProfile(kUrl, QStringLiteral("not a day")), QStringLiteral(""));
    // hats has an empty note, so of the four rows on this profile three days are listed, the first
    // day twice.
    days = store->oldNoteDateListForProfile(kUrl);
    days.sort();
    QCOMPARE(days,
             (QStringList{QStringLiteral("2024-05-01"), QStringLiteral("2024-05-01"), QStringLiteral("2024-05-02")}));
}

// The row is chosen by profile, keyword, engine name, language and exact time. The two other rows
// differ only in time or in language, so they stay untouched.
void TestSqlDbNotes::updateNoteForItemChangesOneRow()
{
    SqlDb* store = m_db->store();
    const QString google = QStringLiteral("Google_USA_English");
    add(QStringLiteral("shoes"), google, QStringLiteral("2024-05-01 09:00:00"), QVariant());
    add(QStringLiteral("shoes"), google, QStringLiteral("2024-05-02 09:00:00"), QVariant());
    add(QStringLiteral("shoes"), QStringLiteral("Google_USA_Spanish"), QStringLiteral("2024-05-01 09:00:00"),
        QVariant());
    // The note contains a quote, a line-comment marker and a non-ASCII letter, which must all be
    // stored literally.
    const QString note = QStringLiteral("it's up; -- ü");
    QVERIFY(store->updateNoteForItem(note, kUrl, QStringLiteral("shoes"), QStringLiteral("Google"),
                                     QStringLiteral("USA_English"), QStringLiteral("2024-05-01 09:00:00")));
    QCOMPARE(m_db->column(QStringLiteral("SELECT note FROM engines WHERE note IS NOT NULL")), QStringList{note});
    // The updated note is read back through the day lookup, which only sees non-NULL notes.
    QCOMPARE(store->noteForKeyword(kUrl, QStringLiteral("shoes"), QDate(2024, 5, 1)), note);
}

QTEST_GUILESS_MAIN(TestSqlDbNotes)
#include "tst_sqldbnotes.moc"
