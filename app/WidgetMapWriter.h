#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// For whole-program journeys only (QUORVANE_WIDGET_MAP names a file): keeps
// a map of the windows on the screen in that file, a few times a second.
// Each line describes one visible widget with a name or a text, a menu entry,
// an item of a tree or list, a table's cells and columns:
//   window title <TAB> object name <TAB> class <TAB> x <TAB> y <TAB> width <TAB> height <TAB> text
//   <TAB> window id <TAB> window x,y
// in screen coordinates as the program knows them, so that a journey can
// click a dialog's controls with the real mouse, as a user would, without
// guessing where they are. The last two fields name the window the widget is
// in (its X window id) and where the program believes that window's inside
// starts: a window manager can place a window elsewhere than it tells the
// program (icewm reports dialogs it was asked to place 19 pixels lower than
// they are), so a journey corrects every place of a window by where the
// display has the window.
class WidgetMapWriter : public QObject
{
    Q_OBJECT

public:
    // Starts writing when the environment asks for it; otherwise does nothing.
    static void startIfAsked(QObject* parent);

private:
    WidgetMapWriter(const QString& path, QObject* parent);
    void write();

    QString m_path;
    QTimer m_timer;
    QByteArray m_lastWritten;
};
