/*
 * Drives an engine chooser inside a dialog through the dialog's own widgets, found by object name
 * when the driver is built. A widget that is not found stays null, and isComplete tells whether
 * all were found; the other methods use the pointers without checking, so a test should check
 * isComplete first. Variants are the tree's second-level rows, each named by the key in its
 * UserRole data. Ticks are read from the tree's check states, and the ticked list is read from its
 * rows' first-column text. Actions are QTest key and mouse events, so the dialog's own slots run
 * as they would for a user.
 */
#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

// Works an engine chooser the way a user does, through the widgets of the
// dialog that carries it: typing into the filter, choosing preset entries in
// the boxes' pop-up lists, ticking variants with the space bar, clicking rows.
class ChooserDriver
{
public:
    // Only the tree and ticked-list names vary per dialog; the filter, the two preset boxes and
    // the collapse buttons are looked up by fixed names that every dialog driven this way must
    // use.
    ChooserDriver(QWidget* dialog, const char* treeName, const char* tickedListName)
        : tree(dialog->findChild<QTreeWidget*>(QLatin1String(treeName)))
        , tickedList(dialog->findChild<QTreeWidget*>(QLatin1String(tickedListName)))
        , filter(dialog->findChild<QLineEdit*>(QStringLiteral("lineEditFilter")))
        , enginePreset(dialog->findChild<QComboBox*>(QStringLiteral("comboBoxEngineFilter")))
        , areaPreset(dialog->findChild<QComboBox*>(QStringLiteral("comboBoxAreaFilter")))
        , collapseAll(dialog->findChild<QToolButton*>(QStringLiteral("toolButtonCollapseAll")))
        , expandAll(dialog->findChild<QToolButton*>(QStringLiteral("toolButtonUncollapseAll")))
    {}

    bool isComplete() const
    {
        return tree && tickedList && filter && enginePreset && areaPreset && collapseAll && expandAll;
    }

    // Collects only the direct children of top-level rows, engine by engine; the engine rows
    // themselves are left out.
    QList<QTreeWidgetItem*> variants() const
    {
        QList<QTreeWidgetItem*> items;
        for (int engine = 0; engine < tree->topLevelItemCount(); ++engine) {
            for (int variant = 0; variant < tree->topLevelItem(engine)->childCount(); ++variant)
                items.append(tree->topLevelItem(engine)->child(variant));
        }
        return items;
    }

    // Searches linearly, so with duplicate keys the first row in tree order wins; returns null
    // when no row has the key.
    QTreeWidgetItem* variant(const QString& key) const
    {
        for (QTreeWidgetItem* item : variants()) {
            if (item->data(0, Qt::UserRole).toString() == key)
                return item;
        }
        return nullptr;
    }

    // Keys come out in tree order, not in the order they were ticked.
    QStringList tickedInTree() const
    {
        QStringList keys;
        for (const QTreeWidgetItem* item : variants()) {
            if (item->checkState(0) == Qt::Checked)
                keys.append(item->data(0, Qt::UserRole).toString());
        }
        return keys;
    }

    QStringList listedKeys() const
    {
        QStringList keys;
        for (int row = 0; row < tickedList->topLevelItemCount(); ++row)
            keys.append(tickedList->topLevelItem(row)->text(0));
        return keys;
    }

    QString listHeader() const { return tickedList->headerItem()->text(0); }

    // Space on the current row toggles its tick, as a user does with the keyboard.
    void toggle(const QString& key) const
    {
        // On a missing key, QVERIFY2 returns from this method only; the calling test keeps running
        // unless it checks for the failure.
        QTreeWidgetItem* item = variant(key);
        QVERIFY2(item, qPrintable(key));
        // Focus and the current item are set first so that the space key acts on this row.
        tree->setFocus();
        tree->setCurrentItem(item);
        QTest::keyClick(tree->viewport(), Qt::Key_Space);
    }

    void clickRow(QTreeWidget* view, QTreeWidgetItem* item) const
    {
        // Scrolling first keeps the row's rectangle inside the viewport; otherwise the click would
        // land off the row.
        view->scrollToItem(item);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::KeyboardModifiers(),
                          view->visualItemRect(item).center());
    }

    void typeFilter(const QString& text) const
    {
        // Clearing first makes the typed text replace the filter instead of adding to it; the keys
        // go one at a time, as a user types them.
        filter->clear();
        QTest::keyClicks(filter, text);
    }

    // Opens the box's list and clicks the entry, also when it is shown already.
    static void choose(QComboBox* box, const QString& text)
    {
        // An exact, case-sensitive match is required; a missing entry fails before the pop-up
        // opens.
        const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        QVERIFY2(index >= 0, qPrintable(text));
        box->showPopup();
        QAbstractItemView* view = box->view();
        // Waits until the pop-up is on screen, or the click could arrive before the list is shown.
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        const QModelIndex entry = view->model()->index(index, box->modelColumn(), view->rootIndex());
        view->scrollTo(entry);
        const QPoint centre = view->visualRect(entry).center();
        QTest::mouseMove(view->viewport(), centre);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::KeyboardModifiers(), centre);
        // The pop-up closes once the choice is taken, so waiting for that lets the next step see
        // the box's new entry.
        QTRY_VERIFY(!view->window()->isVisible());
    }

    QTreeWidget* tree;
    QTreeWidget* tickedList;
    QLineEdit* filter;
    QComboBox* enginePreset;
    QComboBox* areaPreset;
    QToolButton* collapseAll;
    QToolButton* expandAll;
};
