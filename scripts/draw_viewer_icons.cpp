// Draws the pictures of the history, notes and overview windows (the site
// mark of the profile lists, the note buttons and the rank-band marks of the
// overview's tabs) into a resources folder. Every icon is drawn on a 48 x 48
// grid and scaled to its file's size. Build and run:
//   g++ -std=c++17 -fPIC -I. $(pkg-config --cflags Qt6Gui) scripts/draw_viewer_icons.cpp \
//       $(pkg-config --libs Qt6Gui) -o /tmp/draw_viewer_icons
//   QT_QPA_PLATFORM=offscreen /tmp/draw_viewer_icons resources
// A picture that exists already is left alone unless --force is given.

#include "scripts/IconPainting.h"

#include <QGuiApplication>
#include <QPainterPath>

namespace {

using icons::Draw;

const QColor kInk(45, 55, 75);
const QColor kBlue(45, 110, 190);
const QColor kGreen(40, 150, 70);
const QColor kRed(200, 50, 45);

// A globe: the site of a profile.
void drawWebsite(QPainter& p)
{
    icons::roundPen(p, kBlue.darker(130), 3);
    p.setBrush(QColor(210, 230, 250));
    p.drawEllipse(QRectF(5, 5, 38, 38));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(15, 5, 18, 38));
    p.drawLine(QPointF(24, 5), QPointF(24, 43));
    p.drawLine(QPointF(5, 24), QPointF(43, 24));
    p.drawLine(QPointF(9, 14), QPointF(39, 14));
    p.drawLine(QPointF(9, 34), QPointF(39, 34));
}

// A round button with a plus or a minus.
Draw signButton(const QColor& fill, bool plus)
{
    return [fill, plus](QPainter& p) {
        icons::roundPen(p, fill.darker(140), 2.5);
        p.setBrush(fill);
        p.drawEllipse(QRectF(4, 4, 40, 40));
        icons::roundPen(p, Qt::white, 7);
        p.drawLine(QPointF(14, 24), QPointF(34, 24));
        if (plus)
            p.drawLine(QPointF(24, 14), QPointF(24, 34));
    };
}

// A pencil across a line of writing.
void drawEdit(QPainter& p)
{
    icons::roundPen(p, kInk, 2.5);
    p.drawLine(QPointF(6, 42), QPointF(42, 42));
    QPainterPath pencil;
    pencil.moveTo(10, 38);
    pencil.lineTo(13, 28);
    pencil.lineTo(34, 7);
    pencil.lineTo(41, 14);
    pencil.lineTo(20, 35);
    pencil.closeSubpath();
    p.setBrush(QColor(240, 190, 60));
    p.drawPath(pencil);
    p.drawLine(QPointF(13, 28), QPointF(20, 35));
    p.setBrush(kInk);
    p.drawPolygon(QPolygonF({QPointF(10, 38), QPointF(11.5, 33), QPointF(15, 36.5)}));
}

// A flat ellipse in the colour of a rank band.
Draw bandMark(const QColor& fill)
{
    return [fill](QPainter& p) {
        icons::roundPen(p, fill.darker(150), 2.5);
        p.setBrush(fill);
        p.drawEllipse(QRectF(4, 12, 40, 24));
    };
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    icons::Target target;
    if (!icons::readTarget(app.arguments(), argv[0], &target))
        return 2;

    const bool ok = icons::saveSquares(target, {
                                                   {"website.png", 16, drawWebsite},
                                                   {"16add.png", 16, signButton(kGreen, true)},
                                                   {"16remove.png", 16, signButton(kRed, false)},
                                                   {"16Edit.png", 16, drawEdit},
                                                   {"greenElipse.png", 16, bandMark(QColor(62, 238, 87))},
                                                   {"yellowElipse.png", 16, bandMark(QColor(218, 242, 55))},
                                                   {"orangeElipse.png", 16, bandMark(QColor(241, 169, 44))},
                                               });
    return ok ? 0 : 1;
}
