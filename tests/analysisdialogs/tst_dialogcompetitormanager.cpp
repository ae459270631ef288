// The competitor manager: the own rank against a competitor's for a chosen
// day, read exactly as stored, and the competitor list it keeps per profile.

#include "core/catalog/EngineLabels.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "dialogs/competitors/DialogCompetitorManager.h"
#include "dialogs/summary/KeywordsSummaryTable.h"
#include "gui/ModalSeam.h"
#include "tests/analysisdialogs/AnalysisFixture.h"
#include "tests/commands/EventLoopGaps.h"
#include "tests/profiledialogs/StrictSeam.h"
#include "tests/support/FileTrouble.h"
#include "tests/support/RefusedTextPrompt.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

namespace {

// The profile under test and two competitors. A competitor is matched by comparing this exact text
// with the part of a stored entry before "( # )".
const QString kSite = QStringLiteral("site.example");
const QString kRival = QStringLiteral("rival.example");
const QString kOther = QStringLiteral("other.example");
// Engine variant keys as the profile stores them. The table headers show them through
// simpleTextForEngine, never as raw keys.
const QString kGoogle = QStringLiteral("Google_USA_English");
const QString kGoogleUk = QStringLiteral("Google_United Kingdom_English");
const QString kYahoo = QStringLiteral("Yahoo_USA_English");
const QString kBing = QStringLiteral("Bing_USA_English");
// The day most rows are stored on. Tests switch to it with chooseDay, and the day before gives a
// second set of stored results.
const QDate kDay(2024, 1, 30);

// Builds one stored competitor entry: the competitor text, the "( # )" separator, then the
// position. For example, entry(kRival, 7) gives "rival.example( # )7". A position of 0 is what
// gets stored for a competitor that was looked for and not found.
QString entry(const QString& competitor, int position)
{
    return competitor + QStringLiteral("( # )") + QString::number(position);
}

// Renders an icon at 16×16 into an image, so two icons can be compared pixel by pixel with
// QCOMPARE.
QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage();
}

// Loads an icon from a Qt resource path and renders it the same way, giving the image a cell's
// icon is expected to match.
QImage resourceIcon(const char* path)
{
    return iconImage(QIcon(QString::fromLatin1(path)));
}

} // namespace

// Qt Test case. Each private slot is a test, and init and cleanup run around every one, so each
// test starts from a new AnalysisFixture under a strict modal seam.
class TestDialogCompetitorManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tableShowsTheStoredPositionsOfTheChosenDay();
    void ownRankCells_data();
    void ownRankCells();
    void keywordIconTellsWhetherTheDayIsToday();
    void groupEngineModeListsOnlyUngroupedKeywords();
    void noCompetitorLeavesTheTableEmpty();
    void addingCompetitors_data();
    void addingCompetitors();
    void refusedCompetitorIsAskedForAgainWithWhatWasTyped();
    void removingCompetitors();
    void calendarMarksDaysWithCompetitorResults();
    void rankColumnsSortNotFoundLast();
    void closingWhileFillingIsSafe();

private:
    std::unique_ptr<DialogCompetitorManager> openManager();
    QStandardItemModel* model(DialogCompetitorManager& dialog) const;
    QComboBox* combo(DialogCompetitorManager& dialog, const char* name) const;
    void chooseDay(DialogCompetitorManager& dialog, const QDate& day);
    // The cell of a keyword's row under the column headed header (the
    // competitor column of a variant is the one after its label).
    QStandardItem* cell(DialogCompetitorManager& dialog, const QString& keyword, const QString& header,
                        bool competitorColumn = false) const;
    QStringList competitorsStored() const;

    // Data store for one test. It is created in init and destroyed in cleanup, after the session
    // that reads it.
    std::unique_ptr<AnalysisFixture> m_fixture;
    // Session over the fixture's store, made by openManager. It is reset first in cleanup, before
    // the fixture whose store it was built on.
    std::unique_ptr<ProfileSession> m_session;
};

// StrictSeam::begin is called before the fixture exists, so anything done through the seam during
// the test is covered by the report StrictSeam::end returns in cleanup.
void TestDialogCompetitorManager::init()
{
    StrictSeam::begin();
    m_fixture = std::make_unique<AnalysisFixture>();
}

// Tears down in dependency order: session, then fixture, then the strict seam. The test fails if
// the seam reports problems or if a busy cursor is still set, which also covers a dialog destroyed
// while it was filling.
void TestDialogCompetitorManager::cleanup()
{
    m_session.reset();
    m_fixture.reset();
    const QString problems = StrictSeam::end();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    QVERIFY(!QApplication::overrideCursor());
}

// Builds a session over the fixture's store, loads its profiles, and shows a parentless manager
// for it. It then waits up to 10 s for the first fill to end. A timeout only warns, so the test's
// own checks report what is missing. The session stays in m_session, so it outlives the dialog the
// test holds.
std::unique_ptr<DialogCompetitorManager> TestDialogCompetitorManager::openManager()
{
    m_session = std::make_unique<ProfileSession>(m_fixture->store());
    m_session->loadProfiles();
    auto dialog = std::make_unique<DialogCompetitorManager>(m_session.get(), nullptr);
    dialog->show();
    // The fill already runs from construction and advances across event loop turns. qWaitFor
    // processes events while it polls isRefreshing; a plain sleep would never let the fill finish.
    if (!QTest::qWaitFor([&dialog] { return !dialog->isRefreshing(); }, 10000))
        qWarning("the table was still filling after 10 s");
    return dialog;
}

// Reaches the model through the dialog's first KeywordsSummaryTable child. qobject_cast gives null
// if that model is not a QStandardItemModel.
QStandardItemModel* TestDialogCompetitorManager::model(DialogCompetitorManager& dialog) const
{
    return qobject_cast<QStandardItemModel*>(dialog.findChild<KeywordsSummaryTable*>()->model());
}

// Finds a combo box by object name, such as "comboBoxCompetitorUrl" or "comboBoxProfile". Returns
// null if no child has that name.
QComboBox* TestDialogCompetitorManager::combo(DialogCompetitorManager& dialog, const char* name) const
{
    return dialog.findChild<QComboBox*>(QString::fromLatin1(name));
}

// Selects a day on the dialog's calendar and waits for the refill that the selection starts.
// QVERIFY inside this void helper returns only from the helper: a timeout marks the test failed,
// but the caller keeps running.
void TestDialogCompetitorManager::chooseDay(DialogCompetitorManager& dialog, const QDate& day)
{
    dialog.findChild<QCalendarWidget*>(QStringLiteral("calendarWidget"))->setSelectedDate(day);
    QVERIFY(QTest::qWaitFor([&dialog] { return !dialog.isRefreshing(); }, 10000));
}

// Finds the keyword in column 0, then the first header from column 1 on that equals header. It
// returns that cell, or the next one when competitorColumn is set. With headers "Keywords", g,
// "compe", the header g gives column 1, or column 2 for its competitor. Every competitor column is
// headed "compe", so only variant labels work as header. Returns null if the keyword or header is
// absent.
QStandardItem* TestDialogCompetitorManager::cell(DialogCompetitorManager& dialog, const QString& keyword,
                                                 const QString& header, bool competitorColumn) const
{
    QStandardItemModel* table = model(dialog);
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, 0)->text() != keyword)
            continue;
        for (int column = 1; column < table->columnCount(); ++column) {
            if (table->horizontalHeaderItem(column)->text() == header)
                return table->item(row, column + (competitorColumn ? 1 : 0));
        }
    }
    return nullptr;
}

// Reads kSite's competitor list straight from the store, apart from what the dialog lists, so
// tests can tell stored from shown.
QStringList TestDialogCompetitorManager::competitorsStored() const
{
    return m_fixture->store()->competitorListOfProfile(kSite);
}

void TestDialogCompetitorManager::tableShowsTheStoredPositionsOfTheChosenDay()
{
    // Keys out of engine order, and a variant (Google UK) without a row that
    // day: each result must land under its own variant.
    m_fixture->addProfile(kSite, {kBing, kGoogle, kYahoo, kGoogleUk}, {kRival, kOther});
    m_fixture->addKeyword(kSite, QStringLiteral("alpha"));
    m_fixture->addKeyword(kSite, QStringLiteral("beta"));
    // alpha on the first variant that day: own rank 3, rival at 7, the other competitor at 12.
    m_fixture->addRow(kSite, "alpha", kGoogle, kDay, 3, {entry(kRival, 7), entry(kOther, 12)});
    // Own 0 means not found within the depth. The rival's stored 0 means it was looked for and not
    // found.
    m_fixture->addRow(kSite, "alpha", kBing, kDay, 0, {entry(kOther, 4), entry(kRival, 0)});
    // Own -1 is a failed check. With no entries, the competitors were not looked for in this row.
    m_fixture->addRow(kSite, "alpha", kYahoo, kDay, -1);
    // The day before: rival at 1, and no entry for the other competitor.
    m_fixture->addRow(kSite, "alpha", kGoogle, kDay.addDays(-1), 50, {entry(kRival, 1)});
    // beta has no row for this variant on kDay, so that day shows it as not checked.
    m_fixture->addRow(kSite, "beta", kGoogle, kDay.addDays(-1), 9, {entry(kRival, 2)});
    // Own 21, with an entry whose competitor text differs from kRival only in letter case.
    m_fixture->addRow(kSite, "beta", kGoogleUk, kDay, 21, {entry(QStringLiteral("RIVAL.example"), 5)});

    auto dialog = openManager();
    // The first competitor of the stored list is the one selected on opening.
    QCOMPARE(combo(*dialog, "comboBoxCompetitorUrl")->currentText(), kRival);
    chooseDay(*dialog, kDay);

    QStandardItemModel* table = model(*dialog);
    QStringList headers;
    for (int column = 0; column < table->columnCount(); ++column)
        headers.append(table->horizontalHeaderItem(column)->text());
    const QString google = simpleTextForEngine(kGoogle);
    const QString googleUk = simpleTextForEngine(kGoogleUk);
    const QString yahoo = simpleTextForEngine(kYahoo);
    const QString bing = simpleTextForEngine(kBing);
    // Columns follow engine order, not the order the profile lists its keys in, and each variant
    // label is followed by its "compe" column. Four variants give nine columns with the keyword
    // column.
    QCOMPARE(headers, (QStringList{"Keywords", google, "compe", googleUk, "compe", yahoo, "compe", bing, "compe"}));
    // One row per keyword, however many result rows each keyword has.
    QCOMPARE(table->rowCount(), 2);

    QCOMPARE(cell(*dialog, "alpha", google)->text(), QStringLiteral("3"));
    QCOMPARE(cell(*dialog, "alpha", google, true)->text(), QStringLiteral("7"));
    // An own rank of 0 shows as "Not in" followed by the result depth; ownRankCells checks this
    // with depth 50.
    QCOMPARE(cell(*dialog, "alpha", bing)->text(), QStringLiteral("Not in 100"));
    // The competitor was looked for and not found: its stored 0 shows.
    QCOMPARE(cell(*dialog, "alpha", bing, true)->text(), QStringLiteral("0"));
    // An own rank of -1 shows as a failed check.
    QCOMPARE(cell(*dialog, "alpha", yahoo)->text(), QStringLiteral("Update Failed"));
    // A check without competitor mode stored no entry for it: not checked,
    // which is no "Not in 100".
    QCOMPARE(cell(*dialog, "alpha", yahoo, true)->text(), QStringLiteral("-"));
    QCOMPARE(cell(*dialog, "alpha", yahoo, true)->toolTip(), QStringLiteral("Not checked yet"));
    // A variant without a result that day was not checked that day.
    for (const auto& [keyword, header] : {std::pair{"alpha", googleUk}, {"beta", google}}) {
        for (const bool competitorColumn : {false, true}) {
            const QStandardItem* notChecked = cell(*dialog, keyword, header, competitorColumn);
            QVERIFY2(notChecked, keyword);
            QCOMPARE(notChecked->text(), QStringLiteral("-"));
            QCOMPARE(notChecked->toolTip(), QStringLiteral("Not checked yet"));
        }
    }
    QCOMPARE(cell(*dialog, "beta", googleUk)->text(), QStringLiteral("21"));
    // Entries name the competitor exactly as listed.
    QCOMPARE(cell(*dialog, "beta", googleUk, true)->text(), QStringLiteral("-"));

    // The other competitor, and another day.
    combo(*dialog, "comboBoxCompetitorUrl")->setCurrentIndex(1);
    QVERIFY(QTest::qWaitFor([&dialog] { return !dialog->isRefreshing(); }));
    QCOMPARE(cell(*dialog, "alpha", google, true)->text(), QStringLiteral("12"));
    QCOMPARE(cell(*dialog, "alpha", bing, true)->text(), QStringLiteral("4"));
    // Switching the day keeps kOther as the chosen competitor.
    chooseDay(*dialog, kDay.addDays(-1));
    QCOMPARE(cell(*dialog, "alpha", google)->text(), QStringLiteral("50"));
    // The other competitor was added after that day's checks.
    QCOMPARE(cell(*dialog, "alpha", google, true)->text(), QStringLiteral("-"));
    // beta has a row on this day, though it had none for this variant on kDay.
    QCOMPARE(cell(*dialog, "beta", google)->text(), QStringLiteral("9"));
    QVERIFY(cell(*dialog, "alpha", bing));
    // alpha had no row for this variant the day before, so the cell exists but reads "-".
    QCOMPARE(cell(*dialog, "alpha", bing)->text(), QStringLiteral("-"));
    // Nothing was written.
    QCOMPARE(competitorsStored(), (QStringList{kRival, kOther}));
}

// Rows probe each background band at its edges: 1 and 10 in one colour, 11 and 30 in the next, 31
// and 100 in a third, and 0 and -1 on white. The text for 0 follows the depth option, and only the
// -1 row carries the notice icon.
void TestDialogCompetitorManager::ownRankCells_data()
{
    QTest::addColumn<int>("rank");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("noticeIcon");

    const QColor green(62, 238, 87);
    const QColor yellowGreen(218, 242, 55);
    const QColor orange(241, 169, 44);
    QTest::newRow("first") << 1 << 100 << "1" << green << false;
    QTest::newRow("10") << 10 << 100 << "10" << green << false;
    QTest::newRow("11") << 11 << 100 << "11" << yellowGreen << false;
    QTest::newRow("30") << 30 << 100 << "30" << yellowGreen << false;
    QTest::newRow("31") << 31 << 100 << "31" << orange << false;
    QTest::newRow("100") << 100 << 100 << "100" << orange << false;
    QTest::newRow("not found") << 0 << 100 << "Not in 100" << QColor(Qt::white) << false;
    QTest::newRow("not found, depth 50") << 0 << 50 << "Not in 50" << QColor(Qt::white) << false;
    QTest::newRow("failed") << -1 << 100 << "Update Failed" << QColor(Qt::white) << true;
}

// Stores one row for today with the fetched rank and a rival entry at 2. It then checks the own
// cell's text, background, icon and alignment: centred without the icon, left-aligned with it. In
// every row the rival cell is right-aligned.
void TestDialogCompetitorManager::ownRankCells()
{
    QFETCH(int, rank);
    QFETCH(int, depth);
    QFETCH(QString, text);
    QFETCH(QColor, background);
    QFETCH(bool, noticeIcon);
    // Set before openManager, because the cell text is built while the table fills.
    ProgramOptions::instance()->setResultDepth(depth);
    m_fixture->addProfile(kSite, {kGoogle}, {kRival});
    m_fixture->addKeyword(kSite, QStringLiteral("alpha"));
    // Today's date, so the row appears without choosing a day on the calendar.
    m_fixture->addRow(kSite, "alpha", kGoogle, AnalysisFixture::today(), rank, {entry(kRival, 2)});

    auto dialog = openManager();
    QStandardItem* own = cell(*dialog, "alpha", simpleTextForEngine(kGoogle));
    QVERIFY(own);
    QCOMPARE(own->text(), text);
    QCOMPARE(own->background().color(), background);
    QCOMPARE(own->icon().isNull(), !noticeIcon);
    if (noticeIcon) {
        QCOMPARE(iconImage(own->icon()), resourceIcon(":/notice.png"));
        QCOMPARE(Qt::Alignment(own->textAlignment()), Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        QCOMPARE(Qt::Alignment(own->textAlignment()), Qt::Alignment(Qt::AlignCenter));
    }
    QStandardItem* rival = cell(*dialog, "alpha", simpleTextForEngine(kGoogle), true);
    QCOMPARE(rival->text(), QStringLiteral("2"));
    QCOMPARE(Qt::Alignment(rival->textAlignment()), Qt::AlignRight | Qt::AlignVCenter);
}

// The first cell of each keyword row carries an icon for the selected day, telling whether all,
// some or none of its variants have a result that was checked today.
void TestDialogCompetitorManager::keywordIconTellsWhetherTheDayIsToday()
{
    m_fixture->addProfile(kSite, {kGoogle, kBing}, {kRival});
    m_fixture->addKeyword(kSite, QStringLiteral("checked"));
    m_fixture->addKeyword(kSite, QStringLiteral("half"));
    m_fixture->addKeyword(kSite, QStringLiteral("unchecked"));
    const QDate today = AnalysisFixture::today();
    // checked has rows on both variants today and on kDay, half has a row on one variant today,
    // and unchecked has none.
    m_fixture->addRow(kSite, "checked", kGoogle, today, 1);
    m_fixture->addRow(kSite, "checked", kBing, today, 2);
    m_fixture->addRow(kSite, "checked", kGoogle, kDay, 1);
    m_fixture->addRow(kSite, "checked", kBing, kDay, 2);
    m_fixture->addRow(kSite, "half", kGoogle, today, 3);

    auto dialog = openManager();
    const auto iconOf = [&](const char* keyword) {
        QStandardItemModel* table = model(*dialog);
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->item(row, 0)->text() == QLatin1String(keyword))
                return iconImage(table->item(row, 0)->icon());
        }
        return QImage();
    };
    QCOMPARE(iconOf("checked"), resourceIcon(":/allUpdated.png"));
    // A variant never checked leaves the keyword partly updated.
    QCOMPARE(iconOf("half"), resourceIcon(":/partialUpdated.png"));
    // A keyword never checked is not up to date, and its cells say why.
    QCOMPARE(iconOf("unchecked"), resourceIcon(":/noUpdated.png"));
    for (const QString& key : {kGoogle, kBing}) {
        for (const bool competitorColumn : {false, true}) {
            const QStandardItem* rank = cell(*dialog, "unchecked", simpleTextForEngine(key), competitorColumn);
            QVERIFY(rank);
            QCOMPARE(rank->text(), QStringLiteral("-"));
            QCOMPARE(rank->toolTip(), QStringLiteral("Not checked yet"));
        }
    }

    // On a past day none of the day's results was checked today.
    chooseDay(*dialog, kDay);
    QCOMPARE(iconOf("checked"), resourceIcon(":/noUpdated.png"));
    QCOMPARE(iconOf("half"), resourceIcon(":/noUpdated.png"));
    QCOMPARE(iconOf("unchecked"), resourceIcon(":/noUpdated.png"));
}

// With the group engine mode option on while the dialog fills, keywords assigned to a group (here
// "G") are left out. The option is turned back off right after opening; the table already built
// keeps its single row.
void TestDialogCompetitorManager::groupEngineModeListsOnlyUngroupedKeywords()
{
    m_fixture->addProfile(kSite, {kGoogle}, {kRival});
    m_fixture->addKeyword(kSite, QStringLiteral("loose"));
    m_fixture->addKeyword(kSite, QStringLiteral("grouped"), QStringLiteral("G"));
    ProgramOptions::instance()->isEnableGroupEngineMode = true;
    auto dialog = openManager();
    ProgramOptions::instance()->isEnableGroupEngineMode = false;
    QStandardItemModel* table = model(*dialog);
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("loose"));
}

// With no competitor in the profile, the combo is empty and the model has no columns or rows, even
// though a keyword and a result exist.
void TestDialogCompetitorManager::noCompetitorLeavesTheTableEmpty()
{
    m_fixture->addProfile(kSite, {kGoogle});
    m_fixture->addKeyword(kSite, QStringLiteral("alpha"));
    m_fixture->addRow(kSite, "alpha", kGoogle, AnalysisFixture::today(), 4);
    auto dialog = openManager();
    QCOMPARE(combo(*dialog, "comboBoxCompetitorUrl")->count(), 0);
    QCOMPARE(model(*dialog)->columnCount(), 0);
    QCOMPARE(model(*dialog)->rowCount(), 0);

    // The first competitor fills the table at once.
    ModalSeam::queueAnswer(kRival);
    dialog->findChild<QPushButton*>(QStringLiteral("pushButtonAddCompetitor"))->click();
    QVERIFY(QTest::qWaitFor([&dialog] { return !dialog->isRefreshing(); }));
    QCOMPARE(cell(*dialog, "alpha", simpleTextForEngine(kGoogle))->text(), QStringLiteral("4"));
    QCOMPARE(competitorsStored(), QStringList{kRival});
}

// typed is the prompt answer, and cancelled answers Cancel instead. message is the warning
// expected afterwards (empty when none), and stored is the list expected both in the store and in
// the combo. " new.example " shows the typed text is trimmed before it is stored, and an answer of
// blanks alone adds nothing and raises no warning.
void TestDialogCompetitorManager::addingCompetitors_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("stored");

    const QString duplicate = QStringLiteral("This competitor URL already exist, please enter a new one!");
    QTest::newRow("new") << " new.example " << false << QString() << QStringList{kRival, "new.example"};
    QTest::newRow("same text") << kRival << false << duplicate << QStringList{kRival};
    // The store would keep its list as it is; the window must not list it.
    QTest::newRow("other letter case") << "Rival.EXAMPLE" << false << duplicate << QStringList{kRival};
    QTest::newRow("blanks") << "   " << false << QString() << QStringList{kRival};
    QTest::newRow("cancelled") << QString() << true << QString() << QStringList{kRival};
    // A comma is refused with a warning that also names "( # )", the separator that entry() puts
    // between competitor and position.
    QTest::newRow("comma") << "a.example,b.example" << false
                           << "A competitor URL cannot contain \",\" or \"( # )\", please enter a new one!"
                           << QStringList{kRival};
}

// Queues the prompt answer and, when a warning is expected, an OK for it, then clicks Add. The
// first recorded modal call must be the prompt naming site.example, and a second call appears only
// with a warning. Finally the combo must list exactly what the store holds.
void TestDialogCompetitorManager::addingCompetitors()
{
    QFETCH(QString, typed);
    QFETCH(bool, cancelled);
    QFETCH(QString, message);
    QFETCH(QStringList, stored);
    m_fixture->addProfile(kSite, {kGoogle}, {kRival});
    auto dialog = openManager();

    // Answers are queued in the order the dialog asks for them: the prompt first, then the warning
    // box.
    if (cancelled)
        ModalSeam::queueAnswer(QMessageBox::Cancel);
    else
        ModalSeam::queueAnswer(typed);
    if (!message.isEmpty())
        ModalSeam::queueAnswer(QMessageBox::Ok);
    dialog->findChild<QPushButton*>(QStringLiteral("pushButtonAddCompetitor"))->click();

    const QList<ModalSeam::Call> calls = ModalSeam::calls();
    QCOMPARE(calls.first().title, QStringLiteral("Add Competitor URL"));
    QCOMPARE(calls.first().text, QStringLiteral("Please enter the competitor URL for profile <b>site.example</b>"));
    QCOMPARE(calls.size(), message.isEmpty() ? 1 : 2);
    if (!message.isEmpty()) {
        QCOMPARE(calls.last().title, QStringLiteral("Add Competitor URL"));
        QCOMPARE(calls.last().text, message);
    }
    QCOMPARE(competitorsStored(), stored);
    QStringList listed;
    for (int index = 0; index < combo(*dialog, "comboBoxCompetitorUrl")->count(); ++index)
        listed.append(combo(*dialog, "comboBoxCompetitorUrl")->itemText(index));
    QCOMPARE(listed, stored);
}

// Another program holds the data file: the box names it, the prompt comes
// back with the typed address, and OK once the file is free stores it once,
// without the window standing still for the lock meanwhile.
void TestDialogCompetitorManager::refusedCompetitorIsAskedForAgainWithWhatWasTyped()
{
    m_fixture->addProfile(kSite, {kGoogle}, {kRival});
    auto dialog = openManager();
    // Holds the fixture's data file so that saving is refused. isOn confirms the hold took effect
    // before anything is typed.
    FileTrouble trouble(m_fixture->dataFile(), nullptr);
    QVERIFY(trouble.isOn());
    const QString typed = QStringLiteral(" new.example ");
    QStringList storedMeanwhile;
    // Tracks the longest stretch without event processing during the prompt round trip; it is
    // checked against boundMs at the end.
    const commandtests::EventLoopGaps gaps;
    // Passes the typed text with surrounding blanks, the click that opens the prompt, and a
    // callback that records the list stored so far and then ends the file hold, so the next OK can
    // be saved.
    const support::RefusedTextPrompt prompt = support::typeIntoRefusedPrompt(
        typed, [&] { dialog->findChild<QPushButton*>(QStringLiteral("pushButtonAddCompetitor"))->click(); },
        [&] {
            storedMeanwhile = competitorsStored();
            trouble.end();
        });
    const qint64 longestGapMs = gaps.longestMs();
    QVERIFY(prompt.cameBack);
    QCOMPARE(prompt.told.kind, ModalSeam::Kind::Warning);
    QCOMPARE(prompt.told.title, QStringLiteral("Add Competitor URL"));
    QCOMPARE(prompt.told.text,
             QStringLiteral("The competitor URL could not be saved. The file %1 is in use by another program.")
                 .arg(QDir::toNativeSeparators(m_fixture->dataFile())));
    // The prompt came back with the text exactly as typed, blanks included.
    QCOMPARE(prompt.kept, typed);
    // Nothing reached the store while the file was held.
    QCOMPARE(storedMeanwhile, QStringList{kRival});
    // Stored once after the file was freed, with the blanks trimmed.
    QCOMPARE(competitorsStored(), (QStringList{kRival, "new.example"}));
    QCOMPARE(combo(*dialog, "comboBoxCompetitorUrl")->count(), 2);
    QVERIFY2(longestGapMs < commandtests::EventLoopGaps::boundMs,
             qPrintable(QStringLiteral("the window stood still for %1 ms").arg(longestGapMs)));
}

// Remove asks before acting, with No as the default. No keeps both competitors; Yes removes the
// shown one, and the combo moves to the next. A profile without competitors gets a box naming it
// instead, and its table has no columns.
void TestDialogCompetitorManager::removingCompetitors()
{
    m_fixture->addProfile(kSite, {kGoogle}, {kRival, kOther});
    // A second profile with no competitor list, used for the empty case at the end.
    m_fixture->addProfile(QStringLiteral("empty.example"), {kGoogle});
    m_fixture->addKeyword(kSite, QStringLiteral("alpha"));
    // Only kOther has an entry, so its 8 appears once kOther becomes the selected competitor.
    m_fixture->addRow(kSite, "alpha", kGoogle, AnalysisFixture::today(), 5, {entry(kOther, 8)});
    auto dialog = openManager();
    auto* remove = dialog->findChild<QPushButton*>(QStringLiteral("pushButtonRemoveCompetitor"));

    // The first answer refuses, so both competitors must still be stored afterwards.
    ModalSeam::queueAnswer(QMessageBox::No);
    remove->click();
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Remove Competitor URL"));
    QCOMPARE(ModalSeam::lastCall().text,
             QStringLiteral("Are you sure you want to remove this competitor URL: ") + kRival);
    QCOMPARE(ModalSeam::lastCall().defaultButton, QMessageBox::No);
    QCOMPARE(competitorsStored(), (QStringList{kRival, kOther}));

    ModalSeam::queueAnswer(QMessageBox::Yes);
    remove->click();
    QCOMPARE(competitorsStored(), QStringList{kOther});
    QCOMPARE(combo(*dialog, "comboBoxCompetitorUrl")->currentText(), kOther);
    // The table follows the competitor now shown.
    QVERIFY(QTest::qWaitFor([&dialog] { return !dialog->isRefreshing(); }));
    QCOMPARE(cell(*dialog, "alpha", simpleTextForEngine(kGoogle), true)->text(), QStringLiteral("8"));

    // Switching the profile refills the table and the competitor list for that profile.
    combo(*dialog, "comboBoxProfile")->setCurrentText(QStringLiteral("empty.example"));
    QVERIFY(QTest::qWaitFor([&dialog] { return !dialog->isRefreshing(); }));
    // Only an OK is queued, since this box has nothing to confirm.
    ModalSeam::queueAnswer(QMessageBox::Ok);
    remove->click();
    QCOMPARE(ModalSeam::lastCall().text, QStringLiteral("There is no competitor URL in profile <b>empty.example</b>!"));
    QCOMPARE(model(*dialog)->columnCount(), 0);
}

// Days with competitor entries are painted green on the calendar. The check counts exactly-green
// pixels in a grab of the widget: more than 50 for the site profile, and none for a profile whose
// only row has no entries.
void TestDialogCompetitorManager::calendarMarksDaysWithCompetitorResults()
{
    m_fixture->addProfile(kSite, {kGoogle}, {kRival});
    m_fixture->addProfile(QStringLiteral("plain.example"), {kGoogle}, {kRival});
    m_fixture->addKeyword(kSite, QStringLiteral("alpha"));
    m_fixture->addKeyword(QStringLiteral("plain.example"), QStringLiteral("alpha"));
    // Marked whichever competitor the entries name.
    m_fixture->addRow(kSite, "alpha", kGoogle, QDate(2024, 1, 10), 5, {entry(kOther, 1)});
    // Same day and keyword, but no entries, so this profile marks no day.
    m_fixture->addRow(QStringLiteral("plain.example"), "alpha", kGoogle, QDate(2024, 1, 10), 5);

    auto dialog = openManager();
    auto* calendar = dialog->findChild<QCalendarWidget*>(QStringLiteral("calendarWidget"));
    const auto greenPixels = [calendar] {
        const QImage image = calendar->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == QColor(Qt::green) ? 1 : 0;
        }
        return count;
    };
    // A lower bound rather than an exact count, so the check does not depend on how large the
    // style draws each day cell.
    QVERIFY(greenPixels() > 50);

    combo(*dialog, "comboBoxProfile")->setCurrentText(QStringLiteral("plain.example"));
    QVERIFY(QTest::qWaitFor([&dialog] { return !dialog->isRefreshing(); }));
    QCOMPARE(greenPixels(), 0);
}

// Column 1 is the own rank column of the only variant. Ascending sort orders by position: a failed
// check (-1) first, then 3, 12 and 100, with not found (0) last. Sorting by text would put "100"
// before "12".
void TestDialogCompetitorManager::rankColumnsSortNotFoundLast()
{
    m_fixture->addProfile(kSite, {kGoogle}, {kRival});
    // The keyword names are in alphabetical order, which differs from the expected order, so the
    // ranks alone decide it.
    const QList<QPair<const char*, int>> ranks = {{"a", 0}, {"b", 12}, {"c", 3}, {"d", -1}, {"e", 100}};
    for (const auto& [keyword, rank] : ranks) {
        m_fixture->addKeyword(kSite, QString::fromLatin1(keyword));
        m_fixture->addRow(kSite, keyword, kGoogle, AnalysisFixture::today(), rank);
    }
    auto dialog = openManager();
    auto* table = dialog->findChild<KeywordsSummaryTable*>();
    QVERIFY(table->isSortingEnabled());
    table->sortByColumn(1, Qt::AscendingOrder);
    QStringList order;
    for (int row = 0; row < model(*dialog)->rowCount(); ++row)
        order.append(model(*dialog)->item(row, 1)->text());
    QCOMPARE(order, (QStringList{"Update Failed", "3", "12", "100", "Not in 100"}));
}

// Builds the dialog without openManager and without showing it, with enough keywords that the fill
// is still running right after construction. Destroying it then must also remove the wait cursor
// it set.
void TestDialogCompetitorManager::closingWhileFillingIsSafe()
{
    m_fixture->addProfile(kSite, {kGoogle}, {kRival});
    // 400 keywords keep the fill from finishing before the checks below run.
    for (int index = 0; index < 400; ++index)
        m_fixture->addKeyword(kSite, QStringLiteral("keyword %1").arg(index));
    m_session = std::make_unique<ProfileSession>(m_fixture->store());
    m_session->loadProfiles();
    auto dialog = std::make_unique<DialogCompetitorManager>(m_session.get(), nullptr);
    // The table fills between events, under a busy indicator.
    QVERIFY(dialog->isRefreshing());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    dialog.reset();
    QVERIFY(!QApplication::overrideCursor());
    // Runs events for 50 ms, so any fill step still queued after destruction runs inside this
    // test.
    QTest::qWait(50);
}

// Creates the QApplication the widgets need and runs every private slot as a test.
QTEST_MAIN(TestDialogCompetitorManager)
#include "tst_dialogcompetitormanager.moc"
