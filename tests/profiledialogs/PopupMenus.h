#pragma once

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

// The context menus of the dialogs, used as with a mouse.
struct PopupMenus
{
    static void rightClick(QWidget* view)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), view->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(view, &event);
    }

    // Right-clicks view and clicks the one entry of the menu that opens in
    // window, which must read entryText.
    static void chooseOnlyEntry(QWidget* window, QWidget* view, const QString& entryText)
    {
        rightClick(view);
        QMenu* menu = window->findChild<QMenu*>();
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->actions().size(), 1);
        QAction* entry = menu->actions().constFirst();
        QCOMPARE(entry->text(), entryText);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::KeyboardModifiers(), menu->actionGeometry(entry).center());
    }
};
