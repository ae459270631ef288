// The proxy manager: the customized proxy list (add, remove, remove all,
// import) and the area tab (bind, move, reset, for all profiles), each
// checked in the data file and in what the window shows.

#include "ProxyWindowsFixture.h"

#include "core/options/ProgramOptions.h"
#include "dialogs/proxies/DialogProxyManage.h"
#include "dialogs/proxies/ProxyListFile.h"
#include "gui/ModalSeam.h"
#include "tests/commands/EventLoopGaps.h"
#include "tests/support/FileTrouble.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace proxies;

namespace {

// Engine variant keys as a proxy's engines value stores them: each entry reads profile#variant,
// and entries are separated by commas.
const QString google = QStringLiteral("Google_United Kingdom_English");
const QString ask = QStringLiteral("Ask_USA_English");
// shop and other are profile addresses created in initTestCase.
const QString shop = QStringLiteral("widgets-shop.com");
const QString other = QStringLiteral("http://other.net/");
// Text the area column shows for a variant that no proxy holds.
const QString noArea = QStringLiteral("No Proxy Area Assigned");
// Password that must reach the data file but never the log or the proxy list shown in the window.
const QString secret = QStringLiteral("Zq7-s3cret-pw");

// Finds the manager's widgets by object name. The lists are read again at every call, so one form
// serves before and after each button press.
struct ManagerForm
{
    explicit ManagerForm(QDialog* dialog)
        : proxies(dialog->findChild<QTreeWidget*>(QStringLiteral("treeWidgetProxiesList")))
        , engines(dialog->findChild<QTreeWidget*>(QStringLiteral("treeWidgetEngines")))
        , profiles(dialog->findChild<QComboBox*>(QStringLiteral("comboBoxProfileList")))
        , areas(dialog->findChild<QComboBox*>(QStringLiteral("comboBoxProxyAreaList")))
        , tabs(dialog->findChild<QTabWidget*>(QStringLiteral("tabWidget")))
        , m_dialog(dialog)
    {}
    // Clicks the named button. The tests read results right after it returns, including after
    // windows the handler runs with exec.
    void press(const char* name) const { m_dialog->findChild<QPushButton*>(QString::fromLatin1(name))->click(); }
    // One text per proxy row, all columns joined by '|': address, port, country, user, and the
    // password column, which holds DialogProxyManage::passwordMask() or nothing.
    QStringList proxyRows() const
    {
        QStringList rows;
        for (int index = 0; index < proxies->topLevelItemCount(); ++index) {
            QStringList cells;
            for (int column = 0; column < proxies->columnCount(); ++column)
                cells << proxies->topLevelItem(index)->text(column);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    // Variant label and the area it is bound to, for example "Ask(USA_English)|USA".
    QStringList engineRows() const
    {
        QStringList rows;
        for (int index = 0; index < engines->topLevelItemCount(); ++index)
            rows << engines->topLevelItem(index)->text(0) + QLatin1Char('|') + engines->topLevelItem(index)->text(1);
        return rows;
    }
    QStringList areaItems() const
    {
        QStringList items;
        for (int index = 0; index < areas->count(); ++index)
            items << areas->itemText(index);
        return items;
    }
    // Makes that row the current item, which is what the assign and reset buttons act on in these
    // tests.
    void selectEngine(int row) const { engines->setCurrentItem(engines->topLevelItem(row)); }

    QTreeWidget* proxies;
    QTreeWidget* engines;
    QComboBox* profiles;
    QComboBox* areas;
    QTabWidget* tabs;

private:
    QDialog* m_dialog;
};

// Builds the text storedProxies gives for a proxy added through the window or by import. Type
// HTTP, status Not Check and method Customize are fixed; the other fields are as given.
QString row(const QString& address, int port, const QString& country, const QString& user = QString(),
            const QString& password = QString(), const QString& engines = QString())
{
    return QStringList{
        address,  QString::number(port),       country, QStringLiteral("HTTP"), QStringLiteral("Not Check"), user,
        password, QStringLiteral("Customize"), engines}
        .join(QLatin1Char('|'));
}

// Checks only the newest box, so a test that raises several boxes calls this right after each
// press.
void expectBox(ModalSeam::Kind kind, const QString& title, const QString& text)
{
    QVERIFY(!ModalSeam::calls().isEmpty());
    QCOMPARE(ModalSeam::lastCall().kind, kind);
    QCOMPARE(ModalSeam::lastCall().title, title);
    QCOMPARE(ModalSeam::lastCall().text, text);
}

} // namespace

class TestDialogProxyManage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void refusalsWithoutProxiesOrSelection();
    void addStoresACustomizedProxyOnce();
    void proxyTheFileRefusesStaysInItsDialog();
    void listShowsOnlyCustomizedProxies();
    void removeSelected_data();
    void removeSelected();
    void importFromFile();
    void importRefusals_data();
    void importRefusals();
    void profilesAndTheirBoundAreas();
    void bindMovesTheEntryBetweenCountries();
    void newProxySharesItsCountrysBindings();
    void bindAllAndResetAll();
    void refusedWritesShowWhatIsStored();
    void closeAccepts();
    void passwordsNeverReachTheLogOrTheWindow();
    void screenshots();

private:
    std::unique_ptr<DialogProxyManage> openManager();
    void addThroughWindow(DialogProxyManage& manager, const NewProxy& proxy);
    QString writeFile(const QByteArray& bytes);

    StoreHome m_store;
    std::unique_ptr<QTemporaryDir> m_files;
    LoadedProfiles m_profiles;
};

// The data file and the three profiles are made once for all tests; each test then changes only
// the proxy table.
void TestDialogProxyManage::initTestCase()
{
    QVERIFY(m_store.open());
    // The window lists the session's profiles, "set for all" binds every
    // variant of each, also of a profile without keywords.
    QVERIFY(SqlDb::instance()->duplicateProfiles({shop}, {QStringLiteral("blue widgets")}, {google, ask}));
    QVERIFY(SqlDb::instance()->duplicateProfiles({other}, {QStringLiteral("red widgets")}, {ask}));
    // empty.org gets an engine but no keyword, which gives the profile that lists no variant in
    // the window.
    QVERIFY(SqlDb::instance()->duplicateProfiles({QStringLiteral("empty.org")}, {}, {ask}));
    // The session is loaded only after all three profiles exist, so every window built from it
    // lists them.
    m_profiles.load();
}

void TestDialogProxyManage::init()
{
    ModalSeam::reset();
    ModalSeam::setStrict(true);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^ModalSeam:|No matching signal")));
    // Each test starts with no proxies, whatever the last one stored, and with a fresh folder for
    // its proxy list files.
    QVERIFY(runSql(QStringLiteral("DELETE FROM proxy")));
    m_files = std::make_unique<QTemporaryDir>();
}

void TestDialogProxyManage::cleanup()
{
    QVERIFY2(ModalSeam::errors().isEmpty(), qPrintable(ModalSeam::errors().join(QLatin1Char('\n'))));
    // Every queued answer must have been taken by a box or file dialog. A leftover means a box the
    // test expected never showed.
    QCOMPARE(ModalSeam::pendingAnswers(), 0);
    ModalSeam::reset();
}

void TestDialogProxyManage::cleanupTestCase()
{
    // The session is released before the store closes, as LoadedProfiles requires.
    m_profiles.reset();
    m_store.close();
}

std::unique_ptr<DialogProxyManage> TestDialogProxyManage::openManager()
{
    // Shown without exec, so the test can press buttons and read widgets directly. The window is
    // destroyed when the returned pointer leaves scope.
    auto manager = std::make_unique<DialogProxyManage>(m_profiles.session(), nullptr);
    manager->show();
    return manager;
}

void TestDialogProxyManage::addThroughWindow(DialogProxyManage& manager, const NewProxy& proxy)
{
    // Set before the press, because the add window runs with exec inside the press and only the
    // timer can reach it.
    whenModal("DialogAddProxy", [proxy](QDialog* dialog) { fillAndAdd(dialog, proxy); });
    ManagerForm(&manager).press("pushButtonAddProxy");
}

QString TestDialogProxyManage::writeFile(const QByteArray& bytes)
{
    // Every call writes the same proxies.csv in this test's folder and replaces its content.
    const QString path = m_files->filePath(QStringLiteral("proxies.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qWarning("cannot write the proxy list");
    return path;
}

void TestDialogProxyManage::refusalsWithoutProxiesOrSelection()
{
    auto manager = openManager();
    const ManagerForm form(manager.get());
    QCOMPARE(form.tabs->currentIndex(), 0);

    // While no proxy is listed, both remove buttons refuse with the same box.
    for (const char* button : {"pushButtonRemoveProxy", "pushButtonRemoveAllCustomizedProxy"}) {
        ModalSeam::queueAnswer(QMessageBox::Ok);
        form.press(button);
        expectBox(ModalSeam::Kind::Information, QStringLiteral("No Proxy Item"),
                  QStringLiteral("Please add your customized proxy item first"));
    }
    // The variants are listed unbound; nothing can be bound without a proxy.
    QCOMPARE(form.engineRows(), (QStringList{QStringLiteral("Google(United Kingdom_English)|") + noArea,
                                             QStringLiteral("Ask(USA_English)|") + noArea}));
    // With no proxy there is no country to bind to.
    QVERIFY(form.areaItems().isEmpty());
    for (const char* button : {"pushButtonAssignProxy", "pushButtonClearAssignedProxy"}) {
        ModalSeam::queueAnswer(QMessageBox::Ok);
        form.press(button);
        expectBox(ModalSeam::Kind::Information, QStringLiteral("No Selection"),
                  QStringLiteral("Please select a Search Engine item first"));
    }
    // Once a variant is selected, the refusal moves on to the missing area.
    form.selectEngine(1);
    ModalSeam::queueAnswer(QMessageBox::Ok);
    form.press("pushButtonAssignProxy");
    expectBox(ModalSeam::Kind::Information, QStringLiteral("No Proxy Area"),
              QStringLiteral("Please add proxy to your customized proxy list first"));
    const auto boxes = ModalSeam::calls().size();
    // Set for all with no area shows no box and changes nothing, so the call count stays where it
    // was.
    form.press("pushButtonSetProxyAreaForAll");
    QCOMPARE(ModalSeam::calls().size(), boxes);

    // A profile without keywords lists no variant.
    form.profiles->setCurrentText(QStringLiteral("empty.org"));
    QVERIFY(form.engineRows().isEmpty());
    ModalSeam::queueAnswer(QMessageBox::Ok);
    form.press("pushButtonAssignProxy");
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("No Selection"));
    // None of the refused actions stored anything.
    QVERIFY(storedProxies().isEmpty());
}

void TestDialogProxyManage::addStoresACustomizedProxyOnce()
{
    auto manager = openManager();
    const ManagerForm form(manager.get());
    // The address typed with spaces is stored trimmed. User and password are stored as typed, and
    // the list shows the mask in place of the password.
    addThroughWindow(*manager, {QStringLiteral(" 10.0.0.7 "), 8080, QStringLiteral("United Kingdom"),
                                QStringLiteral("alice"), QStringLiteral("pw1")});
    QCOMPARE(storedProxies(), QStringList{row(QStringLiteral("10.0.0.7"), 8080, QStringLiteral("United Kingdom"),
                                              QStringLiteral("alice"), QStringLiteral("pw1"))});
    QCOMPARE(form.proxyRows(),
             QStringList{QStringLiteral("10.0.0.7|8080|United Kingdom|alice|") + DialogProxyManage::passwordMask()});
    // Column 2, the country, carries an icon.
    QVERIFY(!form.proxies->topLevelItem(0)->icon(2).isNull());
    // The new country can be bound at once.
    QCOMPARE(form.areaItems(), QStringList{QStringLiteral("United Kingdom")});

    // The same address and port again: nothing is stored twice, and the list
    // shows what is stored.
    addThroughWindow(*manager,
                     {QStringLiteral("10.0.0.7"), 8080, QStringLiteral("USA"), QString(), QStringLiteral("other")});
    QCOMPARE(storedProxies().size(), 1);
    QCOMPARE(form.proxyRows().size(), 1);
    QCOMPARE(form.areaItems(), QStringList{QStringLiteral("United Kingdom")});

    // A cancelled add stores nothing; a proxy without a password shows no mask.
    whenModal("DialogAddProxy", [](QDialog* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("lineEditAddress"))->setText(QStringLiteral("10.0.0.9"));
        // reject() closes the add window without Add being pressed.
        dialog->reject();
    });
    form.press("pushButtonAddProxy");
    QCOMPARE(storedProxies().size(), 1);
    // With no user or password, the row is stored with both empty and shown with nothing in its
    // last two columns.
    addThroughWindow(*manager, {QStringLiteral("10.0.0.8"), 3130, QStringLiteral("USA"), QString(), QString()});
    QCOMPARE(storedProxies().at(1), row(QStringLiteral("10.0.0.8"), 3130, QStringLiteral("USA")));
    QVERIFY(form.proxyRows().contains(QStringLiteral("10.0.0.8|3130|USA||")));
    // Areas are listed in plain code-unit order: "USA" comes before "United Kingdom" because 'S'
    // precedes 'n'.
    QCOMPARE(form.areaItems(), (QStringList{QStringLiteral("USA"), QStringLiteral("United Kingdom")}));
    QVERIFY(ModalSeam::calls().isEmpty());
}

// Another program holds the data file: the box over the dialog names it, the
// dialog stays open with what was typed, and Add once the file is free
// stores the proxy once, without the window standing still for the lock.
void TestDialogProxyManage::proxyTheFileRefusesStaysInItsDialog()
{
    auto manager = openManager();
    const ManagerForm form(manager.get());
    FileTrouble lock(SqlDb::instance()->dataFilePath(), nullptr);
    // isOn confirms the hold took effect; without it the first Add would go through the normal
    // path and the warning checks would fail.
    QVERIFY(lock.isOn());
    // Reads back all five fields, in the order address, port, country, user, password.
    const auto typed = [](QDialog* dialog) {
        return dialog->findChild<QLineEdit*>(QStringLiteral("lineEditAddress"))->text() + QLatin1Char('|') +
               dialog->findChild<QSpinBox*>(QStringLiteral("spinBoxPort"))->text() + QLatin1Char('|') +
               dialog->findChild<QComboBox*>(QStringLiteral("comboBoxCountry"))->currentText() + QLatin1Char('|') +
               dialog->findChild<QLineEdit*>(QStringLiteral("lineEditUsername"))->text() + QLatin1Char('|') +
               dialog->findChild<QLineEdit*>(QStringLiteral("lineEditPassword"))->text();
    };
    bool keptOpen = false;
    QString kept;
    ModalSeam::Call told;
    QStringList storedMeanwhile;
    // Measuring of the event loop's gaps starts before the add window opens.
    const commandtests::EventLoopGaps gaps;
    // The captured references are used only while the press below runs the add window, so the
    // locals are still alive.
    whenModal("DialogAddProxy", [&](QDialog* dialog) {
        // This answer is for the warning the first Add raises.
        ModalSeam::queueAnswer(QMessageBox::Ok);
        fillAndAdd(dialog, {QStringLiteral("10.0.0.7"), 8080, QStringLiteral("United Kingdom"), QStringLiteral("alice"),
                            QStringLiteral("pw1")});
        keptOpen = dialog->isVisible();
        kept = typed(dialog);
        told = ModalSeam::lastCall();
        storedMeanwhile = storedProxies();
        // The file is released before the second Add, which then stores the proxy and closes the
        // window.
        lock.end();
        dialog->findChild<QPushButton*>(QStringLiteral("pushButtonAdd"))->click();
    });
    form.press("pushButtonAddProxy");
    // Read right after the press, before the checks below can add delay.
    const qint64 longestGapMs = gaps.longestMs();
    QCOMPARE(told.kind, ModalSeam::Kind::Warning);
    QCOMPARE(told.title, QStringLiteral("Add Proxy"));
    QCOMPARE(told.text, QStringLiteral("The proxy could not be saved. The file %1 is in use by another program.")
                            .arg(QDir::toNativeSeparators(SqlDb::instance()->dataFilePath())));
    QVERIFY(keptOpen);
    QCOMPARE(kept, QStringLiteral("10.0.0.7|8080|United Kingdom|alice|pw1"));
    // Nothing was stored while the file was held.
    QCOMPARE(storedMeanwhile, QStringList());
    QCOMPARE(storedProxies(), QStringList{row(QStringLiteral("10.0.0.7"), 8080, QStringLiteral("United Kingdom"),
                                              QStringLiteral("alice"), QStringLiteral("pw1"))});
    QCOMPARE(form.proxyRows().size(), 1);
    QVERIFY2(longestGapMs < commandtests::EventLoopGaps::boundMs,
             qPrintable(QStringLiteral("the window stood still for %1 ms").arg(longestGapMs)));
}

void TestDialogProxyManage::listShowsOnlyCustomizedProxies()
{
    // One Free proxy and two Customize ones. The list shows only the two Customize proxies, but
    // all three countries are areas, sorted.
    QVERIFY(storeProxy(QStringLiteral("10.1.0.1"), 80, QStringLiteral("Japan"), QStringLiteral("Free")));
    QVERIFY(storeProxy(QStringLiteral("10.1.0.2"), 81, QStringLiteral("Germany"), QStringLiteral("Customize")));
    QVERIFY(storeProxy(QStringLiteral("10.1.0.3"), 82, QStringLiteral("Brazil"), QStringLiteral("Customize")));
    auto manager = openManager();
    const ManagerForm form(manager.get());
    QCOMPARE(form.proxyRows().size(), 2);
    QCOMPARE(form.areaItems(),
             (QStringList{QStringLiteral("Brazil"), QStringLiteral("Germany"), QStringLiteral("Japan")}));

    // No keeps all three rows, and the box offers exactly Yes and No.
    ModalSeam::queueAnswer(QMessageBox::No);
    form.press("pushButtonRemoveAllCustomizedProxy");
    expectBox(ModalSeam::Kind::Warning, QStringLiteral("Remove Proxy"),
              QStringLiteral("Do you want to remove all these proxy items?"));
    QCOMPARE(ModalSeam::lastCall().buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(storedProxies().size(), 3);

    // Yes removes only the Customize rows. The Free row remains, with method Free and empty
    // engines, and its country Japan stays an area.
    ModalSeam::queueAnswer(QMessageBox::Yes);
    form.press("pushButtonRemoveAllCustomizedProxy");
    QCOMPARE(storedProxies().size(), 1);
    QVERIFY(storedProxies().first().endsWith(QLatin1String("|Free|")));
    QVERIFY(form.proxyRows().isEmpty());
    QCOMPARE(form.areaItems(), QStringList{QStringLiteral("Japan")});
}

void TestDialogProxyManage::removeSelected_data()
{
    // selected holds row indexes after sorting by address, answer is the button the box returns,
    // and left lists the addresses expected to remain.
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("three of four, yes") << QList<int>{0, 2, 3} << int(QMessageBox::Yes) << QStringList{"10.2.0.2"};
    QTest::newRow("the last of a country, yes")
        << QList<int>{1} << int(QMessageBox::Yes) << QStringList{"10.2.0.1", "10.2.0.3", "10.2.0.4"};
    QTest::newRow("no") << QList<int>{0, 1} << int(QMessageBox::No)
                        << QStringList{"10.2.0.1", "10.2.0.2", "10.2.0.3", "10.2.0.4"};
    // With nothing selected, the information box takes Ok and nothing is removed.
    QTest::newRow("none selected") << QList<int>{} << int(QMessageBox::Ok)
                                   << QStringList{"10.2.0.1", "10.2.0.2", "10.2.0.3", "10.2.0.4"};
}

void TestDialogProxyManage::removeSelected()
{
    QFETCH(QList<int>, selected);
    QFETCH(int, answer);
    QFETCH(QStringList, left);
    const QStringList countries{QStringLiteral("USA"), QStringLiteral("Germany"), QStringLiteral("USA"),
                                QStringLiteral("USA")};
    for (int index = 0; index < countries.size(); ++index)
        QVERIFY(storeProxy(QStringLiteral("10.2.0.%1").arg(index + 1), 8000 + index, countries.at(index),
                           QStringLiteral("Customize")));
    auto manager = openManager();
    const ManagerForm form(manager.get());
    // Sorting by address makes row index i the proxy 10.2.0.(i+1), whatever order the window
    // listed them in.
    form.proxies->sortItems(0, Qt::AscendingOrder);
    for (int index : selected)
        form.proxies->topLevelItem(index)->setSelected(true);

    ModalSeam::queueAnswer(QMessageBox::StandardButton(answer));
    form.press("pushButtonRemoveProxy");
    if (selected.isEmpty())
        expectBox(ModalSeam::Kind::Information, QStringLiteral("No Proxy Selected"),
                  QStringLiteral("Please select some proxy items first!"));
    else
        expectBox(ModalSeam::Kind::Warning, QStringLiteral("Remove Proxy"),
                  QStringLiteral("Do you want to remove selected proxy items?"));

    QStringList stored;
    // Keeps only the address, the first field, of each stored row.
    for (const QString& proxy : storedProxies())
        stored << proxy.section(QLatin1Char('|'), 0, 0);
    QCOMPARE(stored, left);
    QCOMPARE(form.proxyRows().size(), left.size());
    // A country left without proxies is no area any more.
    QCOMPARE(form.areaItems().contains(QStringLiteral("Germany")), left.contains(QStringLiteral("10.2.0.2")));
}

void TestDialogProxyManage::importFromFile()
{
    QVERIFY(storeProxy(QStringLiteral("10.3.0.9"), 3128, QStringLiteral("Japan"), QStringLiteral("Customize")));
    auto manager = openManager();
    const ManagerForm form(manager.get());
    const QString path = writeFile("\xEF\xBB\xBF"
                                   "10.3.0.1, 8080, USA, bob, pw2\r\n"
                                   "address,port,country,user,password\r\n"
                                   "10.3.0.2\r\n"
                                   "\r\n"
                                   "10.3.0.3,,3128,Germany\r\n"
                                   "10.3.0.4,70000,USA\r\n"
                                   "10.3.0.1,8080,Brazil\r\n"
                                   "10.3.0.9,3128,USA\r\n"
                                   "10.3.0.5,3129\r\n");
    // Answers are queued in the order they are asked: Ok for the format box, the path for the file
    // dialog, Ok for the result box.
    ModalSeam::queueAnswer(QMessageBox::Ok);
    ModalSeam::queueAnswer(path);
    ModalSeam::queueAnswer(QMessageBox::Ok);
    form.press("pushButtonImportProxyFromFile");

    const QList<ModalSeam::Call> calls = ModalSeam::calls();
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls.at(0).kind, ModalSeam::Kind::Information);
    QCOMPARE(calls.at(0).title, QStringLiteral("Import Proxy from File"));
    QCOMPARE(calls.at(0).text,
             QStringLiteral("The proxy CSV file format should be like this:<br><br><b>proxy server address, port, "
                            "country, user name, password</b> <br><br> Here are some samples: <br> 100.1.1.1, 80, USA, "
                            ", ,<br> 200.1.1.1, 8080, United Kingdom, name, psd <br> ....."));
    QCOMPARE(calls.at(1).kind, ModalSeam::Kind::OpenFileName);
    QCOMPARE(calls.at(1).title, QStringLiteral("Choose a CSV File"));
    // The file dialog opens in the home directory, here the temporary home.
    QCOMPARE(calls.at(1).directory, QDir::homePath());
    QCOMPARE(calls.at(1).filter, QStringLiteral("CSV File(*.csv);; All Files(*.*)"));
    QCOMPARE(calls.at(2).kind, ModalSeam::Kind::Information);
    QCOMPARE(calls.at(2).text,
             QStringLiteral("Lines not imported: 3. Every proxy needs an address and a port from 1 to 65535."));

    // The stored proxy of an address and port wins over the file's, and the
    // file's first line over its later copy.
    QCOMPARE(storedProxies(), (QStringList{row(QStringLiteral("10.3.0.9"), 3128, QStringLiteral("Japan")),
                                           row(QStringLiteral("10.3.0.1"), 8080, QStringLiteral("USA"),
                                               QStringLiteral("bob"), QStringLiteral("pw2")),
                                           row(QStringLiteral("10.3.0.3"), 3128, QStringLiteral("Germany")),
                                           row(QStringLiteral("10.3.0.5"), 3129, QString())}));
    QCOMPARE(form.proxyRows().size(), 4);
    // A proxy without a country is no area.
    QCOMPARE(form.areaItems(),
             (QStringList{QStringLiteral("Germany"), QStringLiteral("Japan"), QStringLiteral("USA")}));
}

void TestDialogProxyManage::importRefusals_data()
{
    // kind picks how the import fails. warning is the expected box text with %1 for the escaped
    // path, or empty when no box follows the file dialog.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("warning");
    QTest::newRow("file dialog cancelled") << "cancel" << QString();
    QTest::newRow("unreadable") << "folder"
                                << "Can not read the file <b>%1</b>.";
    QTest::newRow("too large") << "large"
                               << "The file <b>%1</b> is larger than 64 KB: it is not a proxy list.";
    QTest::newRow("empty file") << "empty" << QString();
    QTest::newRow("UTF-16 without a byte-order mark")
        << "utf-16"
        << "The proxies of <b>%1</b> were not imported.<br>It holds no text: it is a binary file, or text saved as "
           "UTF-16 without a byte-order mark. Save the list as UTF-8 text and import it again.";
}

void TestDialogProxyManage::importRefusals()
{
    QFETCH(QString, kind);
    QFETCH(QString, warning);
    auto manager = openManager();
    const ManagerForm form(manager.get());
    ModalSeam::queueAnswer(QMessageBox::Ok);
    QString path;
    if (kind == QLatin1String("cancel")) {
        // A Cancel answer to the file dialog means no file is chosen.
        ModalSeam::queueAnswer(QMessageBox::Cancel);
    } else {
        if (kind == QLatin1String("folder"))
            path = m_files->path() + QStringLiteral("/a<b>");
        else if (kind == QLatin1String("large"))
            path = writeFile(QByteArray(ProxyListFile::maxBytes, '\n') + "10.4.0.1,80,USA\n");
        else if (kind == QLatin1String("utf-16"))
            path = writeFile(QByteArray("1\0.\0"
                                        "2\0,\0"
                                        "8\0"
                                        "0\0\n\0",
                                        14));
        else
            path = writeFile(QByteArray());
        // The folder is created here, so the chosen path exists but is not a readable file.
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        ModalSeam::queueAnswer(path);
    }
    // A third answer is queued only when a warning is expected, because cleanup fails on any
    // answer left unused.
    if (!warning.isEmpty())
        ModalSeam::queueAnswer(QMessageBox::Ok);
    form.press("pushButtonImportProxyFromFile");
    if (warning.isEmpty()) {
        QCOMPARE(ModalSeam::calls().size(), 2);
    } else {
        QCOMPARE(ModalSeam::calls().size(), 3);
        expectBox(ModalSeam::Kind::Warning, QStringLiteral("Import Proxy from File"),
                  warning.arg(path.toHtmlEscaped()));
    }
    // Every refusal leaves the proxy table empty.
    QVERIFY(storedProxies().isEmpty());
}

void TestDialogProxyManage::profilesAndTheirBoundAreas()
{
    // The USA proxy binds shop's Ask variant. The later Japan proxy, in id order, binds it as
    // well, and also binds shop's Google entry with a trailing #extra field.
    QVERIFY(storeProxy(QStringLiteral("10.5.0.1"), 80, QStringLiteral("USA"), QStringLiteral("Customize"),
                       QStringLiteral("widgets-shop.com#Ask_USA_English,other.net#Google_United Kingdom_English")));
    // A later proxy holding the same entry wins.
    QVERIFY(storeProxy(QStringLiteral("10.5.0.2"), 80, QStringLiteral("Japan"), QStringLiteral("Free"),
                       QStringLiteral("widgets-shop.com#Google_United Kingdom_English#extra,widgets-shop.com#Ask_"
                                      "USA_English")));
    auto manager = openManager();
    const ManagerForm form(manager.get());
    // Profiles are listed in session order: shop, other, empty.org.
    QCOMPARE(form.profiles->count(), 3);
    QCOMPARE(form.profiles->itemText(0), shop);
    QCOMPARE(form.profiles->itemText(1), other);
    QCOMPARE(form.profiles->itemText(2), QStringLiteral("empty.org"));
    // Both of shop's variants show Japan: Ask because the later proxy wins, and Google despite the
    // extra field after its key.
    QCOMPARE(form.engineRows(), (QStringList{QStringLiteral("Google(United Kingdom_English)|Japan"),
                                             QStringLiteral("Ask(USA_English)|Japan")}));
    // The variant key is kept in column 0's UserRole data, apart from the display label.
    QCOMPARE(form.engines->topLevelItem(0)->data(0, Qt::UserRole).toString(), google);
    QVERIFY(!form.engines->topLevelItem(0)->icon(0).isNull());
    QCOMPARE(form.engines->topLevelItem(0)->textAlignment(1), int(Qt::AlignCenter));
    // empty.org lists no variant; switching back to shop lists its two variants again.
    form.profiles->setCurrentIndex(2);
    QVERIFY(form.engineRows().isEmpty());
    form.profiles->setCurrentIndex(0);
    QCOMPARE(form.engineRows().size(), 2);
}

void TestDialogProxyManage::bindMovesTheEntryBetweenCountries()
{
    // Two USA proxies each hold other.net#Ask_USA_English, and the Germany proxy has nothing
    // bound.
    QVERIFY(storeProxy(QStringLiteral("10.6.0.1"), 80, QStringLiteral("USA"), QStringLiteral("Customize"),
                       QStringLiteral("other.net#Ask_USA_English")));
    QVERIFY(storeProxy(QStringLiteral("10.6.0.2"), 80, QStringLiteral("Germany"), QStringLiteral("Customize")));
    QVERIFY(storeProxy(QStringLiteral("10.6.0.3"), 81, QStringLiteral("USA"), QStringLiteral("Customize"),
                       QStringLiteral("other.net#Ask_USA_English")));
    auto manager = openManager();
    const ManagerForm form(manager.get());
    const QString entry = shop + QStringLiteral("#") + ask;

    // Row 1 is shop's Ask variant.
    form.selectEngine(1);
    form.areas->setCurrentText(QStringLiteral("USA"));
    form.press("pushButtonAssignProxy");
    // Binding to USA appends the entry, after a comma, to both USA proxies and leaves Germany
    // empty.
    const QString usaValue = QStringLiteral("other.net#Ask_USA_English,") + entry;
    QCOMPARE(storedAreaValues(), (QStringList{usaValue, QString(), usaValue}));
    QCOMPARE(form.engineRows().at(1), QStringLiteral("Ask(USA_English)|USA"));

    form.areas->setCurrentText(QStringLiteral("Germany"));
    form.press("pushButtonAssignProxy");
    // Moving to Germany removes the entry from both USA proxies, keeping their other entry, and
    // sets Germany's value to the entry alone.
    QCOMPARE(storedAreaValues(), (QStringList{QStringLiteral("other.net#Ask_USA_English"), entry,
                                              QStringLiteral("other.net#Ask_USA_English")}));
    QCOMPARE(form.engineRows().at(1), QStringLiteral("Ask(USA_English)|Germany"));

    // The area the row shows already: nothing is written.
    QVERIFY(runSql(QStringLiteral("UPDATE proxy SET engines='untouched' WHERE country='Germany'")));
    form.press("pushButtonAssignProxy");
    QCOMPARE(storedAreaValues().at(1), QStringLiteral("untouched"));
    // Germany now holds the same entry twice.
    QVERIFY(runSql(QStringLiteral("UPDATE proxy SET engines=? WHERE country='Germany'"), {entry + "," + entry}));

    // Reset takes one copy away; the other keeps the variant bound.
    form.press("pushButtonClearAssignedProxy");
    QCOMPARE(storedAreaValues().at(1), entry);
    QCOMPARE(form.engineRows().at(1), QStringLiteral("Ask(USA_English)|") + noArea);
    // A second reset, with the row already showing no area, leaves the stored copy in place.
    form.press("pushButtonClearAssignedProxy");
    QCOMPARE(storedAreaValues().at(1), entry);
    // None of these steps raises a box.
    QVERIFY(ModalSeam::calls().isEmpty());
}

void TestDialogProxyManage::newProxySharesItsCountrysBindings()
{
    // With one USA proxy, the area box holds only USA, so assign binds to it without a choice
    // being made.
    QVERIFY(storeProxy(QStringLiteral("10.7.0.1"), 80, QStringLiteral("USA"), QStringLiteral("Customize")));
    auto manager = openManager();
    const ManagerForm form(manager.get());
    form.selectEngine(0);
    form.press("pushButtonAssignProxy");
    // The second USA proxy, added through the window, starts with the same engines value the first
    // one holds.
    addThroughWindow(*manager, {QStringLiteral("10.7.0.2"), 90, QStringLiteral("USA"), QString(), QString()});
    const QString entry = shop + QStringLiteral("#") + google;
    QCOMPARE(storedAreaValues(), (QStringList{entry, entry}));

    // Removing every proxy of the country drops its bindings.
    form.proxies->selectAll();
    // Yes removes both selected rows.
    ModalSeam::queueAnswer(QMessageBox::Yes);
    form.press("pushButtonRemoveProxy");
    QVERIFY(storedProxies().isEmpty());
    QCOMPARE(form.engineRows().at(0), QStringLiteral("Google(United Kingdom_English)|") + noArea);
    QVERIFY(form.areaItems().isEmpty());
}

void TestDialogProxyManage::bindAllAndResetAll()
{
    // The USA Customize proxy starts empty; the Germany Customize and Japan Free proxies each hold
    // keep.me#Ask_USA_English.
    QVERIFY(storeProxy(QStringLiteral("10.8.0.1"), 80, QStringLiteral("USA"), QStringLiteral("Customize")));
    QVERIFY(storeProxy(QStringLiteral("10.8.0.2"), 80, QStringLiteral("Germany"), QStringLiteral("Customize"),
                       QStringLiteral("keep.me#Ask_USA_English")));
    QVERIFY(storeProxy(QStringLiteral("10.8.0.3"), 80, QStringLiteral("Japan"), QStringLiteral("Free"),
                       QStringLiteral("keep.me#Ask_USA_English")));
    auto manager = openManager();
    const ManagerForm form(manager.get());
    form.areas->setCurrentText(QStringLiteral("USA"));
    // Set for all binds every variant of every session profile to the chosen area, USA.
    form.press("pushButtonSetProxyAreaForAll");
    // Builds the expected value: url#key for each profile in profileUrls order and each variant in
    // fullEngineListByProject order, joined by commas.
    QStringList all;
    for (const QString& url : m_profiles.session()->profileUrls())
        for (const QString& key : SqlDb::instance()->fullEngineListByProject(url))
            all << url + QLatin1Char('#') + key;
    QVERIFY(all.contains(other + QStringLiteral("#") + ask));
    // The USA proxy holds the full list, while the other two keep their keep.me entry.
    QCOMPARE(storedAreaValues(), (QStringList{all.join(QLatin1Char(',')), QStringLiteral("keep.me#Ask_USA_English"),
                                              QStringLiteral("keep.me#Ask_USA_English")}));
    QCOMPARE(form.engineRows(), (QStringList{QStringLiteral("Google(United Kingdom_English)|USA"),
                                             QStringLiteral("Ask(USA_English)|USA")}));

    // Reset all empties the engines value of all three proxies, the Free one and the keep.me
    // entries included.
    form.press("pushButtonResetAll");
    QCOMPARE(storedAreaValues(), (QStringList{QString(), QString(), QString()}));
    QCOMPARE(form.engineRows(), (QStringList{QStringLiteral("Google(United Kingdom_English)|") + noArea,
                                             QStringLiteral("Ask(USA_English)|") + noArea}));
    QVERIFY(ModalSeam::calls().isEmpty());
}

void TestDialogProxyManage::refusedWritesShowWhatIsStored()
{
    QVERIFY(storeProxy(QStringLiteral("10.8.1.1"), 80, QStringLiteral("USA"), QStringLiteral("Customize")));
    auto manager = openManager();
    const ManagerForm form(manager.get());
    // A temporary trigger aborts every update of the proxy table, so each bind write fails inside
    // the store.
    QVERIFY(runSql(QStringLiteral("CREATE TEMP TRIGGER refuseAreas BEFORE UPDATE ON proxy BEGIN SELECT "
                                  "RAISE(ABORT, 'refused'); END")));
    const QStringList unbound{QStringLiteral("Google(United Kingdom_English)|") + noArea,
                              QStringLiteral("Ask(USA_English)|") + noArea};
    form.selectEngine(1);
    // Assign and set for all each raise one warning, answered in advance, and the rows stay
    // unbound.
    ModalSeam::queueAnswer(QMessageBox::Ok);
    form.press("pushButtonAssignProxy");
    QCOMPARE(form.engineRows(), unbound);
    ModalSeam::queueAnswer(QMessageBox::Ok);
    form.press("pushButtonSetProxyAreaForAll");
    QCOMPARE(form.engineRows(), unbound);
    // The trigger is dropped before reading back, and the read shows nothing was written.
    QVERIFY(runSql(QStringLiteral("DROP TRIGGER refuseAreas")));
    QCOMPARE(storedAreaValues(), QStringList{QString()});
    // Each refusal is told, with its cause.
    const QString refused = QStringLiteral("The proxy areas could not be saved. The file %1 cannot be written.")
                                .arg(QDir::toNativeSeparators(SqlDb::instance()->dataFilePath()));
    QCOMPARE(ModalSeam::calls().size(), 2);
    for (const ModalSeam::Call& call : ModalSeam::calls()) {
        QCOMPARE(call.kind, ModalSeam::Kind::Warning);
        QCOMPARE(call.title, QStringLiteral("Set Proxy Area"));
        QCOMPARE(call.text, refused);
    }
}

void TestDialogProxyManage::closeAccepts()
{
    {
        DialogProxyManage manager(m_profiles.session(), nullptr);
        whenModal("DialogProxyManage",
                  [](QDialog* dialog) { dialog->findChild<QPushButton*>(QStringLiteral("pushButtonClose"))->click(); });
        // The Close button accepts, while closing the window itself rejects.
        QCOMPARE(manager.exec(), int(QDialog::Accepted));
    }
    {
        DialogProxyManage manager(m_profiles.session(), nullptr);
        whenModal("DialogProxyManage", [](QDialog* dialog) { dialog->close(); });
        QCOMPARE(manager.exec(), int(QDialog::Rejected));
    }
}

void TestDialogProxyManage::passwordsNeverReachTheLogOrTheWindow()
{
    // Made before the window, so every message until the end of the test is recorded, debug output
    // included.
    const LogRecorder log;
    {
        auto manager = openManager();
        const ManagerForm form(manager.get());
        addThroughWindow(*manager,
                         {QStringLiteral("10.9.0.1"), 8080, QStringLiteral("USA"), QStringLiteral("u"), secret});
        // Answers go to the format box and the file dialog. No third is queued, so the import is
        // expected to raise no result box.
        ModalSeam::queueAnswer(QMessageBox::Ok);
        ModalSeam::queueAnswer(writeFile("10.9.0.2,3128,Germany,v," + secret.toLatin1() + "\n"));
        form.press("pushButtonImportProxyFromFile");
        form.selectEngine(0);
        form.areas->setCurrentText(QStringLiteral("USA"));
        // Binding writes the proxy rows again, one more path by which the password could reach the
        // log.
        form.press("pushButtonAssignProxy");
        QCOMPARE(storedProxies().size(), 2);
        // Both stored rows hold the password in plain text, yet no row shown in the window does.
        for (const QString& proxy : storedProxies())
            QVERIFY(proxy.contains(secret));
        for (const QString& shown : form.proxyRows())
            QVERIFY2(!shown.contains(secret), qPrintable(shown));
    }
    // Read after the window's scope has ended, so messages from its destruction are checked too.
    const QStringList leaks = log.containing(secret);
    QVERIFY2(leaks.isEmpty(), qPrintable(leaks.join(QLatin1Char('\n'))));
}

void TestDialogProxyManage::screenshots()
{
    QVERIFY(storeProxy(QStringLiteral("10.10.0.1"), 8080, QStringLiteral("United Kingdom"), QStringLiteral("Customize"),
                       shop + QStringLiteral("#") + google));
    QVERIFY(runSql(QStringLiteral("UPDATE proxy SET username='alice', password='pw'")));
    QVERIFY(storeProxy(QStringLiteral("10.10.0.2"), 3128, QStringLiteral("USA"), QStringLiteral("Customize")));
    auto manager = openManager();
    const ManagerForm form(manager.get());
    QVERIFY(QTest::qWaitForWindowExposed(manager.get()));
    QVERIFY(manager->grab().save(QStringLiteral("/tmp/quorvane-proxy-list.png")));
    // Tab 1 is the area tab; the first picture shows tab 0, the proxy list.
    form.tabs->setCurrentIndex(1);
    QVERIFY(manager->grab().save(QStringLiteral("/tmp/quorvane-proxy-areas.png")));
}

QTEST_MAIN(TestDialogProxyManage)
#include "tst_dialogproxymanage.moc"
