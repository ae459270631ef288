// The engine settings dialog driven through its controls: the ticks and
// colours it is given, the colours it hands back (also after clicks and more
// ticks), Set Color, Remove, and the checks of OK.

#include "dialogs/profiles/DialogSetSearchEngine.h"
#include "gui/ModalSeam.h"
#include "tests/profiledialogs/ChooserDriver.h"
#include "tests/profiledialogs/PopupMenus.h"
#include "tests/profiledialogs/StrictSeam.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Catalog keys used below. Letter case matters, as the first test shows.
const QString kGoogle = QStringLiteral("Google_USA_English");
const QString kBing = QStringLiteral("Bing_USA_English");
const QString kYahoo = QStringLiteral("Yahoo_USA_English");

} // namespace

// Each test runs inside a strict seam. No store is used: the dialog is given its keys and colours
// directly.
class DialogSetSearchEngineTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void givenKeysAreTickedAndListedInTreeOrder();
    void emptySelectionRefusesOk();
    void colorsGivenAndHandedBack_data();
    void colorsGivenAndHandedBack();
    void colorsSurviveClicksAndMoreTicks();
    void setColorPaintsTheCurrentRow();
    void removeFromTheListUnticksTheVariant();
    void okAsksBeforeApplyingToEveryProfile_data();
    void okAsksBeforeApplyingToEveryProfile();
    void cancelRejects();

private:
    // open()'s result: the shown dialog and a driver for its variant tree and its list of ticked
    // variants.
    struct Opened
    {
        std::unique_ptr<DialogSetSearchEngine> dialog;
        std::unique_ptr<ChooserDriver> chooser;
    };
    static Opened open(const QStringList& keys, const QString& colors = QString());
    static void clickButton(QDialog& dialog, const char* name);
};

void DialogSetSearchEngineTest::init()
{
    StrictSeam::begin();
}

void DialogSetSearchEngineTest::cleanup()
{
    const QString seamProblems = StrictSeam::end();
    QVERIFY2(seamProblems.isEmpty(), qPrintable(seamProblems));
}

// The title, keys and colours are set before the dialog is shown. The default null colours string
// leaves setEngineColor uncalled.
DialogSetSearchEngineTest::Opened DialogSetSearchEngineTest::open(const QStringList& keys, const QString& colors)
{
    Opened opened;
    opened.dialog = std::make_unique<DialogSetSearchEngine>();
    opened.dialog->setLabelTitle(QStringLiteral("Set search engine for profile: <b>www.example.com</b>"));
    opened.dialog->setEngineList(keys);
    if (!colors.isNull())
        opened.dialog->setEngineColor(colors);
    opened.dialog->show();
    if (!QTest::qWaitForWindowExposed(opened.dialog.get()))
        return {};
    // The driver is built only after exposure, on the variant tree and the ticked list.
    opened.chooser =
        std::make_unique<ChooserDriver>(opened.dialog.get(), "treeWidgetEngineList", "treeWidgetSettingEngines");
    return opened;
}

void DialogSetSearchEngineTest::clickButton(QDialog& dialog, const char* name)
{
    QTest::mouseClick(dialog.findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
}

// Given keys come back in tree order, Google before Bing, whatever order they are passed in.
void DialogSetSearchEngineTest::givenKeysAreTickedAndListedInTreeOrder()
{
    // A key that differs from a catalog key in letter case, or names no
    // variant at all, ticks nothing.
    const Opened opened = open({kBing, QStringLiteral("google_usa_english"), kGoogle, QStringLiteral("Nope_X_Y")});
    QVERIFY(opened.dialog);
    const QStringList expected{kGoogle, kBing};
    QCOMPARE(opened.dialog->newEngineList(), expected);
    QCOMPARE(opened.chooser->tickedInTree(), expected);
    QCOMPARE(opened.chooser->listedKeys(), expected);
    QCOMPARE(opened.chooser->listHeader(), QStringLiteral("2 Search Engines Selected"));
    // The ticked list has a second column, titled Color.
    QCOMPARE(opened.chooser->tickedList->headerItem()->text(1), QStringLiteral("Color"));
    QCOMPARE(opened.dialog->findChild<QLabel*>(QStringLiteral("labelTitle"))->text(),
             QStringLiteral("Set search engine for profile: <b>www.example.com</b>"));
    // Both apply-to-all boxes start unticked.
    QVERIFY(!opened.dialog->isApplyEnginesSettingsToAllProfiles());
    QVERIFY(!opened.dialog->isApplyColorForAll());
}

void DialogSetSearchEngineTest::emptySelectionRefusesOk()
{
    const Opened opened = open({});
    QVERIFY(opened.dialog);
    // With no keys the header reads 0, and OK is refused with one information box while the dialog
    // stays open.
    QCOMPARE(opened.chooser->listHeader(), QStringLiteral("0 Search Engines Selected"));
    ModalSeam::queueAnswer(QMessageBox::Ok);
    clickButton(*opened.dialog, "pushButtonOk");
    QCOMPARE(ModalSeam::lastCall().kind, ModalSeam::Kind::Information);
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Selection Error"));
    QCOMPARE(ModalSeam::lastCall().text, QStringLiteral("No search engines selected. Please select the search engines "
                                                        "first!"));
    QVERIFY(opened.dialog->isVisible());
    QVERIFY(opened.dialog->result() != QDialog::Accepted);
}

// Each row is the colour string given and the one handed back. Entries are key:colour pairs
// separated by commas. Entries for unticked variants, unreadable colours and empty entries are
// dropped. Named colours come back as lowercase #rrggbb, a repeated key keeps its last colour, and
// output follows tree order.
void DialogSetSearchEngineTest::colorsGivenAndHandedBack_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("handedBack");

    QTest::newRow("two colours") << "Google_USA_English:#ff0000,Bing_USA_English:#00ff00"
                                 << "Google_USA_English:#ff0000,Bing_USA_English:#00ff00";
    QTest::newRow("in tree order") << "Bing_USA_English:#00ff00,Google_USA_English:#ff0000"
                                   << "Google_USA_English:#ff0000,Bing_USA_English:#00ff00";
    QTest::newRow("variant not selected") << "Yahoo_USA_English:#0000ff,Google_USA_English:#ff0000"
                                          << "Google_USA_English:#ff0000";
    QTest::newRow("not a colour") << "Google_USA_English:notacolour,Bing_USA_English:#00FF00"
                                  << "Bing_USA_English:#00ff00";
    QTest::newRow("colour by name") << "Google_USA_English:red"
                                    << "Google_USA_English:#ff0000";
    QTest::newRow("last entry wins") << "Google_USA_English:#ff0000,Google_USA_English:#0000ff"
                                     << "Google_USA_English:#0000ff";
    QTest::newRow("empty entries") << ",,Bing_USA_English:#123abc,"
                                   << "Bing_USA_English:#123abc";
    QTest::newRow("none") << ""
                          << "";
}

void DialogSetSearchEngineTest::colorsGivenAndHandedBack()
{
    QFETCH(QString, given);
    QFETCH(QString, handedBack);
    // Only Google and Bing are ticked, so in one row Yahoo's entry is dropped.
    const Opened opened = open({kGoogle, kBing}, given);
    QVERIFY(opened.dialog);
    QCOMPARE(opened.dialog->newEngineColor(), handedBack);
}

void DialogSetSearchEngineTest::colorsSurviveClicksAndMoreTicks()
{
    const QString colors = QStringLiteral("Google_USA_English:#ff0000,Bing_USA_English:#00ff00");
    const Opened opened = open({kGoogle, kBing}, colors);
    QVERIFY(opened.dialog);
    const ChooserDriver& chooser = *opened.chooser;

    // A click anywhere in the tree rebuilds the list; the colours stay.
    chooser.clickRow(chooser.tree, chooser.variant(QStringLiteral("Google_Japan_Japanese")));
    chooser.clickRow(chooser.tree, chooser.tree->topLevelItem(1));
    QCOMPARE(opened.dialog->newEngineColor(), colors);

    // A newly ticked Yahoo has no colour. The colour string is unchanged, though Yahoo is now
    // listed between Google and Bing.
    chooser.toggle(kYahoo);
    QCOMPARE(chooser.listedKeys(), (QStringList{kGoogle, kYahoo, kBing}));
    QCOMPARE(opened.dialog->newEngineColor(), colors);

    // Unticking Google drops its colour, and choosing Bing from the preset box leaves Bing's
    // colour in place.
    chooser.toggle(kGoogle);
    QCOMPARE(opened.dialog->newEngineColor(), QStringLiteral("Bing_USA_English:#00ff00"));
    ChooserDriver::choose(chooser.enginePreset, QStringLiteral("Bing"));
    QCOMPARE(opened.dialog->newEngineColor(), QStringLiteral("Bing_USA_English:#00ff00"));
}

void DialogSetSearchEngineTest::setColorPaintsTheCurrentRow()
{
    const Opened opened = open({kGoogle, kBing});
    QVERIFY(opened.dialog);
    ModalSeam::queueAnswer(QMessageBox::Ok);
    // With no current row in the ticked list, Set Color shows an information box and sets nothing.
    clickButton(*opened.dialog, "pushButtonSetColor");
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Select a SE Item"));
    QCOMPARE(ModalSeam::lastCall().text, QStringLiteral("Please choose a Selected Search Engine to set color first!"));
    QVERIFY(opened.dialog->newEngineColor().isEmpty());

    const ChooserDriver& chooser = *opened.chooser;
    // The second row is Bing; the picker's "#FF0000" answer comes back as lowercase "#ff0000".
    chooser.clickRow(chooser.tickedList, chooser.tickedList->topLevelItem(1));
    ModalSeam::queueAnswer(QStringLiteral("#FF0000"));
    clickButton(*opened.dialog, "pushButtonSetColor");
    QCOMPARE(ModalSeam::lastCall().kind, ModalSeam::Kind::Color);
    QCOMPARE(opened.dialog->newEngineColor(), QStringLiteral("Bing_USA_English:#ff0000"));

    // A cancelled picker changes nothing.
    ModalSeam::queueAnswer(QMessageBox::Cancel);
    clickButton(*opened.dialog, "pushButtonSetColor");
    QCOMPARE(opened.dialog->newEngineColor(), QStringLiteral("Bing_USA_English:#ff0000"));
}

void DialogSetSearchEngineTest::removeFromTheListUnticksTheVariant()
{
    const Opened opened = open({kGoogle, kBing}, QStringLiteral("Google_USA_English:#ff0000,Bing_USA_English:#00ff00"));
    QVERIFY(opened.dialog);
    const ChooserDriver& chooser = *opened.chooser;

    // No current row: no menu.
    PopupMenus::rightClick(chooser.tickedList->viewport());
    // Without a current row, no menu widget is created at all.
    QVERIFY(!opened.dialog->findChild<QMenu*>());

    chooser.clickRow(chooser.tickedList, chooser.tickedList->topLevelItem(0));
    PopupMenus::chooseOnlyEntry(opened.dialog.get(), chooser.tickedList->viewport(), QStringLiteral("Remove"));
    if (QTest::currentTestFailed())
        return;

    // Remove unticks the variant in the tree, updates the list, header and engine list, and drops
    // its colour.
    QCOMPARE(chooser.variant(kGoogle)->checkState(0), Qt::Unchecked);
    QCOMPARE(chooser.listedKeys(), QStringList{kBing});
    QCOMPARE(chooser.listHeader(), QStringLiteral("1 Search Engines Selected"));
    QCOMPARE(opened.dialog->newEngineList(), QStringList{kBing});
    QCOMPARE(opened.dialog->newEngineColor(), QStringLiteral("Bing_USA_English:#00ff00"));
}

void DialogSetSearchEngineTest::okAsksBeforeApplyingToEveryProfile_data()
{
    QTest::addColumn<bool>("applyToAll");
    QTest::addColumn<bool>("colorForAll");
    QTest::addColumn<int>("answer"); // QMessageBox::StandardButton, or 0 when nothing is asked
    QTest::addColumn<bool>("accepted");

    // The question is asked only when apply-to-all-profiles is ticked; ticking the colour box
    // alone asks nothing. Answering No keeps the dialog open and not accepted.
    QTest::newRow("this profile") << false << false << 0 << true;
    QTest::newRow("colours for all, no question") << false << true << 0 << true;
    QTest::newRow("all profiles, answered No") << true << false << int(QMessageBox::No) << false;
    QTest::newRow("all profiles, answered Yes") << true << true << int(QMessageBox::Yes) << true;
}

void DialogSetSearchEngineTest::okAsksBeforeApplyingToEveryProfile()
{
    QFETCH(bool, applyToAll);
    QFETCH(bool, colorForAll);
    QFETCH(int, answer);
    QFETCH(bool, accepted);
    const Opened opened = open({kGoogle});
    QVERIFY(opened.dialog);
    if (applyToAll)
        QTest::mouseClick(opened.dialog->findChild<QCheckBox*>(QStringLiteral("checkBoxApplyEngineSettingsToAll")),
                          Qt::LeftButton);
    if (colorForAll)
        QTest::mouseClick(opened.dialog->findChild<QCheckBox*>(QStringLiteral("checkBoxApplyColorForAll")),
                          Qt::LeftButton);
    QCOMPARE(opened.dialog->isApplyEnginesSettingsToAllProfiles(), applyToAll);
    QCOMPARE(opened.dialog->isApplyColorForAll(), colorForAll);
    if (answer != 0)
        ModalSeam::queueAnswer(QMessageBox::StandardButton(answer));

    clickButton(*opened.dialog, "pushButtonOk");
    QCOMPARE(opened.dialog->result() == QDialog::Accepted, accepted);
    QCOMPARE(opened.dialog->isVisible(), !accepted);
    if (answer == 0) {
        QVERIFY(ModalSeam::calls().isEmpty());
        return;
    }
    const ModalSeam::Call call = ModalSeam::lastCall();
    // The question is a warning with Yes and No buttons, defaulting to No.
    QCOMPARE(call.kind, ModalSeam::Kind::Warning);
    QCOMPARE(call.title, QStringLiteral("Apply to All Profiles"));
    QCOMPARE(call.text, QStringLiteral("Are you sure you want to apply this search engines for all the profiles?"));
    QCOMPARE(call.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(call.defaultButton, QMessageBox::No);
}

void DialogSetSearchEngineTest::cancelRejects()
{
    const Opened opened = open({kGoogle});
    QVERIFY(opened.dialog);
    // Cancel rejects and hides the dialog, and the strict seam confirms that no box appeared.
    clickButton(*opened.dialog, "pushButtonCancel");
    QCOMPARE(opened.dialog->result(), int(QDialog::Rejected));
    QVERIFY(!opened.dialog->isVisible());
}

QTEST_MAIN(DialogSetSearchEngineTest)
#include "tst_dialogsetsearchengine.moc"
