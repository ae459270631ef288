/*
 * Builds the line-colour table once, on the first call, as a function-local static list. Every
 * caller gets a reference to that same list. fixedColorKey and fixedColor name the one engine key
 * and the colour kept apart from the palettes.
 */
#include "charts/ChartPalettes.h"

const QList<ChartPalettes::Palette>& ChartPalettes::all()
{
    // The first Google colour is the only one of its palette that is no green.
    static const QList<Palette> palettes{
        {QStringLiteral("Google"),
         {QColor(0, 0, 87), QColor(60, 179, 113), QColor(50, 205, 50), QColor(34, 139, 34), QColor(124, 252, 0),
          QColor(0, 128, 0), QColor(32, 178, 170), QColor(144, 238, 144), QColor(0, 255, 0)}},
        {QStringLiteral("Yahoo"),
         {QColor(108, 2, 108), QColor(139, 0, 138), QColor(153, 50, 205), QColor(148, 0, 211), QColor(138, 43, 226),
          QColor(128, 0, 128), QColor(238, 130, 238), QColor(185, 85, 211), QColor(211, 160, 211),
          QColor(199, 21, 133)}},
        {QStringLiteral("Bing"),
         {QColor(255, 166, 21), QColor(218, 165, 32), QColor(255, 140, 0), QColor(255, 127, 89), QColor(255, 144, 53),
          QColor(210, 189, 140), QColor(255, 236, 139)}},
        {QStringLiteral("Ask"),
         {QColor(230, 5, 6), QColor(200, 20, 60), QColor(139, 0, 0), QColor(255, 99, 71), QColor(250, 128, 114),
          QColor(178, 34, 34), QColor(204, 98, 98), QColor(200, 40, 40)}},
        {QStringLiteral("AOL"),
         {QColor(75, 139, 191), QColor(100, 149, 237), QColor(0, 0, 254), QColor(30, 144, 244), QColor(0, 191, 244),
          QColor(123, 104, 238), QColor(65, 104, 225), QColor(70, 140, 180), QColor(135, 206, 235),
          QColor(72, 51, 139)}},
    };
    // The reference stays valid for the program's life. The list is const, and C++ initialises a
    // local static once, even when several threads call at the same time.
    return palettes;
}

// The part before the first '_' is the engine name, which showThisLine takes for the caption.
QString ChartPalettes::fixedColorKey()
{
    return QStringLiteral("Google_USA_English");
}

QColor ChartPalettes::fixedColor()
{
    return QColor(0, 148, 56);
}
