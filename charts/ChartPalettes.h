#pragma once

#include <QColor>
#include <QList>
#include <QString>

// The fixed line colours of each engine, in the order the lines of one chart
// take them, and the colours that stand outside the palettes. One table: the
// scene fills its palettes from it and looks engines up in it.
class ChartPalettes
{
public:
    struct Palette
    {
        QString engineName;
        QList<QColor> colors;
    };

    // Google, Yahoo, Bing, Ask and AOL, in the order engine names are compared.
    static const QList<Palette>& all();
    // The one variant drawn in a colour of its own unless the profile stores one.
    static QString fixedColorKey();
    static QColor fixedColor();
};
