// Draws the pictures of the history, notes and overview windows (the note
// buttons; the site and rank-band marks they share with the main window are
// drawn by draw_frame_icons.cpp) into a resources folder. Every icon is drawn on a 48 x 48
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
const QColor kGreen(40, 150, 70);
const QColor kRed(200, 50, 45);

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

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    icons::Target target;
    if (!icons::readTarget(app.arguments(), argv[0], &target))
        return 2;

    const bool ok = icons::saveSquares(target, {
                                                   {"16add.png", 16, signButton(kGreen, true)},
                                                   {"16remove.png", 16, signButton(kRed, false)},
                                                   {"16Edit.png", 16, drawEdit},
                                               });
    return ok ? 0 : 1;
}
