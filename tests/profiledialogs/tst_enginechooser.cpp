// The engine chooser as the user meets it in the new-profile and the engine
// settings dialogs: the variants it lists, their labels, the text filter, the
// engine and area presets, the ticked list and the order of the result.

#include "core/catalog/Catalog.h"
#include "dialogs/profiles/DialogNewProject.h"
#include "dialogs/profiles/DialogSetSearchEngine.h"
#include "gui/ModalSeam.h"
#include "tests/profiledialogs/ChooserDriver.h"
#include "tests/profiledialogs/StrictSeam.h"

#include <QtTest>

#include <memory>

namespace {

// Walks allEngineList in its own order and keeps each key whose underscore-split parts pass the
// predicate. Keys read as Engine_Area_Language, so parts.at(0) is the engine and parts.at(1) the
// area. Keeping catalog order lets the result be compared directly with the chooser's tree-ordered
// output. Every key must have at least two parts for the area lambdas.
QStringList keysWhere(const std::function<bool(const QStringList& parts)>& wanted)
{
    QStringList keys;
    for (const QString& key : allEngineList) {
        if (wanted(key.split(QLatin1Char('_'))))
            keys.append(key);
    }
    return keys;
}

// Keys of one engine in catalog order. For example, "Bing" gives the 46 Bing variants.
QStringList keysOfEngine(const QString& engine)
{
    return keysWhere([&](const QStringList& parts) { return parts.at(0) == engine; });
}

// Keys of one area across all engines. Canada, for example, gives the Yahoo French variant along
// with the others.
QStringList keysOfArea(const QString& area)
{
    return keysWhere([&](const QStringList& parts) { return parts.at(1) == area; });
}

// Icons are compared by the pixels they draw. Rendering both sides at 16x16 and converting to
// ARGB32 makes two separately built icons compare equal whenever they look the same, whatever
// their internal pixmap format.
QImage pictureOf(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Each test opens its own dialog, so ticks, filters and presets never carry over from one test to
// the next.
class EngineChooserTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void freshChooserListsEveryVariantUnticked();
    void presetBoxesOfferEnginesAndSortedAreas();
    void variantShowsLabelFlagLanguageAndKey_data();
    void variantShowsLabelFlagLanguageAndKey();
    void filterHidesOnlyVariantsThatDoNotMatch();
    void enginePresetTicksOneEngineHiddenVariantsToo();
    void areaPresetTicksOneAreaAcrossEngines();
    void nonePresetUnticksEverything();
    void tickedKeysFollowTreeOrderWhateverTheTickOrder();
    void choosingTheShownPresetAgain_data();
    void choosingTheShownPresetAgain();
    void collapseAndExpandButtons();

private:
    std::unique_ptr<DialogNewProject> openNewProfileDialog();
};

// Runs before every test, paired with cleanup's StrictSeam::end.
void EngineChooserTest::init()
{
    StrictSeam::begin();
}

// StrictSeam::end returns a problem description, or an empty string when there is nothing to
// report. Any text fails the test and is printed as the failure message.
void EngineChooserTest::cleanup()
{
    const QString seamProblems = StrictSeam::end();
    QVERIFY2(seamProblems.isEmpty(), qPrintable(seamProblems));
}

// Returns null when the window never becomes exposed. Every caller QVERIFYs the result, so a test
// stops rather than driving an unshown dialog.
std::unique_ptr<DialogNewProject> EngineChooserTest::openNewProfileDialog()
{
    // No store: these tests never press OK.
    auto dialog = std::make_unique<DialogNewProject>(nullptr);
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog.get()))
        return nullptr;
    return dialog;
}

void EngineChooserTest::freshChooserListsEveryVariantUnticked()
{
    const auto dialog = openNewProfileDialog();
    QVERIFY(dialog);
    // ChooserDriver finds the variant tree and the ticked list by object name. These two names
    // belong to the new-profile dialog; choosingTheShownPresetAgain passes the settings dialog's
    // names instead.
    const ChooserDriver chooser(dialog.get(), "treeWidgetSearchEngine", "treeWidget");
    QVERIFY(chooser.isComplete());

    const QStringList engines{"Google", "Yahoo", "Bing", "Ask", "AOL"};
    // Children per engine, in the same row order as engines. They sum to 319+35+46+12+19 = 431,
    // the variant total checked below.
    const QList<int> counts{319, 35, 46, 12, 19};
    QCOMPARE(chooser.tree->topLevelItemCount(), engines.size());
    for (int row = 0; row < engines.size(); ++row) {
        const QTreeWidgetItem* engine = chooser.tree->topLevelItem(row);
        QCOMPARE(engine->text(0), engines.at(row));
        QCOMPARE(engine->childCount(), counts.at(row));
        QVERIFY(engine->isExpanded());
        // Engine rows carry no check state at all; only variant rows can be ticked.
        QVERIFY(!engine->data(0, Qt::CheckStateRole).isValid());
    }
    QCOMPARE(chooser.variants().size(), 431);
    QVERIFY(chooser.tickedInTree().isEmpty());
    QCOMPARE(chooser.tree->headerItem()->text(0), QStringLiteral("Search Engine"));
    QCOMPARE(chooser.tree->headerItem()->text(1), QStringLiteral("Language"));
    QCOMPARE(chooser.tickedList->topLevelItemCount(), 0);
    // Before any preset is chosen, the header is this fixed text. After a preset it switches to
    // the counted form, even at zero.
    QCOMPARE(chooser.listHeader(), QStringLiteral("Selected Search Engines"));
    QCOMPARE(chooser.enginePreset->currentText(), QStringLiteral("All"));
    QCOMPARE(chooser.areaPreset->currentText(), QStringLiteral("All"));
    QVERIFY(dialog->projectSearchEngine().isEmpty());
}

void EngineChooserTest::presetBoxesOfferEnginesAndSortedAreas()
{
    const auto dialog = openNewProfileDialog();
    QVERIFY(dialog);
    const ChooserDriver chooser(dialog.get(), "treeWidgetSearchEngine", "treeWidget");

    QStringList engineEntries;
    for (int i = 0; i < chooser.enginePreset->count(); ++i)
        engineEntries.append(chooser.enginePreset->itemText(i));
    // The engine preset lists All and None first, then the engines in tree order.
    QCOMPARE(engineEntries, (QStringList{"All", "None", "Google", "Yahoo", "Bing", "Ask", "AOL"}));

    // 155 entries are All and None plus 153 areas. The set size below proves the areas are
    // distinct, and the sort check proves they are in case-sensitive order.
    QCOMPARE(chooser.areaPreset->count(), 155);
    QCOMPARE(chooser.areaPreset->itemText(0), QStringLiteral("All"));
    QCOMPARE(chooser.areaPreset->itemText(1), QStringLiteral("None"));
    QStringList areas;
    for (int i = 2; i < chooser.areaPreset->count(); ++i)
        areas.append(chooser.areaPreset->itemText(i));
    QStringList sorted = areas;
    sorted.sort(Qt::CaseSensitive);
    QCOMPARE(areas, sorted);
    QCOMPARE(QSet<QString>(areas.cbegin(), areas.cend()).size(), 153);
    // An area entry's icon draws the same as iconForAera for that area name.
    QCOMPARE(pictureOf(chooser.areaPreset->itemIcon(chooser.areaPreset->findText(QStringLiteral("Japan")))),
             pictureOf(iconForAera(QStringLiteral("Japan"))));
}

void EngineChooserTest::variantShowsLabelFlagLanguageAndKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("language");

    // Column 0 shows a host followed by the area in parentheses; column 1 shows the language.
    QTest::newRow("Google") << "Google_United Kingdom_English"
                            << "google.co.uk (United Kingdom)"
                            << "English";
    QTest::newRow("Yahoo") << "Yahoo_United Kingdom_English"
                           << "uk.search.yahoo.com (United Kingdom)"
                           << "English";
    // For Yahoo the host depends on the language as well as the area: Canada with French gives the
    // qc host.
    QTest::newRow("Yahoo by language") << "Yahoo_Canada_French"
                                       << "qc.search.yahoo.com (Canada)"
                                       << "French";
    QTest::newRow("Bing") << "Bing_United Kingdom_English"
                          << "uk.bing.com (United Kingdom)"
                          << "English";
    // Ask and AOL labels take Google's domain ending, not their own hosts.
    QTest::newRow("Ask") << "Ask_United Kingdom_English"
                         << "ask.co.uk (United Kingdom)"
                         << "English";
    QTest::newRow("AOL") << "AOL_United Kingdom_English"
                         << "aol.co.uk (United Kingdom)"
                         << "English";
    QTest::newRow("Google Japan") << "Google_Japan_Japanese"
                                  << "google.co.jp (Japan)"
                                  << "Japanese";
}

void EngineChooserTest::variantShowsLabelFlagLanguageAndKey()
{
    QFETCH(QString, key);
    QFETCH(QString, label);
    QFETCH(QString, language);
    // Checks the row's key against the catalog first, so a failed lookup below points at the
    // chooser rather than at the test data.
    QVERIFY(allEngineList.contains(key));
    const auto dialog = openNewProfileDialog();
    QVERIFY(dialog);
    const ChooserDriver chooser(dialog.get(), "treeWidgetSearchEngine", "treeWidget");

    const QTreeWidgetItem* item = chooser.variant(key);
    QVERIFY(item);
    QCOMPARE(item->text(0), label);
    QCOMPARE(item->text(1), language);
    QCOMPARE(item->textAlignment(1), int(Qt::AlignCenter));
    QCOMPARE(item->checkState(0), Qt::Unchecked);
    // The flag comes from the key's middle section. For "Google_Japan_Japanese", section 1 is
    // "Japan".
    QCOMPARE(pictureOf(item->icon(0)), pictureOf(iconForAera(key.section(QLatin1Char('_'), 1, 1))));
    // Guards against both sides being null images, which would compare equal.
    QVERIFY(!pictureOf(item->icon(0)).isNull());
}

void EngineChooserTest::filterHidesOnlyVariantsThatDoNotMatch()
{
    const auto dialog = openNewProfileDialog();
    QVERIFY(dialog);
    const ChooserDriver chooser(dialog.get(), "treeWidgetSearchEngine", "treeWidget");
    // A tick is set before filtering so the test can later show that filtering leaves ticks
    // untouched.
    chooser.toggle(QStringLiteral("Bing_Japan_English"));

    // The lower-case "united" matches "United Kingdom" and "United Arab Emirates", so label
    // matching ignores case. The shown keys are read from Qt::UserRole, which holds each variant's
    // key.
    chooser.typeFilter(QStringLiteral("united"));
    QStringList shown;
    for (const QTreeWidgetItem* item : chooser.variants()) {
        if (!item->isHidden())
            shown.append(item->data(0, Qt::UserRole).toString());
    }
    const QStringList expected = keysWhere([](const QStringList& parts) {
        return parts.at(1) == QLatin1String("United Kingdom") || parts.at(1) == QLatin1String("United Arab Emirates");
    });
    QCOMPARE(shown, expected);
    // Ten variants across all engines fall in those two areas.
    QCOMPARE(shown.size(), 10);
    // Engine rows stay visible even when all of their children would be filtered away.
    for (int engine = 0; engine < chooser.tree->topLevelItemCount(); ++engine)
        QVERIFY(!chooser.tree->topLevelItem(engine)->isHidden());

    // The language column matches too; ticks stay as they are.
    chooser.typeFilter(QStringLiteral("JAPANESE"));
    QVERIFY(!chooser.variant(QStringLiteral("Google_Japan_Japanese"))->isHidden());
    QVERIFY(chooser.variant(QStringLiteral("Google_USA_English"))->isHidden());
    QCOMPARE(dialog->projectSearchEngine(), QStringList{QStringLiteral("Bing_Japan_English")});

    // Clearing the filter shows every item again. The iterator visits engine rows too, so the
    // count is 431 variants + 5 engines = 436.
    chooser.filter->clear();
    int visible = 0;
    QTreeWidgetItemIterator it(chooser.tree);
    for (; *it; ++it)
        visible += (*it)->isHidden() ? 0 : 1;
    QCOMPARE(visible, 436);
}

void EngineChooserTest::enginePresetTicksOneEngineHiddenVariantsToo()
{
    const auto dialog = openNewProfileDialog();
    QVERIFY(dialog);
    const ChooserDriver chooser(dialog.get(), "treeWidgetSearchEngine", "treeWidget");
    // Both the earlier Google tick and the filter are set up before the preset. The result must
    // equal Bing's keys alone, so the preset replaces existing ticks and also ticks Bing variants
    // that "united" hides.
    chooser.toggle(QStringLiteral("Google_USA_English"));
    chooser.typeFilter(QStringLiteral("united"));

    ChooserDriver::choose(chooser.enginePreset, QStringLiteral("Bing"));
    const QStringList bing = keysOfEngine(QStringLiteral("Bing"));
    QCOMPARE(bing.size(), 46);
    QCOMPARE(dialog->projectSearchEngine(), bing);
    QCOMPARE(chooser.listedKeys(), bing);
    // After a preset, the header switches to the counted form.
    QCOMPARE(chooser.listHeader(), QStringLiteral("46 Search Engines Selected"));
    // Each row of the ticked list carries the same flag as the tree variant with the same key.
    QCOMPARE(pictureOf(chooser.tickedList->topLevelItem(1)->icon(0)), pictureOf(chooser.variant(bing.at(1))->icon(0)));
}

void EngineChooserTest::areaPresetTicksOneAreaAcrossEngines()
{
    const auto dialog = openNewProfileDialog();
    QVERIFY(dialog);
    const ChooserDriver chooser(dialog.get(), "treeWidgetSearchEngine", "treeWidget");
    // The Google preset comes first, so the area preset must replace it. Only Canada keys remain,
    // and no Google variants from other areas.
    ChooserDriver::choose(chooser.enginePreset, QStringLiteral("Google"));

    ChooserDriver::choose(chooser.areaPreset, QStringLiteral("Canada"));
    const QStringList canada = keysOfArea(QStringLiteral("Canada"));
    QCOMPARE(dialog->projectSearchEngine(), canada);
    QCOMPARE(chooser.listedKeys(), canada);
    QCOMPARE(chooser.listHeader(), QStringLiteral("%1 Search Engines Selected").arg(canada.size()));
    // The area preset spans engines: it includes a Yahoo variant, not only Google ones.
    QVERIFY(canada.contains(QStringLiteral("Yahoo_Canada_French")));
}

void EngineChooserTest::nonePresetUnticksEverything()
{
    const auto dialog = openNewProfileDialog();
    QVERIFY(dialog);
    const ChooserDriver chooser(dialog.get(), "treeWidgetSearchEngine", "treeWidget");
    ChooserDriver::choose(chooser.areaPreset, QStringLiteral("Germany"));
    QVERIFY(!dialog->projectSearchEngine().isEmpty());

    // None clears every tick and the ticked list, and the header reads zero in the counted form.
    ChooserDriver::choose(chooser.areaPreset, QStringLiteral("None"));
    QVERIFY(dialog->projectSearchEngine().isEmpty());
    QCOMPARE(chooser.tickedList->topLevelItemCount(), 0);
    QCOMPARE(chooser.listHeader(), QStringLiteral("0 Search Engines Selected"));

    // All ticks every variant. The result equals allEngineList itself, so tree order and catalog
    // order coincide.
    ChooserDriver::choose(chooser.areaPreset, QStringLiteral("All"));
    QCOMPARE(dialog->projectSearchEngine(), allEngineList);
    QCOMPARE(chooser.listHeader(), QStringLiteral("431 Search Engines Selected"));
}

void EngineChooserTest::tickedKeysFollowTreeOrderWhateverTheTickOrder()
{
    const auto dialog = openNewProfileDialog();
    QVERIFY(dialog);
    const ChooserDriver chooser(dialog.get(), "treeWidgetSearchEngine", "treeWidget");
    // The ticks are made in reverse tree order. Both the result and the ticked list still follow
    // the tree: engines as Google, Bing, AOL, and within Google, USA before Japan.
    for (const char* key : {"AOL_USA_English", "Bing_Germany_English", "Google_Japan_Japanese", "Google_USA_English"})
        chooser.toggle(QLatin1String(key));
    const QStringList inTreeOrder{"Google_USA_English", "Google_Japan_Japanese", "Bing_Germany_English",
                                  "AOL_USA_English"};
    QCOMPARE(dialog->projectSearchEngine(), inTreeOrder);
    QCOMPARE(chooser.listedKeys(), inTreeOrder);
    QCOMPARE(chooser.listHeader(), QStringLiteral("4 Search Engines Selected"));

    // Unticking one key removes only that key; the rest keep their order.
    chooser.toggle(QStringLiteral("Google_Japan_Japanese"));
    QCOMPARE(chooser.listedKeys(), (QStringList{"Google_USA_English", "Bing_Germany_English", "AOL_USA_English"}));
}

// Trace: the Bing preset ticks 46, and a manual Google tick makes 47 while the box still shows
// Bing. Choosing Bing again leaves 47 in the new-profile dialog, because the shown entry did not
// change. The settings dialog reapplies the preset and drops back to 46.
void EngineChooserTest::choosingTheShownPresetAgain_data()
{
    QTest::addColumn<bool>("settingsDialog");
    QTest::addColumn<int>("tickedAfterChoosingAgain");
    // The new-profile dialog applies a preset when the shown entry changes;
    // the engine settings dialog at every choice.
    QTest::newRow("new profile") << false << 47;
    QTest::newRow("engine settings") << true << 46;
}

void EngineChooserTest::choosingTheShownPresetAgain()
{
    QFETCH(bool, settingsDialog);
    QFETCH(int, tickedAfterChoosingAgain);
    std::unique_ptr<QDialog> dialog;
    const char* treeName = "treeWidgetSearchEngine";
    const char* listName = "treeWidget";
    if (settingsDialog) {
        auto settings = std::make_unique<DialogSetSearchEngine>();
        // An empty engine list starts the settings dialog with nothing ticked, the same starting
        // state as a new profile.
        settings->setEngineList({});
        dialog = std::move(settings);
        treeName = "treeWidgetEngineList";
        listName = "treeWidgetSettingEngines";
    } else {
        dialog = std::make_unique<DialogNewProject>(nullptr);
    }
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const ChooserDriver chooser(dialog.get(), treeName, listName);

    ChooserDriver::choose(chooser.enginePreset, QStringLiteral("Bing"));
    QCOMPARE(chooser.tickedInTree().size(), 46);
    chooser.toggle(QStringLiteral("Google_USA_English"));
    QCOMPARE(chooser.tickedInTree().size(), 47);
    QCOMPARE(chooser.enginePreset->currentText(), QStringLiteral("Bing"));

    ChooserDriver::choose(chooser.enginePreset, QStringLiteral("Bing"));
    QCOMPARE(chooser.tickedInTree().size(), tickedAfterChoosingAgain);
    // In both dialogs the ticked list mirrors the tree's ticks in tree order.
    QCOMPARE(chooser.listedKeys(), chooser.tickedInTree());
}

void EngineChooserTest::collapseAndExpandButtons()
{
    const auto dialog = openNewProfileDialog();
    QVERIFY(dialog);
    const ChooserDriver chooser(dialog.get(), "treeWidgetSearchEngine", "treeWidget");
    // The collapse and expand buttons act on every engine row.
    QTest::mouseClick(chooser.collapseAll, Qt::LeftButton);
    for (int engine = 0; engine < chooser.tree->topLevelItemCount(); ++engine)
        QVERIFY(!chooser.tree->topLevelItem(engine)->isExpanded());
    QTest::mouseClick(chooser.expandAll, Qt::LeftButton);
    for (int engine = 0; engine < chooser.tree->topLevelItemCount(); ++engine)
        QVERIFY(chooser.tree->topLevelItem(engine)->isExpanded());
}

// QTEST_MAIN supplies main(). The moc include is needed because the test class is declared in this
// .cpp.
QTEST_MAIN(EngineChooserTest)
#include "tst_enginechooser.moc"
