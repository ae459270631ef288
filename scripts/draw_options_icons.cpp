// Draws the icons of the Options window (menu pages, export formats, folder
// chooser) into a resources folder. Simple flat shapes, drawn here so that no
// outside artwork is needed. Build and run:
//   g++ -std=c++17 -fPIC -I. $(pkg-config --cflags Qt6Gui) scripts/draw_options_icons.cpp \
//       $(pkg-config --libs Qt6Gui) -o /tmp/draw_options_icons
//   QT_QPA_PLATFORM=offscreen /tmp/draw_options_icons resources
// An icon that exists already is left alone unless --force is given.

#include "scripts/IconPainting.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QtMath>

namespace {

// Every icon is 48 x 48 pixels, drawn at that size.
constexpr int kSize = 48;

// A gear: the General page.
void drawGear(QPainter& p)
{
    // The loop walks 16 steps round the centre, two per tooth. Even steps sit on the outer radius
    // 21 and odd steps on the inner radius 16. Each step covers 0.7 of its 22.5 degree slot, and
    // the joins between steps form the sloped flanks. For example, step 0 runs from about -7.9 to
    // 7.9 degrees at radius 21, and step 1 from about 14.6 to 30.4 degrees at radius 16.
    const QPointF centre(24, 24);
    QPainterPath gear;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal radius = (i % 2 == 0) ? 21.0 : 16.0;
        const qreal a1 = (i - 0.35) * M_PI / teeth;
        const qreal a2 = (i + 0.35) * M_PI / teeth;
        const QPointF pt1 = centre + QPointF(radius * qCos(a1), radius * qSin(a1));
        const QPointF pt2 = centre + QPointF(radius * qCos(a2), radius * qSin(a2));
        // The first point opens the subpath and every later point joins the outline, so the 16
        // steps form one closed ring.
        if (i == 0)
            gear.moveTo(pt1);
        else
            gear.lineTo(pt1);
        gear.lineTo(pt2);
    }
    gear.closeSubpath();
    // The 6.5 radius circle lies wholly inside the 16 radius root. Under the odd-even rule below
    // it is left unfilled, so it shows as a hole.
    gear.addEllipse(centre, 6.5, 6.5);
    gear.setFillRule(Qt::OddEvenFill);
    icons::roundPen(p, QColor(60, 70, 90), 1.5);
    p.setBrush(QColor(130, 145, 170));
    p.drawPath(gear);
}

// A sheet with an arrow leaving it: automatic export.
void drawExport(QPainter& p)
{
    icons::roundPen(p, QColor(70, 90, 120), 1.5);
    p.setBrush(QColor(245, 245, 250));
    p.drawRect(QRectF(6, 4, 26, 36));
    icons::roundPen(p, QColor(150, 160, 180), 1.5);
    // Draws four text lines, at y = 12, 18, 24 and 30; the next step, 36, passes the limit of 32.
    for (int y = 12; y <= 32; y += 6)
        p.drawLine(QPointF(11, y), QPointF(27, y));
    // The arrow is drawn after the sheet so that it lies on top. Its shaft starts inside the sheet
    // (x 22) and its tip reaches x 45, well past the sheet's right edge at 32. The head runs from
    // y 19 to 43, centred on the shaft's mid-height of 31.
    icons::roundPen(p, QColor(30, 120, 40), 1.5);
    p.setBrush(QColor(60, 170, 70));
    QPainterPath arrow;
    arrow.moveTo(22, 26);
    arrow.lineTo(34, 26);
    arrow.lineTo(34, 19);
    arrow.lineTo(45, 31);
    arrow.lineTo(34, 43);
    arrow.lineTo(34, 36);
    arrow.lineTo(22, 36);
    arrow.closeSubpath();
    p.drawPath(arrow);
}

// A clock face: the schedule.
void drawClock(QPainter& p)
{
    icons::roundPen(p, QColor(40, 70, 130), 3);
    p.setBrush(QColor(235, 242, 255));
    p.drawEllipse(QPointF(24, 24), 20, 20);
    icons::roundPen(p, QColor(40, 70, 130), 2);
    // Draws twelve ticks, one every 30 degrees, from radius 15 to 17.5, just inside the rim at
    // radius 20.
    for (int i = 0; i < 12; ++i) {
        const qreal a = i * M_PI / 6;
        p.drawLine(QPointF(24 + 15 * qCos(a), 24 + 15 * qSin(a)), QPointF(24 + 17.5 * qCos(a), 24 + 17.5 * qSin(a)));
    }
    icons::roundPen(p, QColor(20, 20, 20), 3);
    // The y axis points down, so the long hand points straight up to 12 o'clock and the short hand
    // runs right and slightly down.
    p.drawLine(QPointF(24, 24), QPointF(24, 11));
    p.drawLine(QPointF(24, 24), QPointF(33, 28));
}

// A key: the search-interface keys.
void drawKey(QPainter& p)
{
    icons::roundPen(p, QColor(140, 100, 10), 2);
    p.setBrush(QColor(235, 190, 50));
    QPainterPath key;
    key.addEllipse(QPointF(15, 24), 11, 11);
    key.addRect(QRectF(24, 21, 20, 6));
    key.addRect(QRectF(36, 27, 4, 7));
    key.addRect(QRectF(30, 27, 4, 5));
    // The bow circle and the shaft rectangle overlap between x 24 and 26. The winding fill plus
    // the simplified call merge the four shapes into one outline, so the pen strokes no seams
    // where they meet.
    key.setFillRule(Qt::WindingFill);
    p.drawPath(key.simplified());
    // The hole is painted white over the bow, left of its centre (12 against 15), and is stroked
    // with the same brown pen.
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(QPointF(12, 24), 3.5, 3.5);
}

// A sheet with a bar chart: reports.
void drawReport(QPainter& p)
{
    icons::roundPen(p, QColor(70, 90, 120), 1.5);
    p.setBrush(QColor(250, 250, 252));
    p.drawRect(QRectF(7, 3, 34, 42));
    // With no pen, the bars are plain filled blocks without outlines.
    p.setPen(Qt::NoPen);
    const QColor colours[] = {QColor(70, 130, 200), QColor(230, 120, 40), QColor(80, 170, 80)};
    const int heights[] = {14, 24, 19};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(colours[i]);
        // Bars are 7 wide, 9 apart and all end at y 40. For example, bar 1 starts at x 21 and has
        // height 24, so its top is at y 16.
        p.drawRect(QRectF(12 + i * 9, 40 - heights[i], 7, heights[i]));
    }
    icons::roundPen(p, QColor(60, 60, 60), 1.5);
    // The base line is drawn after the bars so that it covers their bottom edges.
    p.drawLine(QPointF(11, 40), QPointF(38, 40));
}

// A downward arrow onto a tray: updates.
void drawDownload(QPainter& p)
{
    icons::roundPen(p, QColor(30, 80, 150), 1.5);
    p.setBrush(QColor(60, 130, 220));
    QPainterPath arrow;
    arrow.moveTo(18, 4);
    arrow.lineTo(30, 4);
    arrow.lineTo(30, 20);
    arrow.lineTo(38, 20);
    arrow.lineTo(24, 34);
    arrow.lineTo(10, 20);
    arrow.lineTo(18, 20);
    arrow.closeSubpath();
    p.drawPath(arrow);
    icons::roundPen(p, QColor(60, 60, 60), 3);
    // The tray is an open U. Clearing the brush keeps the arrow's blue from filling it, because an
    // open path would otherwise be filled as if closed.
    p.setBrush(Qt::NoBrush);
    QPainterPath tray;
    tray.moveTo(5, 32);
    tray.lineTo(5, 43);
    tray.lineTo(43, 43);
    tray.lineTo(43, 32);
    p.drawPath(tray);
}

// Three sliders: advanced settings.
void drawAdvanced(QPainter& p)
{
    const int ys[] = {12, 24, 36};
    const int knobs[] = {30, 15, 34};
    for (int i = 0; i < 3; ++i) {
        // The pen is set again on each pass because the knob pen set later in the loop replaces
        // it.
        icons::roundPen(p, QColor(90, 90, 100), 4);
        p.drawLine(QPointF(6, ys[i]), QPointF(42, ys[i]));
        icons::roundPen(p, QColor(40, 40, 50), 1.5);
        p.setBrush(QColor(200, 90, 60));
        p.drawEllipse(QPointF(knobs[i], ys[i]), 5, 5);
    }
}

// A folder: the export-folder chooser.
void drawFolder(QPainter& p)
{
    icons::roundPen(p, QColor(150, 110, 20), 1.5);
    p.setBrush(QColor(240, 200, 90));
    QPainterPath folder;
    folder.moveTo(4, 12);
    folder.lineTo(18, 12);
    folder.lineTo(22, 16);
    folder.lineTo(44, 16);
    folder.lineTo(44, 40);
    folder.lineTo(4, 40);
    folder.closeSubpath();
    p.drawPath(folder);
    p.setBrush(QColor(250, 220, 120));
    // The front panel shares the back's bottom edge at y 40. It covers everything below y 21,
    // leaving the tab and a strip of the back visible.
    p.drawRect(QRectF(4, 21, 40, 19));
}

// A sheet with a coloured band and a format name: CSV, PDF and HTML.
icons::Draw drawFormat(const QString& name, const QColor& band)
{
    // The name and colour are captured by value, so the returned drawing outlives the temporaries
    // that main passes in.
    return [name, band](QPainter& p) {
        icons::roundPen(p, QColor(90, 90, 100), 1.5);
        p.setBrush(QColor(252, 252, 252));
        QPainterPath sheet;
        sheet.moveTo(8, 3);
        sheet.lineTo(32, 3);
        sheet.lineTo(41, 12);
        sheet.lineTo(41, 45);
        sheet.lineTo(8, 45);
        sheet.closeSubpath();
        p.drawPath(sheet);
        p.setPen(Qt::NoPen);
        p.setBrush(band);
        // The band spans x 3 to 45, wider than the sheet's 8 to 41, so it sticks out on both
        // sides.
        p.drawRect(QRectF(3, 22, 42, 15));
        p.setPen(Qt::white);
        QFont font = p.font();
        font.setBold(true);
        // Names longer than three characters get the smaller size: "HTML" is set at 10 pixels,
        // while "CSV" and "PDF" are set at 12.
        font.setPixelSize(name.size() > 3 ? 10 : 12);
        p.setFont(font);
        p.drawText(QRectF(3, 22, 42, 15), Qt::AlignCenter, name);
    };
}

// Every icon is saved at kSize square, and the force flag from the command line is passed straight
// through.
bool save(const icons::Target& target, const QString& name, const icons::Draw& draw)
{
    return icons::savePicture(target.folder, name, kSize, kSize, draw, target.force);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    icons::Target target;
    // Exit code 2 marks bad arguments, kept apart from 1, which marks a failed save.
    if (!icons::readTarget(app.arguments(), argv[0], &target))
        return 2;
    // `&=` still runs every save after an earlier one fails, so each icon is attempted, and the
    // exit code is 1 if any save failed.
    bool ok = true;
    ok &= save(target, QStringLiteral("options.png"), drawGear);
    ok &= save(target, QStringLiteral("export48.png"), drawExport);
    ok &= save(target, QStringLiteral("schedule.png"), drawClock);
    ok &= save(target, QStringLiteral("key.png"), drawKey);
    ok &= save(target, QStringLiteral("report.png"), drawReport);
    ok &= save(target, QStringLiteral("Download.png"), drawDownload);
    ok &= save(target, QStringLiteral("advanced.png"), drawAdvanced);
    ok &= save(target, QStringLiteral("folder.png"), drawFolder);
    ok &= save(target, QStringLiteral("csv.png"), drawFormat(QStringLiteral("CSV"), QColor(40, 140, 60)));
    ok &= save(target, QStringLiteral("pdf.png"), drawFormat(QStringLiteral("PDF"), QColor(200, 40, 40)));
    ok &= save(target, QStringLiteral("file_html.png"), drawFormat(QStringLiteral("HTML"), QColor(220, 110, 20)));
    return ok ? 0 : 1;
}
