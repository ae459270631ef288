/*
 * Builds and drives a tree of search-engine variants from the catalog key list, placing each
 * variant under one of the engine rows in kEngineRules order and labelling it through that rule's
 * host function. Ticks live only in the tree's check states, and every change to them ends in
 * rebuildTickedList, which mirrors the ticked variants into the second tree while keeping each
 * key's extra column data. The preset boxes tick or untick in bulk through tickWhere, and
 * m_changingMany stops the per-item itemChanged handler from rebuilding on every single tick, so
 * one rebuild follows instead. The constructor fills the boxes before connecting them; the tree
 * holds nothing until buildTree runs.
 */
#include "dialogs/profiles/EngineChooser.h"

#include "core/catalog/Catalog.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <algorithm>

namespace {

// How a variant is labelled in the tree: prefix, the engine's host part for
// the variant, suffix, then the area in parentheses. Ask and AOL take the
// Google domain ending, not their own hosts. The rows also give the order of
// the engines in the tree.
struct EngineLabelRule
{
    // Compared exactly and case-sensitively with the first part of a catalog key, and also used as
    // the engine row's text and icon name.
    const char* engine;
    const char* prefix;
    // Gets the key's area and language; of the functions in the table only the Yahoo one uses the
    // language.
    QString (*host)(const QString& area, const QString& language);
    const char* suffix;
};

QString googleEnding(const QString& area, const QString&)
{
    return domainForLang(area);
}

QString yahooHost(const QString& area, const QString& language)
{
    return domainForYahoo(area, language);
}

QString bingLabel(const QString& area, const QString&)
{
    return domainForBing(area);
}

// A rule's position is its engine row's position in the tree: buildTree finds the parent item by
// pointer difference from the start of this array, so moving a row moves the engine in the tree.
const EngineLabelRule kEngineRules[] = {
    {"Google", "google.", googleEnding, ""}, {"Yahoo", "", yahooHost, ""},      {"Bing", "", bingLabel, ".bing.com"},
    {"Ask", "ask.", googleEnding, ""},       {"AOL", "aol.", googleEnding, ""},
};

// The key's parts; empty parts (a doubled "_") are skipped.
struct VariantParts
{
    QString engine;
    QString area;
    QString language;

    // For "A_B_C" this gives engine A, area B, language C; for "A_B" the language is also B, being
    // the last part, and an empty key gives three empty strings.
    static VariantParts of(const QString& key)
    {
        const QStringList parts = key.split(QLatin1Char('_'), Qt::SkipEmptyParts);
        return {parts.value(0), parts.value(1), parts.isEmpty() ? QString() : parts.constLast()};
    }
};

// A linear, exact, case-sensitive lookup; null for an engine without a row, which buildTree skips.
const EngineLabelRule* ruleOf(const QString& engine)
{
    for (const EngineLabelRule& rule : kEngineRules) {
        if (engine == QLatin1String(rule.engine))
            return &rule;
    }
    return nullptr;
}

// With the Bing rule the label is the area's host from domainForBing followed by ".bing.com", a
// space and the area in parentheses.
QString variantLabel(const EngineLabelRule& rule, const VariantParts& parts)
{
    return QLatin1String(rule.prefix) + rule.host(parts.area, parts.language) + QLatin1String(rule.suffix) +
           QStringLiteral(" (") + parts.area + QLatin1Char(')');
}

// The area between the first and the second "_" of a key.
QString areaOfKey(const QString& key)
{
    // A key without any "_" gives an empty area, which matches no real entry of the area preset.
    return key.section(QLatin1Char('_'), 1, 1);
}

// The full catalog key set by newVariantItem; engine rows carry no data, so they give an empty
// string.
QString keyOf(const QTreeWidgetItem* item)
{
    return item->data(0, Qt::UserRole).toString();
}

bool isTicked(const QTreeWidgetItem* item)
{
    return item->checkState(0) == Qt::Checked;
}

// Entries of both preset boxes before their own ones; the presets go by
// position, so a translated "All" works as well.
constexpr int kPresetAll = 0;
constexpr int kPresetNone = 1;

} // namespace

// findChild searches every descendant of the form by object name and yields null when none
// matches; only the filter and the two preset boxes are asserted, and the tool buttons stay
// optional.
EngineChooser::Widgets EngineChooser::Widgets::inForm(QWidget* form, QTreeWidget* tree, QTreeWidget* tickedList)
{
    Widgets widgets;
    widgets.tree = tree;
    widgets.tickedList = tickedList;
    widgets.filter = form->findChild<QLineEdit*>(QStringLiteral("lineEditFilter"));
    widgets.enginePreset = form->findChild<QComboBox*>(QStringLiteral("comboBoxEngineFilter"));
    widgets.areaPreset = form->findChild<QComboBox*>(QStringLiteral("comboBoxAreaFilter"));
    widgets.collapseAll = form->findChild<QToolButton*>(QStringLiteral("toolButtonCollapseAll"));
    widgets.expandAll = form->findChild<QToolButton*>(QStringLiteral("toolButtonUncollapseAll"));
    Q_ASSERT(widgets.filter && widgets.enginePreset && widgets.areaPreset);
    return widgets;
}

EngineChooser::EngineChooser(const Widgets& widgets, PresetTrigger trigger, QObject* parent)
    : QObject(parent), m_widgets(widgets)
{
    // Filling comes before connecting: adding the first entry to an empty box changes its current
    // index, which, if connected, would already apply the All preset to an empty tree.
    fillPresets();
    connectWidgets(trigger);
}

void EngineChooser::fillPresets()
{
    QComboBox* engines = m_widgets.enginePreset;
    QComboBox* areas = m_widgets.areaPreset;
    areas->clear();
    engines->clear();
    for (QComboBox* box : {engines, areas}) {
        box->addItem(tr("All"));
        box->addItem(tr("None"));
    }
    QStringList areaNames;
    // Engines keep the catalog order of their first appearance; findText matches exactly and
    // case-sensitively, so each engine is added once.
    for (const QString& key : allEngineList) {
        const VariantParts parts = VariantParts::of(key);
        if (engines->findText(parts.engine, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            engines->addItem(iconForEngine(parts.engine), parts.engine);
        if (!areaNames.contains(parts.area))
            areaNames.append(parts.area);
    }
    // Areas, unlike engines, are sorted, case-sensitively, so uppercase letters come before
    // lowercase ones.
    areaNames.sort(Qt::CaseSensitive);
    for (const QString& area : std::as_const(areaNames))
        areas->addItem(iconForAera(area), area);
}

void EngineChooser::connectWidgets(PresetTrigger trigger)
{
    // The presets first: a change of a box's entry applies the preset before
    // the list is rebuilt for it.
    if (trigger == PresetTrigger::OnChange) {
        connect(m_widgets.enginePreset, &QComboBox::currentIndexChanged, this, &EngineChooser::applyEnginePreset);
        connect(m_widgets.areaPreset, &QComboBox::currentIndexChanged, this, &EngineChooser::applyAreaPreset);
    } else {
        connect(m_widgets.enginePreset, &QComboBox::activated, this, &EngineChooser::applyEnginePreset);
        connect(m_widgets.areaPreset, &QComboBox::activated, this, &EngineChooser::applyAreaPreset);
    }
    connect(m_widgets.filter, &QLineEdit::textChanged, this, &EngineChooser::filterVariants);

    QTreeWidget* tree = m_widgets.tree;
    // A press and a click both rebuild, and toggling a check box also sends itemChanged, so one
    // click can rebuild several times; since a rebuild keeps the extra columns, repeated rebuilds
    // give the same list.
    connect(tree, &QTreeWidget::itemPressed, this, &EngineChooser::rebuildTickedList);
    connect(tree, &QTreeWidget::itemClicked, this, &EngineChooser::rebuildTickedList);
    // A single tick rebuilds at once; buildTree and tickWhere set the flag to hold this off until
    // their own single rebuild at the end.
    connect(tree, &QTreeWidget::itemChanged, this, [this] {
        if (!m_changingMany)
            rebuildTickedList();
    });
    connect(m_widgets.enginePreset, &QComboBox::currentIndexChanged, this, &EngineChooser::rebuildTickedList);
    connect(m_widgets.areaPreset, &QComboBox::currentIndexChanged, this, &EngineChooser::rebuildTickedList);

    // Null tool buttons are left unconnected.
    if (m_widgets.collapseAll)
        connect(m_widgets.collapseAll, &QToolButton::clicked, tree, &QTreeWidget::collapseAll);
    if (m_widgets.expandAll)
        connect(m_widgets.expandAll, &QToolButton::clicked, tree, &QTreeWidget::expandAll);
}

void EngineChooser::buildTree(const QStringList& ticked)
{
    QTreeWidget* tree = m_widgets.tree;
    // Clearing and refilling touch many check states; the flag keeps the itemChanged handler quiet
    // until the one rebuild below.
    m_changingMany = true;
    // clear() deletes every old item, so any pointer taken from an earlier variantItems() call is
    // invalid afterwards.
    tree->clear();
    QList<QTreeWidgetItem*> engineItems;
    // Every engine row is made, even for an engine the catalog gives no variant.
    for (const EngineLabelRule& rule : kEngineRules) {
        auto* engineItem = new QTreeWidgetItem;
        engineItem->setText(0, QLatin1String(rule.engine));
        engineItem->setIcon(0, iconForEngine(QLatin1String(rule.engine)));
        engineItems.append(engineItem);
    }
    tree->setHeaderLabels({tr("Search Engine"), tr("Language")});
    tree->header()->setDefaultAlignment(Qt::AlignCenter);
    tree->setAlternatingRowColors(true);

    for (const QString& key : allEngineList) {
        const EngineLabelRule* rule = ruleOf(VariantParts::of(key).engine);
        if (!rule)
            continue; // the catalog holds only the five engines
        // The pointer difference is the rule's index: the Bing rule, third in kEngineRules, puts
        // its variants under engineItems[2]. ticked.contains compares exactly, so a key that
        // differs in case starts unticked.
        engineItems.at(int(rule - kEngineRules))->addChild(newVariantItem(key, ticked.contains(key)));
    }
    tree->addTopLevelItems(engineItems);
    tree->expandAll();
    tree->setColumnWidth(0, 330);
    m_changingMany = false;
    // Runs even when nothing is ticked, so after every build the header reads 0 selected.
    rebuildTickedList();
}

QTreeWidgetItem* EngineChooser::newVariantItem(const QString& key, bool ticked) const
{
    const VariantParts parts = VariantParts::of(key);
    auto* item = new QTreeWidgetItem;
    // Dereferenced without a check: the key's engine must have a rule, which holds because
    // buildTree calls this only after finding it.
    item->setText(0, variantLabel(*ruleOf(parts.engine), parts));
    item->setTextAlignment(1, Qt::AlignCenter);
    // The key in UserRole is what tickedKeys, untick and the area preset read back; the label
    // serves only for display and the text filter.
    item->setData(0, Qt::UserRole, key);
    item->setIcon(0, iconForAera(parts.area));
    item->setText(1, parts.language);
    item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    return item;
}

// Walks only two levels, engine rows and their direct children, in tree order, hidden items
// included.
QList<QTreeWidgetItem*> EngineChooser::variantItems() const
{
    QList<QTreeWidgetItem*> items;
    QTreeWidget* tree = m_widgets.tree;
    for (int engine = 0; engine < tree->topLevelItemCount(); ++engine) {
        QTreeWidgetItem* engineItem = tree->topLevelItem(engine);
        for (int variant = 0; variant < engineItem->childCount(); ++variant)
            items.append(engineItem->child(variant));
    }
    return items;
}

QStringList EngineChooser::tickedKeys() const
{
    QStringList keys;
    for (const QTreeWidgetItem* item : variantItems()) {
        if (isTicked(item))
            keys.append(keyOf(item));
    }
    return keys;
}

bool EngineChooser::hasTickedKeys() const
{
    const QList<QTreeWidgetItem*> items = variantItems();
    return std::any_of(items.cbegin(), items.cend(), isTicked);
}

void EngineChooser::untick(const QString& key)
{
    for (QTreeWidgetItem* item : variantItems()) {
        // Only the first ticked match changes; its itemChanged rebuilds the ticked list because
        // m_changingMany is false here. A key with no ticked item changes nothing.
        if (keyOf(item) == key && isTicked(item)) {
            item->setCheckState(0, Qt::Unchecked);
            return;
        }
    }
}

void EngineChooser::filterVariants(const QString& text)
{
    // Only variants are hidden: an engine stays in view even when none of
    // its variants matches. The ticks stay as they are.
    for (QTreeWidgetItem* item : variantItems()) {
        // The text "us" matches a label or a language column holding "US", "us" or "Us" anywhere;
        // empty text shows every variant again.
        const bool matches = text.isEmpty() || item->text(0).contains(text, Qt::CaseInsensitive) ||
                             item->text(1).contains(text, Qt::CaseInsensitive);
        item->setHidden(!matches);
    }
}

template <typename Wanted> void EngineChooser::tickWhere(Wanted wanted)
{
    // Presets act on every variant, hidden or not: they choose the whole
    // selection, they do not filter the view.
    m_changingMany = true;
    for (QTreeWidgetItem* item : variantItems())
        item->setCheckState(0, wanted(item) ? Qt::Checked : Qt::Unchecked);
    m_changingMany = false;
    rebuildTickedList();
}

void EngineChooser::applyEnginePreset(int index)
{
    const QString engine = m_widgets.enginePreset->itemText(index);
    tickWhere([index, &engine](const QTreeWidgetItem* item) {
        // Index 0 ticks all and 1 ticks none; any other index ticks the children of the engine row
        // whose text equals the chosen entry and unticks the rest. An engine in the catalog
        // without a rule has no row, so choosing it unticks everything.
        return index == kPresetAll || (index != kPresetNone && item->parent()->text(0) == engine);
    });
}

void EngineChooser::applyAreaPreset(int index)
{
    const QString area = m_widgets.areaPreset->itemText(index);
    tickWhere([index, &area](const QTreeWidgetItem* item) {
        // The area is read from the stored key, not the label, so hidden and shown variants are
        // treated alike.
        return index == kPresetAll || (index != kPresetNone && areaOfKey(keyOf(item)) == area);
    });
}

QHash<QString, QVariantList> EngineChooser::extraColumnsByKey() const
{
    QHash<QString, QVariantList> extras;
    QTreeWidget* list = m_widgets.tickedList;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list->topLevelItem(row);
        QVariantList columns;
        // Column 0 holds the key, so only columns from 1 on are saved, each as its BackgroundRole
        // value, invalid where none was set.
        for (int column = 1; column < list->columnCount(); ++column)
            columns.append(item->data(column, Qt::BackgroundRole));
        // A later row with the same text replaces an earlier one's entry.
        extras.insert(item->text(0), columns);
    }
    return extras;
}

void EngineChooser::rebuildTickedList()
{
    // What the extra columns hold (the chart colour of a variant) belongs to
    // the variant: a click or one more tick must not wipe it.
    const QHash<QString, QVariantList> extras = extraColumnsByKey();
    QTreeWidget* list = m_widgets.tickedList;
    list->clear();
    QList<QTreeWidgetItem*> rows;
    for (const QTreeWidgetItem* variant : variantItems()) {
        if (!isTicked(variant))
            continue;
        const QString key = keyOf(variant);
        auto* row = new QTreeWidgetItem;
        row->setText(0, key);
        row->setIcon(0, variant->icon(0));
        // A newly ticked variant has no entry, so value() gives an empty list and its extra
        // columns stay blank; a saved list of two values fills columns 1 and 2.
        const QVariantList columns = extras.value(key);
        for (int column = 1; column <= columns.size(); ++column)
            row->setData(column, Qt::BackgroundRole, columns.at(column - 1));
        rows.append(row);
    }
    list->addTopLevelItems(rows);
    // With three ticked variants the untranslated header reads "3 Search Engines Selected".
    list->headerItem()->setText(0, tr("%1 Search Engines Selected").arg(rows.size()));
    emit tickedListRebuilt();
}

void EngineChooser::offerRemoveFromTickedList()
{
    connect(m_widgets.tickedList, &QWidget::customContextMenuRequested, this, &EngineChooser::showRemoveMenu);
}

void EngineChooser::showRemoveMenu(const QPoint&)
{
    QTreeWidget* list = m_widgets.tickedList;
    // Remove acts on the current row, so without one no menu is offered.
    if (list->topLevelItemCount() == 0 || !list->currentItem())
        return;
    // Shown without waiting for it: the choice arrives through the action.
    auto* menu = new QMenu(list);
    // Parented to the list and deleted on closing, so menus from repeated requests do not pile up.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* remove = menu->addAction(tr("Remove"));
    // The current item is looked up again when Remove fires; untick's itemChanged then rebuilds
    // the list, deleting that row only after its text was read.
    connect(remove, &QAction::triggered, this, [this, list] {
        if (const QTreeWidgetItem* current = list->currentItem())
            untick(current->text(0));
    });
    menu->popup(QCursor::pos());
}
