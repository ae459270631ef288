#pragma once

// What a whole-program test reads of the map of the windows a program keeps
// (QUORVANE_WIDGET_MAP, written by WidgetMapWriter).

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

// The text a widget of the program's window map shows (its line's eighth
// field: a label's text, a progress bar's value), by the widget's name;
// empty when the map has no such widget.
inline QString mappedText(const QString& map, const QString& name)
{
    QFile file(map);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() > 7 && fields.at(1) == name.toUtf8())
            return QString::fromUtf8(fields.at(7));
    }
    return QString();
}
