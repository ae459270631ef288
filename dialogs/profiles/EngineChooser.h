#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class QComboBox;
class QLineEdit;
class QPoint;
class QToolButton;
class QWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The pane in which the user ticks the engine variants a profile is checked
// on: a tree of the five engines with one checkable item per catalog variant,
// a text filter, an engine and an area preset, collapse and expand buttons,
// and the list of the ticked variants whose header counts them.
//
// Every dialog that picks variants lays these widgets out in its own form and
// hands them to one chooser, which fills and drives them; the dialog reads
// the ticked keys back with tickedKeys().
class EngineChooser : public QObject
{
    Q_OBJECT

public:
    // When a preset box applies its entry: whenever the shown entry changes,
    // or at every choice the user makes, also of the entry already shown
    // (choosing "All" again then ticks everything again).
    enum class PresetTrigger { OnChange, OnChoice };

    // The widgets of the pane; the two tool buttons may be null.
    struct Widgets
    {
        QTreeWidget* tree = nullptr;
        QTreeWidget* tickedList = nullptr;
        QLineEdit* filter = nullptr;
        QComboBox* enginePreset = nullptr;
        QComboBox* areaPreset = nullptr;
        QToolButton* collapseAll = nullptr;
        QToolButton* expandAll = nullptr;

        // The widgets of a form that names the filter row as every chooser
        // form does (lineEditFilter, comboBoxEngineFilter, comboBoxAreaFilter,
        // toolButtonCollapseAll, toolButtonUncollapseAll), with its own tree
        // and ticked list.
        static Widgets inForm(QWidget* form, QTreeWidget* tree, QTreeWidget* tickedList);
    };

    // Fills the preset boxes and connects the widgets. The tree stays empty
    // until buildTree().
    EngineChooser(const Widgets& widgets, PresetTrigger trigger, QObject* parent);

    // Clears the tree and builds it anew from the catalog, every engine
    // expanded; a variant starts ticked when its key is in ticked (exact
    // comparison). Keys of no catalog variant tick nothing.
    void buildTree(const QStringList& ticked = {});

    // The keys of every ticked variant in tree order (engines Google, Yahoo,
    // Bing, Ask, AOL, each in catalog order), hidden ones included.
    QStringList tickedKeys() const;
    bool hasTickedKeys() const;

    // Unticks the variant of the key, which takes it off the ticked list.
    void untick(const QString& key);

    // Offers "Remove" in the ticked list's context menu, which unticks the
    // list's current variant. The list must have the custom context menu policy.
    void offerRemoveFromTickedList();

signals:
    // The ticked list was rebuilt after a change of the ticks.
    void tickedListRebuilt();

private:
    void fillPresets();
    void connectWidgets(PresetTrigger trigger);
    QTreeWidgetItem* newVariantItem(const QString& key, bool ticked) const;

    void filterVariants(const QString& text);
    void applyEnginePreset(int index);
    void applyAreaPreset(int index);
    // Ticks the variants for which wanted(key) is true and unticks the others.
    template <typename Wanted> void tickWhere(Wanted wanted);
    void rebuildTickedList();
    void showRemoveMenu(const QPoint& position);

    QList<QTreeWidgetItem*> variantItems() const;
    // The extra columns of the ticked list (such as a colour) by key, so that
    // a rebuild keeps them for the variants that stay ticked.
    QHash<QString, QVariantList> extraColumnsByKey() const;

    Widgets m_widgets;
    // Set while many ticks change at once: one rebuild follows at the end.
    bool m_changingMany = false;
};
