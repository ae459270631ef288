// Draws the pictures of the main window frame (tool bar, menus, tray, status
// bar, the About and splash banners and the update-state lights) into a
// resources folder.
// Flat shapes drawn here, so that no outside artwork is needed. Every icon is
// drawn on a 48 x 48 grid and scaled to its file's size. Build and run:
//   g++ -std=c++17 -fPIC -I. $(pkg-config --cflags Qt6Gui) scripts/draw_frame_icons.cpp \
//       $(pkg-config --libs Qt6Gui) -o /tmp/draw_frame_icons
//   QT_QPA_PLATFORM=offscreen /tmp/draw_frame_icons resources
// A picture that exists already is left alone unless --force is given.

#include "scripts/IconPainting.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace {

using icons::Draw;

const QColor kInk(45, 55, 75);
const QColor kBlue(45, 110, 190);
const QColor kGreen(40, 150, 70);
const QColor kRed(200, 50, 45);
const QColor kOrange(230, 140, 30);

void glyph(QPainter& p, const QRectF& box, const QString& text, const QColor& color, int pixelSize, bool bold = true)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    p.setFont(font);
    p.setPen(color);
    p.drawText(box, Qt::AlignCenter, text);
}

// A sheet of paper with a folded corner.
void sheet(QPainter& p, const QColor& fill = QColor(250, 250, 252))
{
    QPainterPath page;
    page.moveTo(10, 4);
    page.lineTo(30, 4);
    page.lineTo(40, 14);
    page.lineTo(40, 44);
    page.lineTo(10, 44);
    page.closeSubpath();
    icons::roundPen(p, kInk, 2);
    p.setBrush(fill);
    p.drawPath(page);
    p.drawLine(QPointF(30, 4), QPointF(30, 14));
    p.drawLine(QPointF(30, 14), QPointF(40, 14));
}

void badge(QPainter& p, const QPointF& centre, const QColor& fill, const QString& sign)
{
    icons::roundPen(p, Qt::white, 2);
    p.setBrush(fill);
    p.drawEllipse(centre, 10, 10);
    icons::roundPen(p, Qt::white, 3.5);
    if (sign.contains(QLatin1Char('-')) || sign.contains(QLatin1Char('+')))
        p.drawLine(centre - QPointF(5, 0), centre + QPointF(5, 0));
    if (sign.contains(QLatin1Char('+')))
        p.drawLine(centre - QPointF(0, 5), centre + QPointF(0, 5));
}

// A rounded tile with a letter: the social-network entries.
Draw tile(const QColor& fill, const QString& letter)
{
    return [fill, letter](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(4, 4, 40, 40), 8, 8);
        glyph(p, QRectF(4, 4, 40, 42), letter, Qt::white, 32);
    };
}

// The program's mark: a rising rank line over a blue disc.
void drawMark(QPainter& p)
{
    QRadialGradient disc(QPointF(18, 14), 34);
    disc.setColorAt(0, QColor(90, 160, 235));
    disc.setColorAt(1, QColor(25, 75, 150));
    icons::roundPen(p, QColor(20, 50, 100), 1.5);
    p.setBrush(disc);
    p.drawEllipse(QPointF(24, 24), 21, 21);
    icons::roundPen(p, Qt::white, 4);
    p.setBrush(Qt::NoBrush);
    QPainterPath line;
    line.moveTo(11, 32);
    line.lineTo(20, 24);
    line.lineTo(26, 28);
    line.lineTo(37, 15);
    p.drawPath(line);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    QPolygonF head;
    head << QPointF(39, 12) << QPointF(31, 14) << QPointF(37, 20);
    p.drawPolygon(head);
}

void drawNewProfile(QPainter& p)
{
    sheet(p);
    badge(p, QPointF(34, 34), kGreen, QStringLiteral("+"));
}

void drawRemoveProfile(QPainter& p)
{
    sheet(p);
    badge(p, QPointF(34, 34), kRed, QStringLiteral("-"));
}

// Two arrows chasing each other round a circle.
void drawUpdate(QPainter& p)
{
    icons::roundPen(p, kGreen, 5);
    p.setBrush(Qt::NoBrush);
    const QRectF ring(8, 8, 32, 32);
    p.drawArc(ring, 30 * 16, 140 * 16);
    p.drawArc(ring, 210 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    QPolygonF top;
    top << QPointF(4, 18) << QPointF(16, 18) << QPointF(9, 28);
    QPolygonF bottom;
    bottom << QPointF(44, 30) << QPointF(32, 30) << QPointF(39, 20);
    p.drawPolygon(top);
    p.drawPolygon(bottom);
}

// A globe with a shield: going out through a proxy.
void drawProxy(QPainter& p)
{
    icons::roundPen(p, kBlue, 2.5);
    p.setBrush(QColor(215, 230, 250));
    p.drawEllipse(QPointF(20, 22), 16, 16);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(13, 6, 14, 32));
    p.drawLine(QPointF(4, 22), QPointF(36, 22));
    QPainterPath shield;
    shield.moveTo(34, 22);
    shield.lineTo(45, 26);
    shield.lineTo(44, 36);
    shield.quadTo(40, 43, 34, 46);
    shield.quadTo(28, 43, 24, 36);
    shield.lineTo(23, 26);
    shield.closeSubpath();
    icons::roundPen(p, kInk, 2);
    p.setBrush(kOrange);
    p.drawPath(shield);
}

// A yellow note with lines and a pencil.
void drawNote(QPainter& p)
{
    icons::roundPen(p, QColor(150, 120, 20), 2);
    p.setBrush(QColor(255, 230, 110));
    p.drawRect(QRectF(6, 6, 32, 36));
    icons::roundPen(p, QColor(150, 120, 20), 2);
    for (int y = 15; y <= 33; y += 6)
        p.drawLine(QPointF(11, y), QPointF(33, y));
    icons::roundPen(p, kInk, 2);
    p.setBrush(kBlue);
    QPolygonF pencil;
    pencil << QPointF(40, 18) << QPointF(45, 23) << QPointF(27, 41) << QPointF(21, 43) << QPointF(23, 37);
    p.drawPolygon(pencil);
}

// A speech bubble.
void drawFeedback(QPainter& p)
{
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(4, 6, 40, 28), 8, 8);
    QPainterPath tail;
    tail.moveTo(12, 32);
    tail.lineTo(10, 44);
    tail.lineTo(24, 33);
    tail.closeSubpath();
    icons::roundPen(p, QColor(20, 90, 60), 2);
    p.setBrush(QColor(90, 190, 120));
    p.drawPath(bubble.united(tail));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int x = 14; x <= 34; x += 10)
        p.drawEllipse(QPointF(x, 20), 3, 3);
}

// A light bulb: tips.
void drawSeo(QPainter& p)
{
    QRadialGradient glow(QPointF(20, 14), 20);
    glow.setColorAt(0, QColor(255, 250, 190));
    glow.setColorAt(1, QColor(250, 200, 40));
    icons::roundPen(p, QColor(150, 110, 10), 2);
    p.setBrush(glow);
    QPainterPath bulb;
    bulb.addEllipse(QPointF(24, 19), 15, 15);
    bulb.addRect(QRectF(17, 28, 14, 8));
    p.drawPath(bulb.simplified());
    icons::roundPen(p, kInk, 2);
    p.setBrush(QColor(170, 175, 185));
    p.drawRoundedRect(QRectF(17, 36, 14, 8), 2, 2);
    p.drawLine(QPointF(18, 40), QPointF(30, 40));
}

// A blue life-buoy with a question mark.
void drawHelp(QPainter& p)
{
    QRadialGradient ball(QPointF(18, 16), 30);
    ball.setColorAt(0, QColor(110, 170, 240));
    ball.setColorAt(1, QColor(30, 90, 170));
    icons::roundPen(p, QColor(20, 60, 120), 1.5);
    p.setBrush(ball);
    p.drawEllipse(QPointF(24, 24), 20, 20);
    glyph(p, QRectF(4, 4, 40, 42), QStringLiteral("?"), Qt::white, 30);
}

// Three heads: the community.
void drawCommunity(QPainter& p)
{
    const struct
    {
        QPointF head;
        QColor color;
    } people[] = {{QPointF(12, 17), kOrange}, {QPointF(36, 17), kGreen}, {QPointF(24, 13), kBlue}};
    for (const auto& person : people) {
        icons::roundPen(p, kInk, 1.5);
        p.setBrush(person.color);
        p.drawEllipse(person.head, 6, 6);
        QPainterPath body;
        body.moveTo(person.head + QPointF(-10, 24));
        body.quadTo(person.head + QPointF(-10, 8), person.head + QPointF(0, 8));
        body.quadTo(person.head + QPointF(10, 8), person.head + QPointF(10, 24));
        body.closeSubpath();
        p.drawPath(body);
    }
}

// A door with an arrow leaving it.
void drawQuit(QPainter& p)
{
    icons::roundPen(p, kInk, 2);
    p.setBrush(QColor(180, 130, 80));
    p.drawRect(QRectF(6, 4, 22, 40));
    p.setBrush(kInk);
    p.drawEllipse(QPointF(23, 25), 2, 2);
    icons::roundPen(p, kRed, 5);
    p.drawLine(QPointF(24, 24), QPointF(40, 24));
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    QPolygonF head;
    head << QPointF(46, 24) << QPointF(36, 15) << QPointF(36, 33);
    p.drawPolygon(head);
}

// A bar chart: history data.
void drawData(QPainter& p)
{
    icons::roundPen(p, kInk, 2);
    p.drawLine(QPointF(5, 5), QPointF(5, 43));
    p.drawLine(QPointF(5, 43), QPointF(44, 43));
    const struct
    {
        qreal x, height;
        QColor color;
    } bars[] = {{9, 14, kBlue}, {19, 26, kGreen}, {29, 20, kOrange}, {38, 33, kRed}};
    for (const auto& bar : bars) {
        icons::roundPen(p, kInk, 1.2);
        p.setBrush(bar.color);
        p.drawRect(QRectF(bar.x, 42 - bar.height, 6, bar.height));
    }
}

// An "i" in a disc.
void drawAbout(QPainter& p)
{
    icons::roundPen(p, QColor(20, 60, 120), 1.5);
    p.setBrush(QColor(60, 130, 210));
    p.drawEllipse(QPointF(24, 24), 20, 20);
    glyph(p, QRectF(4, 4, 40, 42), QStringLiteral("i"), Qt::white, 30);
}

// A window with a title bar and a check box: the options.
void drawApplication(QPainter& p)
{
    icons::roundPen(p, kInk, 2);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(4, 7, 40, 34), 3, 3);
    p.setBrush(kBlue);
    p.drawRect(QRectF(4, 7, 40, 8));
    icons::roundPen(p, kInk, 1.5);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(9, 21, 8, 8));
    p.drawLine(QPointF(21, 25), QPointF(39, 25));
    p.drawLine(QPointF(9, 35), QPointF(39, 35));
    icons::roundPen(p, kGreen, 2.5);
    p.drawLine(QPointF(10, 24), QPointF(13, 28));
    p.drawLine(QPointF(13, 28), QPointF(19, 19));
}

// A magnifier over a list: the search engines.
void drawEngine(QPainter& p)
{
    icons::roundPen(p, QColor(150, 155, 165), 2.5);
    for (int y = 8; y <= 38; y += 10)
        p.drawLine(QPointF(4, y), QPointF(22, y));
    icons::roundPen(p, kInk, 4);
    p.setBrush(QColor(200, 225, 250, 200));
    p.drawEllipse(QPointF(28, 20), 11, 11);
    icons::roundPen(p, kInk, 6);
    p.drawLine(QPointF(36, 28), QPointF(44, 42));
}

// Two speech bubbles: the forum.
void drawForum(QPainter& p)
{
    icons::roundPen(p, kInk, 2);
    p.setBrush(QColor(120, 170, 230));
    p.drawRoundedRect(QRectF(3, 5, 28, 20), 6, 6);
    p.setBrush(QColor(250, 200, 80));
    p.drawRoundedRect(QRectF(17, 21, 28, 20), 6, 6);
    QPolygonF tail;
    tail << QPointF(36, 40) << QPointF(40, 46) << QPointF(30, 40);
    p.drawPolygon(tail);
}

// A sheet with an arrow leaving (export) or entering (import).
Draw profileTransfer(bool outwards)
{
    return [outwards](QPainter& p) {
        sheet(p, QColor(235, 242, 252));
        glyph(p, QRectF(10, 14, 30, 16), QStringLiteral("PD"), kInk, 11);
        const QColor color = outwards ? kGreen : kBlue;
        icons::roundPen(p, color, 5);
        p.drawLine(QPointF(20, 38), QPointF(38, 38));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        QPolygonF head;
        if (outwards)
            head << QPointF(46, 38) << QPointF(37, 30) << QPointF(37, 46);
        else
            head << QPointF(14, 38) << QPointF(23, 30) << QPointF(23, 46);
        p.drawPolygon(head);
    };
}

// The news-feed sign: a dot and two arcs on orange.
void drawRss(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 130, 30));
    p.drawRoundedRect(QRectF(4, 4, 40, 40), 8, 8);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(14, 34), 4, 4);
    icons::roundPen(p, Qt::white, 5);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(-6, 14, 40, 40), 0, 90 * 16);
    p.drawArc(QRectF(-16, 4, 60, 60), 0, 90 * 16);
}

// A red octagon: stop the update.
void drawStop(QPainter& p)
{
    QPolygonF octagon;
    for (int i = 0; i < 8; ++i) {
        const qreal angle = (i * 45 + 22.5) * M_PI / 180;
        octagon << QPointF(24 + 20 * qCos(angle), 24 + 20 * qSin(angle));
    }
    icons::roundPen(p, QColor(120, 20, 20), 2);
    p.setBrush(kRed);
    p.drawPolygon(octagon);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(13, 20, 22, 8));
}

// A magnifier: the quick filter.
void drawFind(QPainter& p)
{
    icons::roundPen(p, kInk, 5);
    p.setBrush(QColor(210, 230, 250));
    p.drawEllipse(QPointF(20, 20), 13, 13);
    icons::roundPen(p, kInk, 8);
    p.drawLine(QPointF(30, 30), QPointF(43, 43));
}

// A box with a minus (collapse) or a plus (expand), above a short tree.
Draw treeToggle(bool expand)
{
    return [expand](QPainter& p) {
        icons::roundPen(p, kInk, 3);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 6, 24, 24));
        icons::roundPen(p, kBlue, 5);
        p.drawLine(QPointF(11, 18), QPointF(25, 18));
        if (expand)
            p.drawLine(QPointF(18, 11), QPointF(18, 25));
        icons::roundPen(p, QColor(120, 125, 135), 3);
        p.drawLine(QPointF(18, 30), QPointF(18, 42));
        p.drawLine(QPointF(18, 42), QPointF(44, 42));
        p.drawLine(QPointF(30, 30), QPointF(44, 30));
    };
}

// A solid triangle pointing right (closed) or down (open): the collapse and
// expand buttons of the engine chooser.
Draw branchArrow(bool open)
{
    return [open](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        QPainterPath arrow;
        if (open) {
            arrow.moveTo(10, 16);
            arrow.lineTo(38, 16);
            arrow.lineTo(24, 34);
        } else {
            arrow.moveTo(16, 10);
            arrow.lineTo(34, 24);
            arrow.lineTo(16, 38);
        }
        arrow.closeSubpath();
        p.drawPath(arrow);
    };
}

// A round light of one colour: the update states and the pop-up notice.
Draw light(const QColor& color)
{
    return [color](QPainter& p) {
        QRadialGradient lamp(QPointF(18, 16), 28);
        lamp.setColorAt(0, color.lighter(170));
        lamp.setColorAt(0.5, color);
        lamp.setColorAt(1, color.darker(150));
        icons::roundPen(p, color.darker(200), 2.5);
        p.setBrush(lamp);
        p.drawEllipse(QPointF(24, 24), 19, 19);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 150));
        p.drawEllipse(QPointF(17, 16), 6, 4);
    };
}

// The signs of a rank change in the HTML reports: a green plus for a better
// rank, a red bar for a worse one.
Draw changeSign(bool better)
{
    return [better](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(better ? kGreen : kRed);
        p.drawRoundedRect(QRectF(6, 18, 36, 12), 3, 3);
        if (better)
            p.drawRoundedRect(QRectF(18, 6, 12, 36), 3, 3);
    };
}

// A globe: a profile (a web site) in the profile tree.
void drawWebsite(QPainter& p)
{
    QRadialGradient sea(QPointF(18, 16), 30);
    sea.setColorAt(0, QColor(170, 210, 250));
    sea.setColorAt(1, kBlue);
    icons::roundPen(p, kInk, 3);
    p.setBrush(sea);
    p.drawEllipse(QPointF(24, 24), 19, 19);
    icons::roundPen(p, QColor(235, 245, 255), 2.5);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(24, 24), 8, 19);
    p.drawLine(QPointF(5, 24), QPointF(43, 24));
    p.drawLine(QPointF(9, 14), QPointF(39, 14));
    p.drawLine(QPointF(9, 34), QPointF(39, 34));
}

// Three stacked cards: a keyword group in the profile tree.
void drawKeywordGroup(QPainter& p)
{
    icons::roundPen(p, kInk, 2.5);
    const QColor fills[] = {QColor(200, 180, 215), QColor(220, 205, 230), QColor(245, 240, 250)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(fills[i]);
        p.drawRoundedRect(QRectF(6 + 5 * i, 8 + 8 * i, 28, 20), 3, 3);
    }
    icons::roundPen(p, QColor(120, 90, 140), 2.5);
    p.drawLine(QPointF(21, 30), QPointF(35, 30));
    p.drawLine(QPointF(21, 36), QPointF(31, 36));
}

// A warning triangle: a check that failed ("Update Failed").
void drawNotice(QPainter& p)
{
    QPainterPath triangle;
    triangle.moveTo(24, 5);
    triangle.lineTo(44, 41);
    triangle.lineTo(4, 41);
    triangle.closeSubpath();
    icons::roundPen(p, QColor(150, 90, 0), 3);
    p.setBrush(QColor(250, 200, 40));
    p.drawPath(triangle);
    glyph(p, QRectF(4, 12, 40, 30), QStringLiteral("!"), kInk, 26);
}

// A flat ellipse in a rank band's colour: the legend of the summary table.
Draw bandEllipse(const QColor& color)
{
    return [color](QPainter& p) {
        icons::roundPen(p, color.darker(160), 2);
        p.setBrush(color);
        p.drawEllipse(QRectF(3, 11, 42, 26));
    };
}

// A bulb that glows green: "Rankings update finished!".
void drawBulbGreen(QPainter& p)
{
    QRadialGradient glow(QPointF(20, 15), 22);
    glow.setColorAt(0, QColor(220, 255, 210));
    glow.setColorAt(1, kGreen);
    icons::roundPen(p, QColor(20, 90, 40), 2);
    p.setBrush(glow);
    QPainterPath bulb;
    bulb.addEllipse(QPointF(24, 19), 15, 15);
    bulb.addRect(QRectF(17, 28, 14, 8));
    p.drawPath(bulb.simplified());
    icons::roundPen(p, kInk, 2);
    p.setBrush(QColor(170, 175, 185));
    p.drawRoundedRect(QRectF(17, 36, 14, 8), 2, 2);
}

// The About banner and loading picture: 450 x 200, a deep blue gradient with
// the program's name; the lower part stays calm for the white texts above it.
// What the two 450 x 200 banners differ in.
struct BannerLook
{
    QColor skyTop, skyBottom, grid, rankLine, title, subtitle;
    QPolygonF rank; // the chart line
};

void drawBanner(QPainter& p, const BannerLook& look)
{
    QLinearGradient sky(0, 0, 0, 200);
    sky.setColorAt(0, look.skyTop);
    sky.setColorAt(1, look.skyBottom);
    p.fillRect(QRectF(0, 0, 450, 200), sky);
    icons::roundPen(p, look.grid, 2);
    for (int i = 0; i < 6; ++i)
        p.drawLine(QPointF(0, 170 - i * 22), QPointF(450, 120 - i * 22));
    icons::roundPen(p, look.rankLine, 4);
    QPainterPath rank;
    rank.addPolygon(look.rank);
    p.setBrush(Qt::NoBrush);
    p.drawPath(rank);
    p.save();
    p.translate(18, 14);
    p.scale(1.1, 1.1);
    drawMark(p);
    p.restore();
    glyph(p, QRectF(78, 14, 200, 50), QStringLiteral("Quorvane"), look.title, 34);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(look.subtitle);
    p.drawText(QRectF(84, 56, 300, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Search engine rank monitor"));
}

// The About window's banner: dark, for its white version, notice and link.
void drawAboutBanner(QPainter& p)
{
    drawBanner(p, {QColor(30, 80, 150), QColor(10, 30, 70), QColor(255, 255, 255, 40), QColor(120, 200, 255), Qt::white,
                   QColor(200, 220, 245),
                   QPolygonF({QPointF(250, 100), QPointF(300, 80), QPointF(340, 90), QPointF(420, 30)})});
}

// The loading splash's banner: light, for its black version (top right) and
// message (along the bottom). The chart line keeps clear of both.
void drawSplashBanner(QPainter& p)
{
    drawBanner(p, {QColor(250, 252, 255), QColor(218, 231, 246), QColor(150, 180, 215, 90), QColor(45, 110, 190),
                   QColor(25, 60, 120), QColor(60, 85, 125),
                   QPolygonF({QPointF(250, 140), QPointF(300, 118), QPointF(340, 128), QPointF(420, 56)})});
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    icons::Target target;
    if (!icons::readTarget(app.arguments(), argv[0], &target))
        return 2;

    const struct
    {
        const char* name;
        int size;
        Draw draw;
    } icons[] = {
        {"Quorvaneer.png", 64, drawMark},
        {"quorvane.png", 64, drawMark},
        {"app-icon16.png", 16, drawMark},
        {"new-pro.png", 32, drawNewProfile},
        {"remove-pro.png", 32, drawRemoveProfile},
        {"update.png", 32, drawUpdate},
        {"proxy.png", 32, drawProxy},
        {"note.png", 32, drawNote},
        {"feedback.png", 32, drawFeedback},
        {"seo.png", 32, drawSeo},
        {"help.png", 32, drawHelp},
        {"community.png", 32, drawCommunity},
        {"quit.png", 32, drawQuit},
        {"data.png", 32, drawData},
        {"about.png", 32, drawAbout},
        {"application.png", 32, drawApplication},
        {"engine.png", 32, drawEngine},
        {"forum.png", 32, drawForum},
        {"profile_export.png", 32, profileTransfer(true)},
        {"profile_import.png", 32, profileTransfer(false)},
        {"rss.png", 32, drawRss},
        {"twitter.png", 32, tile(QColor(40, 160, 230), QStringLiteral("t"))},
        {"facebook.png", 32, tile(QColor(60, 90, 150), QStringLiteral("f"))},
        {"myspace.png", 32, tile(QColor(30, 30, 30), QStringLiteral("m"))},
        {"stop.png", 16, drawStop},
        {"find.png", 16, drawFind},
        {"collapse.png", 16, treeToggle(false)},
        {"expand.png", 16, treeToggle(true)},
        {"styles/black/branch-closed.png", 16, branchArrow(false)},
        {"styles/black/branch-open.png", 16, branchArrow(true)},
        {"allUpdated.png", 16, light(QColor(50, 180, 60))},
        {"partialUpdated.png", 16, light(QColor(240, 200, 30))},
        {"noUpdated.png", 16, light(QColor(210, 50, 40))},
        {"bulb green.png", 32, drawBulbGreen},
        {"website.png", 16, drawWebsite},
        {"keywordgroup.png", 16, drawKeywordGroup},
        {"notice.png", 16, drawNotice},
        {"greenElipse.png", 16, bandEllipse(QColor(62, 238, 87))},
        {"yellowElipse.png", 16, bandEllipse(QColor(218, 242, 55))},
        {"orangeElipse.png", 16, bandEllipse(QColor(241, 169, 44))},
        {"plus.png", 16, changeSign(true)},
        {"minus.png", 16, changeSign(false)},
    };
    bool ok = QDir(target.folder).mkpath(QStringLiteral("styles/black"));
    for (const auto& icon : icons)
        ok &= icons::savePicture(target.folder, QString::fromUtf8(icon.name), icon.size, icon.size, icon.draw,
                                 target.force);
    ok &= icons::savePicture(target.folder, QStringLiteral("about-bg.png"), 450, 200, drawAboutBanner, target.force, 0);
    ok &= icons::savePicture(target.folder, QStringLiteral("load-bg.png"), 450, 200, drawSplashBanner, target.force, 0);
    return ok ? 0 : 1;
}
