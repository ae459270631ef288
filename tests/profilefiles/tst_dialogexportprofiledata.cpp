// The profile data export dialog: its start, the period rule of its dates,
// the refusals of OK, the file it names and writes, and Cancel while it
// writes.
#include "core/ProgramClock.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/ProfileDataFile.h"
#include "core/store/SqlDb.h"
#include "dialogs/profilefiles/DialogExportProfileData.h"
#include "gui/ModalSeam.h"
#include "tests/profiledialogs/StrictSeam.h"
#include "tests/profilefiles/TemporaryStore.h"
#include "tests/support/DesktopOpenRecorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString kShop = QStringLiteral("http://www.Shop.example/path/x");
const QString kPlain = QStringLiteral("plain.example");

// Finds a named child of the dialog. It returns null after a warning that names the missing child.
template <typename T> T* child(const QDialog& dialog, const char* name)
{
    T* found = dialog.findChild<T*>(QLatin1String(name));
    if (!found)
        qWarning("no %s", name);
    return found;
}

// Summarises an export file as one line per row: the table, a colon and the row's first value,
// plus the nup_time when the row has one. A file that can't be opened gives a single "<no file>"
// line, so list comparisons fail visibly.
QStringList rowsInFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no file>")};
    const ProfileDataFile::Result read = ProfileDataFile::parse(QString::fromUtf8(file.readAll()));
    QStringList rows;
    for (const ProfileDataFile::Row& row : read.rows) {
        const qsizetype time = row.columns.indexOf(QStringLiteral("nup_time"));
        rows.append(row.table + u':' + row.values.at(0).toString() +
                    (time >= 0 ? u' ' + row.values.at(time).toString() : QString()));
    }
    return rows;
}

} // namespace

// All tests share one store that initTestCase fills once. Each test, or each data row, gets an
// export folder of its own, and the dialog proposes it as the default target.
class TestDialogExportProfileData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void startsWithAllDataOfToday();
    void periodSetsTheStartDate_data();
    void periodSetsTheStartDate();
    void okRefuses_data();
    void okRefuses();
    void exportsEveryProfile();
    void exportsOneProfileOfTheRange_data();
    void exportsOneProfileOfTheRange();
    void cancelLeavesNoFileAndTheDialogOpen();

private:
    QString m_folder;
    std::unique_ptr<TemporaryStore> m_store;
    // The profiles as the window holds them.
    std::unique_ptr<ProfileSession> m_session;
};

// The clock is fixed before the profiles are made, so their first engine rows and the dialog's
// default dates all fall on the clock's day.
void TestDialogExportProfileData::initTestCase()
{
    m_store = std::make_unique<TemporaryStore>();
    SqlDb* store = m_store->store;
    ProgramClock::startAt(QDateTime(QDate(2010, 6, 12), QTime(9, 0)));
    // Creates both profiles with the one keyword "k" and a single Google key, which gives each
    // profile one engine row.
    QVERIFY(store->duplicateProfiles({kShop, kPlain}, {QStringLiteral("k")}, {QStringLiteral("Google_USA_English")}));
    QSqlQuery query(store->database());
    // Results of the shop on two days; the rows made with the profiles are of today.
    QVERIFY(
        query.exec(QStringLiteral("UPDATE engines SET nup_time='2010-06-01 08:00:00' WHERE pro_url='%1'").arg(kShop)));
    QVERIFY(query.exec(QStringLiteral("INSERT INTO engines (keyword_id, engine_name, language, nup_rank, nup_time, "
                                      "pro_url) VALUES ('k', 'Google', 'USA_English', 4, '2010-06-10 08:00:00', '%1')")
                           .arg(kShop)));
    // Many rows for the plain profile, so that its export takes a while.
    QVERIFY(query.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                                      "200000) INSERT INTO engines (keyword_id, engine_name, language, nup_rank, "
                                      "nup_url, nup_time, pro_url) SELECT 'k' || i, 'Google', 'USA_English', "
                                      "i % 100, 'http://plain.example/page-' || i, '2010-05-01 08:00:00', "
                                      "'plain.example' FROM n")));
    // The session is built after the data is in place, so loadProfiles sees both profiles.
    m_session = std::make_unique<ProfileSession>(store);
    m_session->loadProfiles();
}

void TestDialogExportProfileData::init()
{
    StrictSeam::begin();
    // Names the folder after the data tag without spaces: the row "no profile" uses
    // "exports-noprofile", and tests without data use "exports-".
    m_folder = m_store->dir.filePath(QStringLiteral("exports-%1").arg(QTest::currentDataTag()).remove(u' '));
    QVERIFY(QDir().mkpath(m_folder));
    // The dialog reads this option as its default export folder, as startsWithAllDataOfToday
    // checks.
    ProgramOptions::instance()->setAutoExportLocation(m_folder);
}

void TestDialogExportProfileData::cleanup()
{
    const QString problems = StrictSeam::end();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    QDir(m_folder).removeRecursively();
}

void TestDialogExportProfileData::cleanupTestCase()
{
    ProgramClock::reset();
    m_session.reset();
    m_store.reset();
}

void TestDialogExportProfileData::startsWithAllDataOfToday()
{
    DialogExportProfileData dialog(m_session.get());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Export Profile"));
    // Both dates start on the clock's day. With "export all" checked, the start date and the whole
    // date range are disabled.
    QCOMPARE(child<QDateEdit>(dialog, "dateEditStartDate")->date(), QDate(2010, 6, 12));
    QCOMPARE(child<QDateEdit>(dialog, "dateEditEndDate")->date(), QDate(2010, 6, 12));
    QVERIFY(!child<QDateEdit>(dialog, "dateEditStartDate")->isEnabled());
    QVERIFY(child<QCheckBox>(dialog, "checkBoxExportAllProfileData")->isChecked());
    QVERIFY(!child<QGroupBox>(dialog, "groupBoxDateRange")->isEnabled());
    QCOMPARE(child<QLineEdit>(dialog, "lineEditExportTo")->text(), m_folder);
    auto* profiles = child<QComboBox>(dialog, "comboBoxProfile");
    // Lists both loaded profiles, the shop first.
    QCOMPARE(profiles->count(), 2);
    QCOMPARE(profiles->itemText(0), kShop);
    QCOMPARE(DialogExportProfileData::endl(), QStringLiteral("\r\n"));
}

void TestDialogExportProfileData::periodSetsTheStartDate_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QDate>("start");
    // Worked periods: a week ends six days after its start. A month back from a 31st lands on the
    // 30th of the shorter month. A quarter back lands on the last day of February. A year back
    // from a leap day gives 28 February. Custom leaves the start on the clock's day.
    QTest::newRow("Day") << "radioButtonDaily" << QDate(2010, 5, 31) << QDate(2010, 5, 31);
    QTest::newRow("Week") << "radioButtonWeekly" << QDate(2010, 5, 31) << QDate(2010, 5, 25);
    QTest::newRow("Month") << "radioButtonMonthly" << QDate(2010, 5, 31) << QDate(2010, 4, 30);
    QTest::newRow("Quarter") << "radioButtonQuarterly" << QDate(2010, 5, 31) << QDate(2010, 2, 28);
    QTest::newRow("Year") << "radioButtonYearly" << QDate(2012, 2, 29) << QDate(2011, 2, 28);
    QTest::newRow("Custom") << "radioButtonCustomize" << QDate(2010, 5, 31) << QDate(2010, 6, 12);
}

void TestDialogExportProfileData::periodSetsTheStartDate()
{
    QFETCH(QString, button);
    QFETCH(QDate, end);
    QFETCH(QDate, start);
    DialogExportProfileData dialog(m_session.get());
    dialog.show();
    // Unchecking "export all" enables the date range.
    child<QCheckBox>(dialog, "checkBoxExportAllProfileData")->click();
    QVERIFY(child<QGroupBox>(dialog, "groupBoxDateRange")->isEnabled());
    child<QRadioButton>(dialog, qPrintable(button))->click();
    // The end date is set after the period, so the expected start comes from this change of the
    // end date under the chosen period.
    child<QDateEdit>(dialog, "dateEditEndDate")->setDate(end);
    QCOMPARE(child<QDateEdit>(dialog, "dateEditStartDate")->date(), start);
    // Only the custom period lets the user edit the start date.
    QCOMPARE(child<QDateEdit>(dialog, "dateEditStartDate")->isEnabled(),
             button == QLatin1String("radioButtonCustomize"));
}

void TestDialogExportProfileData::okRefuses_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("noProfile");
    QTest::addColumn<QStringList>("box");
    QTest::newRow("no profile") << QString() << true
                                << QStringList({"No Profile", "There is not any profile right now, please create a "
                                                              "new profile first!"});
    QTest::newRow("no folder") << QStringLiteral("") << false
                               << QStringList({"Cannot Find Folder", "Cannot find export folder, please choose a valid "
                                                                     "folder to export profile first!"});
    QTest::newRow("missing folder") << QStringLiteral("/nonexistent/quorvane") << false
                                    << QStringList({"Invalid Export Folder",
                                                    "Cannot export data, can not find the profile export folder, "
                                                    "please choose a valid folder to export your profile!"});
    QTest::newRow("a file, not a folder")
        << QStringLiteral("<file>") << false
        << QStringList({"Folder Missing", "The folder <b>%1</b> does not exist and could not be created."});
}

void TestDialogExportProfileData::okRefuses()
{
    QFETCH(QString, folder);
    QFETCH(bool, noProfile);
    QFETCH(QStringList, box);
    DialogExportProfileData dialog(m_session.get());
    if (noProfile)
        child<QComboBox>(dialog, "comboBoxProfile")->clear();
    if (folder == QLatin1String("<file>")) {
        // Creates a regular file named "plain" in the export folder and gives its path as the
        // export folder.
        folder = m_folder + QStringLiteral("/plain");
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    if (!folder.isNull())
        child<QLineEdit>(dialog, "lineEditExportTo")->setText(folder);
    // Answers the single refusal box. QTRY_COMPARE then waits until exactly one box has been
    // asked.
    ModalSeam::queueAnswer(QMessageBox::Ok);
    dialog.show();
    QTest::mouseClick(child<QPushButton>(dialog, "pushButtonOk"), Qt::LeftButton);
    QTRY_COMPARE(ModalSeam::calls().size(), 1);
    // A box about the folder names it; the file follows.
    const QString text = ModalSeam::lastCall().text;
    QCOMPARE(ModalSeam::lastCall().title, box.at(0));
    // The rows whose box text is exactly box.at(1) match it directly. For the file row, the text
    // starts with the template filled with the escaped path, followed by a space and more text.
    QVERIFY2(text == box.at(1) || text.startsWith(box.at(1).arg(folder.toHtmlEscaped()) + QLatin1Char(' ')),
             qPrintable(text));
    // The dialog stays open for another try.
    QVERIFY(dialog.isVisible());
    // Only the file row leaves a file, the one it created itself. A refused OK writes nothing.
    QCOMPARE(QDir(m_folder).entryList(QDir::Files).size(), folder.endsWith(QLatin1String("plain")) ? 1 : 0);
}

void TestDialogExportProfileData::exportsEveryProfile()
{
    DesktopOpenRecorder desktop;
    DialogExportProfileData dialog(m_session.get());
    // Open on the completion box must make the dialog open the export folder, which the recorder
    // captures.
    ModalSeam::queueAnswer(QMessageBox::Open);
    dialog.show();
    QTest::mouseClick(child<QPushButton>(dialog, "pushButtonOk"), Qt::LeftButton);
    // A long timeout, since the export writes over 200000 rows.
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isHidden(), 30000);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // With "export all", the name spans the clock's day at both ends.
    const QString name = QStringLiteral("All Profiles[2010-06-12]-[2010-06-12].pd");
    QCOMPARE(QDir(m_folder).entryList(QDir::Files), QStringList({name}));
    const QStringList rows = rowsInFile(m_folder + u'/' + name);
    // The shop's project, keyword and two results, then the plain profile's project, keyword and
    // 200001 results.
    QCOMPARE(rows.size(), 1 + 1 + 2 + 1 + 1 + 200001);
    QCOMPARE(rows.mid(0, 4), QStringList({"projects:" + kShop, "keywords:" + kShop, "engines:k 2010-06-01 08:00:00",
                                          "engines:k 2010-06-10 08:00:00"}));

    const ModalSeam::Call box = ModalSeam::lastCall();
    QCOMPARE(box.title, QStringLiteral("Exporting Completed"));
    QCOMPARE(box.text, QStringLiteral("<p>Profile has exported to folder: <b>%1</b><br>File name is <b>%2</b><br><br>"
                                      "Click <b>Open</b> to open this folder.</p>")
                           .arg(m_folder, name));
    QCOMPARE(box.defaultButton, QMessageBox::Open);
    QCOMPARE(desktop.urls(), QList<QUrl>({QUrl::fromLocalFile(m_folder)}));
}

void TestDialogExportProfileData::exportsOneProfileOfTheRange_data()
{
    QTest::addColumn<QString>("period");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("notFound");
    QTest::addColumn<QStringList>("results");
    // A week ending on the clock's day starts six days earlier and catches only the later shop
    // result. The single day has no result, so a "Can Not Find Data" box comes first and every
    // result is exported.
    QTest::newRow("week with results") << "radioButtonWeekly" << QDate(2010, 6, 12)
                                       << "Shop.example_path_x[2010-06-06]-[2010-06-12].pd" << QString()
                                       << QStringList({"engines:k 2010-06-10 08:00:00"});
    QTest::newRow("day without results")
        << "radioButtonDaily" << QDate(2010, 6, 5) << "Shop.example_path_x[2010-06-05]-[2010-06-05].pd"
        << "Sorry, can not find data from 2010-06-05 to 2010-06-06, Quorvane will export all the data instead"
        << QStringList({"engines:k 2010-06-01 08:00:00", "engines:k 2010-06-10 08:00:00"});
}

void TestDialogExportProfileData::exportsOneProfileOfTheRange()
{
    QFETCH(QString, period);
    QFETCH(QDate, end);
    QFETCH(QString, name);
    QFETCH(QString, notFound);
    QFETCH(QStringList, results);
    DialogExportProfileData dialog(m_session.get());
    dialog.show();
    child<QCheckBox>(dialog, "checkBoxExportAllProfileData")->click();
    child<QRadioButton>(dialog, qPrintable(period))->click();
    child<QDateEdit>(dialog, "dateEditEndDate")->setDate(end);
    // The not-found box needs an Ok first. Cancel then answers the completion box instead of Open.
    if (!notFound.isEmpty())
        ModalSeam::queueAnswer(QMessageBox::Ok);
    ModalSeam::queueAnswer(QMessageBox::Cancel);
    QTest::mouseClick(child<QPushButton>(dialog, "pushButtonOk"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isHidden(), 30000);

    QCOMPARE(QDir(m_folder).entryList(QDir::Files), QStringList({name}));
    // An export of one profile still starts with that profile's project and keyword rows.
    QCOMPARE(rowsInFile(m_folder + u'/' + name), QStringList({"projects:" + kShop, "keywords:" + kShop}) + results);
    QStringList titles;
    for (const ModalSeam::Call& call : ModalSeam::calls())
        titles.append(call.title);
    QCOMPARE(titles, notFound.isEmpty() ? QStringList({"Exporting Completed"})
                                        : QStringList({"Can Not Find Data", "Exporting Completed"}));
    if (!notFound.isEmpty())
        QCOMPARE(ModalSeam::calls().first().text, notFound);
}

void TestDialogExportProfileData::cancelLeavesNoFileAndTheDialogOpen()
{
    DialogExportProfileData dialog(m_session.get());
    dialog.show();
    // Export all includes the plain profile's 200001 rows, so the progress dialog stays up long
    // enough to be cancelled.
    QTest::mouseClick(child<QPushButton>(dialog, "pushButtonOk"), Qt::LeftButton);
    QProgressDialog* progress = nullptr;
    QTRY_VERIFY((progress = dialog.findChild<QProgressDialog*>()) && progress->isVisible());
    QCOMPARE(progress->windowTitle(), QStringLiteral("Exporting Profile Data"));
    // The progress dialog's only push button is its cancel button.
    QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
    QTRY_VERIFY(!dialog.findChild<QProgressDialog*>());
    // The export's threads have let go of the file: nothing of it is left.
    QVERIFY(QDir(m_folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // A cancelled export shows no message box and leaves the dialog open.
    QVERIFY(dialog.isVisible());
    QVERIFY(ModalSeam::calls().isEmpty());
}

QTEST_MAIN(TestDialogExportProfileData)
#include "tst_dialogexportprofiledata.moc"
