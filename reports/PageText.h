#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>
#include <Qt>

class QPainter;

// Texts from the user (a profile's address, a keyword, the company's lines)
// that have to stay inside their place on a page, however long they are.
class PageText
{
public:
    // The lines text takes in a box width wide in the painter's font: broken
    // at blanks, or inside a word longer than the box; at most maxLines of
    // them (at least one), the last ending in "…" when text is left over.
    static QStringList lines(const QPainter& painter, const QString& text, qreal width, int maxLines);
    // One line of text no wider than width, ending in "…" when cut.
    static QString elided(const QPainter& painter, const QString& text, qreal width);
    // Paints text in box with the painter's font and pen: the lines that
    // fit in its height, aligned as asked (a text that fits one line lies
    // where drawText would put it).
    static void draw(QPainter& painter, const QRectF& box, const QString& text, Qt::Alignment alignment);
};
