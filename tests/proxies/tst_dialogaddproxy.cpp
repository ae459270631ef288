// The add-proxy window: its country list, the refusal of a blank address,
// what the getters give back, and a password that never shows.

#include "ProxyWindowsFixture.h"

#include "dialogs/proxies/DialogAddProxy.h"
#include "gui/ModalSeam.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QTest>

using namespace proxies;

namespace {

struct AddForm
{
    explicit AddForm(QDialog* dialog)
        : address(dialog->findChild<QLineEdit*>(QStringLiteral("lineEditAddress")))
        , port(dialog->findChild<QSpinBox*>(QStringLiteral("spinBoxPort")))
        , country(dialog->findChild<QComboBox*>(QStringLiteral("comboBoxCountry")))
        , username(dialog->findChild<QLineEdit*>(QStringLiteral("lineEditUsername")))
        , password(dialog->findChild<QLineEdit*>(QStringLiteral("lineEditPassword")))
        , add(dialog->findChild<QPushButton*>(QStringLiteral("pushButtonAdd")))
        , cancel(dialog->findChild<QPushButton*>(QStringLiteral("pushButtonCancel")))
    {}
    QLineEdit* address;
    QSpinBox* port;
    QComboBox* country;
    QLineEdit* username;
    QLineEdit* password;
    QPushButton* add;
    QPushButton* cancel;
};

QStringList itemTexts(const QComboBox* box)
{
    QStringList texts;
    for (int index = 0; index < box->count(); ++index)
        texts << box->itemText(index);
    return texts;
}

} // namespace

class TestDialogAddProxy : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void countryListHoldsEveryCatalogAreaOnce();
    void blankAddressIsRefused_data();
    void blankAddressIsRefused();
    void addGivesTrimmedValues();
    void defaultsWhenOnlyAnAddressIsTyped();
    void cancelAndCloseReject();
    void portStaysAUsablePort();
    void passwordIsMasked();
    void screenshot();
};

void TestDialogAddProxy::init()
{
    ModalSeam::reset();
    ModalSeam::setStrict(true);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^ModalSeam:|No matching signal")));
}

void TestDialogAddProxy::cleanup()
{
    QVERIFY2(ModalSeam::errors().isEmpty(), qPrintable(ModalSeam::errors().join(QLatin1Char('\n'))));
    ModalSeam::reset();
}

// Built without a parent and never shown. The country list is already filled on construction, and
// that list is all this test reads.
void TestDialogAddProxy::countryListHoldsEveryCatalogAreaOnce()
{
    DialogAddProxy dialog(nullptr);
    const AddForm form(&dialog);
    const QStringList areas = itemTexts(form.country);
    // The expected list has 153 entries, starts at Afghanistan and ends at Zimbabwe, with the
    // first entry preselected.
    QCOMPARE(areas.size(), 153);
    QCOMPARE(areas.first(), QStringLiteral("Afghanistan"));
    QCOMPARE(areas.last(), QStringLiteral("Zimbabwe"));
    QCOMPARE(form.country->currentText(), QStringLiteral("Afghanistan"));
    // A set drops duplicates, so equal sizes mean no country appears twice.
    QCOMPARE(QSet<QString>(areas.begin(), areas.end()).size(), areas.size());
    // Plain code-unit order: "USA" sorts between "Turkmenistan" and "Uganda".
    const qsizetype usa = areas.indexOf(QStringLiteral("USA"));
    QCOMPARE(areas.at(usa - 1), QStringLiteral("Turkmenistan"));
    QCOMPARE(areas.at(usa + 1), QStringLiteral("Uganda"));
    // These names are checked exactly as the list spells them, joined words included.
    for (const char* spelled : {"CentralAfricanRepublic", "Bosnian", "United Kingdom", "Hong Kong"})
        QVERIFY2(areas.contains(QLatin1String(spelled)), spelled);
    // The box is not editable, so setCurrentText in the other tests can only pick an entry that
    // already exists.
    QVERIFY(!form.country->isEditable());
    // Every entry, not just the first, must carry an icon; the failure message names the country
    // without one.
    for (int index = 0; index < form.country->count(); ++index)
        QVERIFY2(!form.country->itemIcon(index).isNull(), qPrintable(areas.at(index)));
}

// Two blank cases: no text at all, and only spaces and a tab.
void TestDialogAddProxy::blankAddressIsRefused_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("   \t ");
}

void TestDialogAddProxy::blankAddressIsRefused()
{
    QFETCH(QString, address);
    DialogAddProxy dialog(nullptr);
    dialog.show();
    const AddForm form(&dialog);
    form.address->setText(address);
    form.username->setText(QStringLiteral("kept"));
    // Queued before the click, because the refusal box is raised inside the click's handler and
    // takes this answer.
    ModalSeam::queueAnswer(QMessageBox::Ok);
    form.add->click();
    QCOMPARE(ModalSeam::calls().size(), 1);
    QCOMPARE(ModalSeam::lastCall().kind, ModalSeam::Kind::Information);
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Empty Proxy Address!"));
    QCOMPARE(ModalSeam::lastCall().text, QStringLiteral("Please enter proxy address first!"));
    // After the refusal the window stays open, and its result is still Rejected, the value QDialog
    // holds before any accept. Both typed fields are left as they were.
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(form.address->text(), address);
    QCOMPARE(form.username->text(), QStringLiteral("kept"));
}

void TestDialogAddProxy::addGivesTrimmedValues()
{
    DialogAddProxy dialog(nullptr);
    // The watcher is set before exec, which blocks until the window closes. Its timer finds the
    // window and fills it with spaces around the address, user and password, and port 8080.
    whenModal("DialogAddProxy", [](QDialog* shown) {
        fillAndAdd(shown, {QStringLiteral("  10.0.0.7 "), 8080, QStringLiteral("United Kingdom"),
                           QStringLiteral(" alice "), QStringLiteral(" s3cret ")});
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.address(), QStringLiteral("10.0.0.7"));
    QCOMPARE(dialog.port(), 8080);
    QCOMPARE(dialog.country(), QStringLiteral("United Kingdom"));
    QCOMPARE(dialog.username(), QStringLiteral("alice"));
    QCOMPARE(dialog.password(), QStringLiteral("s3cret"));
    // The getters read the controls at every call.
    QCOMPARE(dialog.address(), QStringLiteral("10.0.0.7"));
    // A valid add raises no box at all.
    QVERIFY(ModalSeam::calls().isEmpty());
}

void TestDialogAddProxy::defaultsWhenOnlyAnAddressIsTyped()
{
    DialogAddProxy dialog(nullptr);
    dialog.show();
    const AddForm form(&dialog);
    // Only the address is typed. The expected defaults are port 80, the first country Afghanistan,
    // and an empty user name and password.
    QTest::keyClicks(form.address, QStringLiteral("proxy.example.net"));
    form.add->click();
    // result() is read right after the click: an accepted Add sets Accepted even when the window
    // is only shown, not run with exec.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.port(), 80);
    QCOMPARE(dialog.country(), QStringLiteral("Afghanistan"));
    QCOMPARE(dialog.username(), QString());
    QCOMPARE(dialog.password(), QString());
}

void TestDialogAddProxy::cancelAndCloseReject()
{
    {
        DialogAddProxy dialog(nullptr);
        // Cancel rejects even after an address has been typed.
        whenModal("DialogAddProxy", [](QDialog* shown) {
            shown->findChild<QLineEdit*>(QStringLiteral("lineEditAddress"))->setText(QStringLiteral("10.0.0.1"));
            shown->findChild<QPushButton*>(QStringLiteral("pushButtonCancel"))->click();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }
    {
        DialogAddProxy dialog(nullptr);
        // Closing the window itself, without any button, also rejects.
        whenModal("DialogAddProxy", [](QDialog* shown) { shown->close(); });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }
}

void TestDialogAddProxy::portStaysAUsablePort()
{
    DialogAddProxy dialog(nullptr);
    dialog.show();
    const AddForm form(&dialog);
    // The Up arrow on the focused spin box turns 80 into 90, one step of 10.
    form.port->setFocus();
    QTest::keyClick(form.port, Qt::Key_Up);
    QCOMPARE(dialog.port(), 90);
    // 70 is below the range and is clamped to 80, the lowest port the box offers.
    form.port->setValue(70);
    QCOMPARE(dialog.port(), 80);
    // A port the network cannot carry is never offered.
    form.port->setValue(70000);
    QCOMPARE(dialog.port(), 65535);
}

void TestDialogAddProxy::passwordIsMasked()
{
    DialogAddProxy dialog(nullptr);
    dialog.show();
    const AddForm form(&dialog);
    // PasswordEchoOnEdit masks the text except while it is being edited. So displayText shows the
    // mask, while the getter still returns the plain value.
    QCOMPARE(form.password->echoMode(), QLineEdit::PasswordEchoOnEdit);
    form.password->setText(QStringLiteral("s3cret"));
    QVERIFY(!form.password->displayText().contains(QStringLiteral("s3cret")));
    QCOMPARE(dialog.password(), QStringLiteral("s3cret"));
}

void TestDialogAddProxy::screenshot()
{
    DialogAddProxy dialog(nullptr);
    dialog.show();
    const AddForm form(&dialog);
    form.address->setText(QStringLiteral("10.0.0.7"));
    form.country->setCurrentText(QStringLiteral("United Kingdom"));
    form.username->setText(QStringLiteral("alice"));
    form.password->setText(QStringLiteral("s3cret"));
    // Waits until the window is exposed, so grab() captures painted controls. Only the save itself
    // is checked, not what the picture shows.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.grab().save(QStringLiteral("/tmp/quorvane-add-proxy.png")));
}

QTEST_MAIN(TestDialogAddProxy)
#include "tst_dialogaddproxy.moc"
