/*
 * Tests ManhattanStyle, built on the Fusion base style, by painting single controls into in-memory
 * images and checking pixels, cache entries and sub-control rectangles against StyleHelper's
 * colours. Before each test, init creates a fresh style and a parent widget marked with the
 * "panelwidget" property, and clears the pixmap cache so cache checks see only this test's
 * painting. Most tests fill a canvas with a known colour and let paintWith run a single draw call.
 * changedArea, brighter and darkestChannel then find and grade what was drawn. The last test
 * installs the style for the whole application, shows a real window and checks a grab of it.
 */
#include "style/ManhattanStyle.h"
#include "style/StyleHelper.h"

#include "tests/style/PixelHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

using PixelHelpers::over;
using Utils::StyleHelper;

namespace {

// A dark backdrop lets light strokes show and keeps untouched pixels apart from painted ones.
const QColor dark(40, 40, 40);

QImage paintWith(const QSize& size, const QColor& fill, const std::function<void(QPainter*)>& paint)
{
    // Every pixel starts at the fill colour, so anything that differs was painted by the draw
    // call.
    QImage image = PixelHelpers::canvas(size.width(), size.height(), fill);
    QPainter painter(&image);
    paint(&painter);
    // Ending the painter before returning makes sure all drawing is in the image.
    painter.end();
    return image;
}

// Whether a is brighter than b by more than margin, summed over the channels
// (a channel near 255 cannot grow much).
bool brighter(const QColor& a, const QColor& b, int margin)
{
    // For example, a = (100, 100, 100) against b = (90, 90, 90) with margin 30 gives 300 > 300,
    // which is false, so the gap has to exceed the margin.
    return a.red() + a.green() + a.blue() > b.red() + b.green() + b.blue() + margin;
}

// Builds the bounding box of every pixel in `within` (bounds included) that differs from fill
// exactly. It returns an empty QRect when nothing differs. Since the match must be exact,
// antialiased edges count as changed.
QRect changedArea(const QImage& image, const QColor& fill, const QRect& within)
{
    QRect area;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            if (image.pixelColor(x, y) != fill) {
                area |= QRect(x, y, 1, 1);
            }
        }
    }
    return area;
}

// The lowest single channel over the whole image, or 255 for an empty image. Near 0 means black
// was drawn somewhere.
int darkestChannel(const QImage& image)
{
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            darkest = qMin(darkest, qMin(c.red(), qMin(c.green(), c.blue())));
        }
    }
    return darkest;
}

} // namespace

class tst_StyleControls : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void toolBar_data();
    void toolBar();
    void toolBarOutsidePanelUsesBaseStyle();
    void menuBarEmptyArea();
    void menuBarItem_data();
    void menuBarItem();
    void menuBarItemText_data();
    void menuBarItemText();
    void sizeGrip();
    void comboBox_data();
    void comboBox();
    void comboBoxLabelMakesRoomForIcon();
    void toolButtonMenuArrow_data();
    void toolButtonMenuArrow();
    void toolButtonFocusAndMenuArea();
    void emptyRectDrawsNothing_data();
    void emptyRectDrawsNothing();
    void installedStylePaintsRealWidgets();

private:
    std::unique_ptr<ManhattanStyle> m_style;
    // Widgets created in the tests use this as their parent, so they are deleted with it at
    // cleanup.
    std::unique_ptr<QWidget> m_panel;
};

void tst_StyleControls::init()
{
    // The base style's name is passed in; systemStyle() later returns that base style for
    // comparison.
    m_style = std::make_unique<ManhattanStyle>(QStringLiteral("Fusion"));
    m_panel = std::make_unique<QWidget>();
    m_panel->setProperty("panelwidget", true);
    // Clearing the cache here means an entry found after painting was made by this test.
    QPixmapCache::clear();
}

void tst_StyleControls::cleanup()
{
    // The panel, and the widgets parented to it, go before the style is destroyed.
    m_panel.reset();
    m_style.reset();
}

void tst_StyleControls::toolBar_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("topBorder");
    QTest::addColumn<QPoint>("origin");
    QTest::newRow("horizontal") << true << false << QPoint(0, 0);
    QTest::newRow("horizontal, top border") << true << true << QPoint(0, 0);
    QTest::newRow("vertical") << false << false << QPoint(0, 0);
    // A rect away from (0, 0) checks that the tool bar is drawn relative to option.rect and stays
    // inside it.
    QTest::newRow("horizontal, away from the origin") << true << false << QPoint(10, 6);
}

void tst_StyleControls::toolBar()
{
    QFETCH(bool, horizontal);
    QFETCH(bool, topBorder);
    QFETCH(QPoint, origin);
    QToolBar toolBar;
    toolBar.resize(100, 30);
    toolBar.setProperty("topBorder", topBorder);
    QStyleOptionToolBar option;
    option.rect = QRect(origin, QSize(100, 30));
    option.state = horizontal ? QStyle::State_Horizontal : QStyle::State_None;
    const auto paint = [&](QPainter* painter) { m_style->drawControl(QStyle::CE_ToolBar, &option, painter, &toolBar); };

    const QSize canvas(120, 40);
    const QImage first = paintWith(canvas, Qt::black, paint);
    // The key holds the rect size and the base colour. The second paint must give exactly the same
    // pixels as the first.
    QVERIFY(PixelHelpers::isCached(QStringLiteral("mh_toolbar 100 30 %1").arg(int(StyleHelper::baseColor().rgba()))));
    const QImage later = paintWith(canvas, Qt::black, paint);
    QCOMPARE(first, later);

    const QRect r = option.rect;
    const QRgb border = StyleHelper::borderColor().rgb();
    const int x = r.center().x();
    // A vertical bar has border lines in both side columns, with the inside starting one pixel in.
    // A horizontal bar has its border at the top or the bottom, and a highlight line brighter than
    // the row next to it.
    if (!horizontal) {
        QCOMPARE(first.pixel(r.left(), r.center().y()), border);
        QCOMPARE(first.pixel(r.right(), r.center().y()), border);
        QVERIFY(first.pixel(r.left() + 1, r.center().y()) != border);
    } else if (topBorder) {
        QCOMPARE(first.pixel(x, r.top()), border);
        QVERIFY(brighter(first.pixelColor(x, r.top() + 1), first.pixelColor(x, r.top() + 2), 30));
        QVERIFY(first.pixel(x, r.bottom()) != border);
    } else {
        QCOMPARE(first.pixel(x, r.bottom()), border);
        QVERIFY(brighter(first.pixelColor(x, r.top()), first.pixelColor(x, r.top() + 1), 30));
    }
    if (!origin.isNull()) {
        // The pixel just above and left of the rect stays black, so nothing is painted outside it.
        QCOMPARE(first.pixelColor(origin.x() - 1, origin.y() - 1), QColor(Qt::black));
    }
}

void tst_StyleControls::toolBarOutsidePanelUsesBaseStyle()
{
    QToolBar toolBar;
    // With this property set, the test expects the style to hand the tool bar to the base style
    // unchanged.
    toolBar.setProperty("_q_custom_style_disabled", true);
    QStyleOptionToolBar option;
    option.rect = QRect(0, 0, 60, 20);
    option.state = QStyle::State_Horizontal;
    // A red palette makes the base style's output distinct, so the image comparison is meaningful.
    option.palette = QPalette(Qt::red);
    const QImage ours = paintWith(QSize(60, 20), Qt::black,
                                  [&](QPainter* p) { m_style->drawControl(QStyle::CE_ToolBar, &option, p, &toolBar); });
    const QImage base = paintWith(QSize(60, 20), Qt::black, [&](QPainter* p) {
        m_style->systemStyle()->drawControl(QStyle::CE_ToolBar, &option, p, &toolBar);
    });
    QCOMPARE(ours, base);
    // The bottom row must not carry the border colour the panel look would draw.
    QVERIFY(ours.pixel(30, 19) != StyleHelper::borderColor().rgb());
}

void tst_StyleControls::menuBarEmptyArea()
{
    QMenuBar menuBar;
    QStyleOption option;
    option.rect = QRect(0, 0, 60, 20);
    const QImage image = paintWith(QSize(60, 20), Qt::black, [&](QPainter* p) {
        m_style->drawControl(QStyle::CE_MenuBarEmptyArea, &option, p, &menuBar);
    });
    const QColor menu(197, 208, 222);
    // The top row starts the menu colour's gradient, 12% lighter, and the whole bottom row is the
    // border line.
    QVERIFY_NEAR(image.pixelColor(30, 0), menu.lighter(112), 3);
    QCOMPARE(image.pixel(30, 19), StyleHelper::borderColor().rgb());
    QCOMPARE(image.pixel(0, 19), StyleHelper::borderColor().rgb());
}

void tst_StyleControls::menuBarItem_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("highlighted");
    const int selected = QStyle::State_Enabled | QStyle::State_Selected;
    // Only selected and sunken together give the highlight. Either flag alone leaves the plain
    // menu background.
    QTest::newRow("selected and sunken") << (selected | QStyle::State_Sunken) << true;
    QTest::newRow("selected only") << selected << false;
    QTest::newRow("sunken only") << int(QStyle::State_Enabled | QStyle::State_Sunken) << false;
}

void tst_StyleControls::menuBarItem()
{
    QFETCH(int, state);
    QFETCH(bool, highlighted);
    QMenuBar menuBar;
    QStyleOptionMenuItem option;
    option.rect = QRect(0, 0, 40, 20);
    option.state = QStyle::State::fromInt(state);
    option.menuItemType = QStyleOptionMenuItem::Normal;
    const QImage image = paintWith(QSize(40, 20), Qt::black, [&](QPainter* p) {
        m_style->drawControl(QStyle::CE_MenuBarItem, &option, p, &menuBar);
    });
    // A highlighted item is edged by the border colour, 20% lighter, on its left, right and top.
    const QColor outline = StyleHelper::borderColor().lighter(120);
    if (highlighted) {
        QVERIFY_NEAR(image.pixelColor(20, 10), StyleHelper::baseColor().lighter(125), 8);
        QCOMPARE(image.pixel(0, 10), outline.rgb());
        QCOMPARE(image.pixel(39, 10), outline.rgb());
        QCOMPARE(image.pixel(20, 0), outline.rgb());
    } else {
        const QColor menu(197, 208, 222);
        QVERIFY_NEAR(image.pixelColor(20, 19), menu, 3);
        // A tolerance of 0: the left edge matches the centre, so no outline is drawn.
        QVERIFY_NEAR(image.pixelColor(0, 10), image.pixelColor(20, 10), 0);
    }
}

void tst_StyleControls::menuBarItemText_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("darkestMin");
    QTest::addColumn<int>("darkestMax");
    QTest::newRow("enabled: black text") << int(QStyle::State_Enabled) << 0 << 60;
    // Adding State_Selected without State_Sunken leaves the item unhighlighted. The disabled range
    // also needs the item to cover the whole black canvas, because any pixel left untouched would
    // make darkest 0.
    QTest::newRow("disabled: gray text") << int(QStyle::State_None) << 140 << 175;
}

void tst_StyleControls::menuBarItemText()
{
    QFETCH(int, state);
    QFETCH(int, darkestMin);
    QFETCH(int, darkestMax);
    QMenuBar menuBar;
    QStyleOptionMenuItem option;
    option.rect = QRect(0, 0, 80, 24);
    option.state = QStyle::State::fromInt(state) | QStyle::State_Selected;
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.text = QStringLiteral("MMMM");
    option.fontMetrics = QFontMetrics(QApplication::font());
    const QImage image = paintWith(QSize(80, 24), Qt::black, [&](QPainter* p) {
        m_style->drawControl(QStyle::CE_MenuBarItem, &option, p, &menuBar);
    });
    const int darkest = darkestChannel(image);
    QVERIFY2(darkest >= darkestMin && darkest <= darkestMax, qPrintable(QString::number(darkest)));
}

void tst_StyleControls::sizeGrip()
{
    // A 20 x 12 grip is pushed right by 8 and draws four diagonals.
    QStyleOption option;
    option.rect = QRect(0, 0, 20, 12);
    option.direction = Qt::LeftToRight;
    const QImage image = paintWith(QSize(20, 12), Qt::black, [&](QPainter* p) {
        m_style->drawControl(QStyle::CE_SizeGrip, &option, p, m_panel.get());
    });
    const QImage expected = paintWith(QSize(20, 12), Qt::black, [](QPainter* p) {
        // A 12 x 12 square of 10% white lines. It is pushed right by 20 - 12 = 8, so it sits at
        // the grip's right end.
        QColor color(Qt::white);
        color.setAlphaF(0.1f);
        p->translate(8, 0);
        p->setPen(color);
        p->drawLine(0, 12, 12, 0);
        p->drawLine(4, 12, 12, 4);
        p->drawLine(8, 12, 12, 8);
        p->drawLine(12, 12, 12, 12);
    });
    QCOMPARE(image, expected);
    // (14, 6) lies on the first diagonal: x = 8 + 6 where that line crosses y = 6.
    QVERIFY(image.pixelColor(14, 6) != QColor(Qt::black));
}

void tst_StyleControls::comboBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("looksActive");
    QTest::newRow("with text") << "Abc" << true;
    QTest::newRow("empty: inert look") << "" << false;
}

void tst_StyleControls::comboBox()
{
    QFETCH(QString, text);
    QFETCH(bool, looksActive);
    // The combo's parent carries the "panelwidget" property, so the style draws it with its panel
    // look.
    auto* combo = new QComboBox(m_panel.get());
    combo->resize(80, 22);
    QStyleOptionComboBox option;
    option.rect = QRect(0, 0, 80, 22);
    option.state = QStyle::State_Enabled | QStyle::State_Sunken;
    option.currentText = text;
    // A red Mid colour makes inert arrows easy to spot: red well above green.
    option.palette.setColor(QPalette::Mid, Qt::red);
    const QImage image = paintWith(
        QSize(80, 22), dark, [&](QPainter* p) { m_style->drawComplexControl(QStyle::CC_ComboBox, &option, p, combo); });

    // The engraved divider: light at the right edge, dark just inside it.
    QVERIFY(brighter(image.pixelColor(79, 11), dark, 30));
    QVERIFY(brighter(dark, image.pixelColor(78, 11), 15));
    // A pressed panel darkens; an empty box is drawn unpressed.
    const QColor centre = image.pixelColor(30, 11);
    // With text the sunken panel is painted over the backdrop. With no text the centre stays at
    // the backdrop colour.
    QCOMPARE(centre == dark, !looksActive);
    // The arrows sit in (67, 4)..(75, 18): white when active, the Mid colour when inert.
    const QColor panel = image.pixelColor(62, 11);
    const QRect arrows = changedArea(image, panel, QRect(60, 1, 17, 20));
    QVERIFY(!arrows.isEmpty());
    // QRect(67, 4, 9, 15) spans x 67..75 and y 4..18.
    QVERIFY(QRect(67, 4, 9, 15).contains(arrows));
    int whitest = 0;
    int reddest = 0;
    for (int y = arrows.top(); y <= arrows.bottom(); ++y) {
        for (int x = arrows.left(); x <= arrows.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // whitest takes the lowest channel, so only near-grey light pixels score high. reddest
            // is red minus green, and white or grey scores about 0.
            whitest = qMax(whitest, qMin(c.red(), qMin(c.green(), c.blue())));
            reddest = qMax(reddest, c.red() - c.green());
        }
    }
    if (looksActive) {
        QVERIFY2(whitest > 150, qPrintable(QString::number(whitest)));
        QCOMPARE(reddest, 0);
    } else {
        QVERIFY2(reddest > 150, qPrintable(QString::number(reddest)));
    }
}

void tst_StyleControls::comboBoxLabelMakesRoomForIcon()
{
    auto* combo = new QComboBox(m_panel.get());
    QStyleOptionComboBox option;
    option.rect = QRect(0, 0, 140, 22);
    option.state = QStyle::State_Enabled;
    option.currentText = QStringLiteral("MMMM");
    option.fontMetrics = QFontMetrics(QApplication::font());
    option.iconSize = QSize(16, 16);
    // The edit field where the label text is expected to start.
    const QRect edit = m_style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);

    const auto textLeft = [&] {
        const QImage image = paintWith(QSize(140, 22), Qt::black, [&](QPainter* p) {
            m_style->drawControl(QStyle::CE_ComboBoxLabel, &option, p, combo);
        });
        const QRect area = changedArea(image, Qt::black, image.rect());
        // The dark first pass is invisible on black; what shows is the white text.
        return area.isEmpty() ? -1 : area.left();
    };
    const int withoutIcon = textLeft();
    // Without an icon, text starts less than 6 pixels into the edit field.
    QVERIFY(withoutIcon >= edit.left() && withoutIcon < edit.left() + 6);

    // A fully transparent icon paints nothing visible, so only its effect on the text position is
    // measured.
    QPixmap clear(16, 16);
    clear.fill(Qt::transparent);
    option.currentIcon = QIcon(clear);
    const int withIcon = textLeft();
    // With a 16 pixel icon the text moves right by 20 to 25 pixels: the icon width plus a gap.
    QVERIFY2(withIcon >= edit.left() + 20 && withIcon < edit.left() + 26, qPrintable(QString::number(withIcon)));
}

void tst_StyleControls::toolButtonMenuArrow_data()
{
    QTest::addColumn<bool>("hasMenu");
    QTest::newRow("with menu") << true;
    QTest::newRow("without menu") << false;
}

void tst_StyleControls::toolButtonMenuArrow()
{
    QFETCH(bool, hasMenu);
    auto* button = new QToolButton(m_panel.get());
    button->resize(40, 30);
    QStyleOptionToolButton option;
    option.rect = QRect(0, 0, 40, 30);
    option.state = QStyle::State_Enabled;
    option.subControls = QStyle::SC_ToolButton;
    option.features = hasMenu ? QStyleOptionToolButton::HasMenu : QStyleOptionToolButton::None;
    option.toolButtonStyle = Qt::ToolButtonIconOnly;
    const QImage image = paintWith(QSize(40, 30), dark, [&](QPainter* p) {
        m_style->drawComplexControl(QStyle::CC_ToolButton, &option, p, button);
    });
    // The small arrow goes into the 6 x 6 square at (right - 8, height - 10).
    const QRect drawn = changedArea(image, dark, image.rect());
    if (hasMenu) {
        QVERIFY(!drawn.isEmpty());
        // For this 40 x 30 button, right - 8 = 39 - 8 = 31 and height - 10 = 20, giving QRect(31,
        // 20, 6, 6).
        QVERIFY(QRect(31, 20, 6, 6).contains(drawn));
    } else {
        QVERIFY(drawn.isEmpty());
    }
}

void tst_StyleControls::toolButtonFocusAndMenuArea()
{
    auto* button = new QToolButton(m_panel.get());
    button->resize(50, 30);
    QStyleOptionToolButton option;
    option.rect = QRect(0, 0, 50, 30);
    // Focus and sunken together, with the menu part active, draw both the focus outline and the
    // pressed menu area.
    option.state = QStyle::State_Enabled | QStyle::State_HasFocus | QStyle::State_Sunken;
    option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    option.activeSubControls = QStyle::SC_ToolButtonMenu;
    option.features = QStyleOptionToolButton::Menu | QStyleOptionToolButton::MenuButtonPopup;
    option.toolButtonStyle = Qt::ToolButtonIconOnly;
    const QImage image = paintWith(QSize(50, 30), dark, [&](QPainter* p) {
        m_style->drawComplexControl(QStyle::CC_ToolButton, &option, p, button);
    });

    // A dotted outline two pixels inside the button.
    QColor focus(Qt::white);
    focus.setAlpha(120);
    const QRect menuArea = m_style->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, button);
    int dots = 0;
    // Counts the columns where row 2 (the outline) is clearly brighter than row 5. A dotted line
    // lights only some of them: more than 3, but short of the full width by more than 3, which a
    // solid line would not be.
    for (int x = 2; x < menuArea.left(); ++x) {
        dots += brighter(image.pixelColor(x, 2), image.pixelColor(x, 5), 40) ? 1 : 0;
    }
    QVERIFY2(dots > 3 && dots < menuArea.left() - 3, qPrintable(QString::number(dots)));
    // The pressed menu area: a gray divider under a dark shade.
    const QRect inner = menuArea.adjusted(1, 1, -1, -1);
    // The expected colour is black at alpha 50 composited over gray, with a tolerance of 1.
    QVERIFY_NEAR(image.pixelColor(inner.left(), inner.top() + 1), over(QColor(0, 0, 0, 50), QColor(Qt::gray)), 1);
}

void tst_StyleControls::emptyRectDrawsNothing_data()
{
    QTest::addColumn<int>("element"); // a control element, or a complex control plus 1000
    QTest::newRow("tool bar") << int(QStyle::CE_ToolBar);
    QTest::newRow("menu bar empty area") << int(QStyle::CE_MenuBarEmptyArea);
    QTest::newRow("menu bar item") << int(QStyle::CE_MenuBarItem);
    QTest::newRow("size grip") << int(QStyle::CE_SizeGrip);
    QTest::newRow("combo box label") << int(QStyle::CE_ComboBoxLabel);
    QTest::newRow("combo box") << 1000 + int(QStyle::CC_ComboBox);
    QTest::newRow("tool button") << 1000 + int(QStyle::CC_ToolButton);
}

void tst_StyleControls::emptyRectDrawsNothing()
{
    QFETCH(int, element);
    QToolBar toolBar;
    QStyleOptionToolButton toolButton;
    toolButton.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    toolButton.features = QStyleOptionToolButton::HasMenu;
    toolButton.text = QStringLiteral("x");
    QStyleOptionComboBox comboBox;
    comboBox.currentText = QStringLiteral("x");
    QStyleOptionMenuItem menuItem;
    menuItem.text = QStringLiteral("x");
    QStyleOptionToolBar bar;
    // A null rect, a zero-width rect and a zero-height rect.
    for (const QRect& rect : {QRect(), QRect(4, 4, 0, 10), QRect(4, 4, 10, 0)}) {
        // Every option gets the same rect and a state with all of these flags, so any branch that
        // would draw on a real rect is reached.
        for (QStyleOption* option : std::initializer_list<QStyleOption*>{&toolButton, &comboBox, &menuItem, &bar}) {
            option->rect = rect;
            option->state = QStyle::State_Enabled | QStyle::State_Sunken | QStyle::State_Selected |
                            QStyle::State_HasFocus | QStyle::State_Horizontal;
        }
        const QImage image = paintWith(QSize(16, 16), dark, [&](QPainter* p) {
            // Undoes the +1000 encoding from the data rows to get back the complex control.
            if (element >= 1000) {
                const auto control = QStyle::ComplexControl(element - 1000);
                const QStyleOptionComplex* option = control == QStyle::CC_ComboBox
                                                        ? static_cast<QStyleOptionComplex*>(&comboBox)
                                                        : static_cast<QStyleOptionComplex*>(&toolButton);
                m_style->drawComplexControl(control, option, p, &toolBar);
                return;
            }
            const auto control = QStyle::ControlElement(element);
            // The tool bar, menu bar empty area and size grip share the plain tool bar option.
            const QStyleOption* option = control == QStyle::CE_ComboBoxLabel ? static_cast<QStyleOption*>(&comboBox)
                                         : control == QStyle::CE_MenuBarItem ? static_cast<QStyleOption*>(&menuItem)
                                                                             : static_cast<QStyleOption*>(&bar);
            m_style->drawControl(control, option, p, &toolBar);
        });
        // For each of the three rects the canvas must still be entirely the backdrop colour.
        QCOMPARE(image, PixelHelpers::canvas(16, 16, dark));
    }
}

void tst_StyleControls::installedStylePaintsRealWidgets()
{
    // The style as an application would use it: installed, painting real
    // widgets through their own paint events.
    QApplication::setStyle(new ManhattanStyle(QStringLiteral("Fusion")));

    QWidget window;
    window.setWindowTitle(QStringLiteral("ManhattanStyle"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* menuBar = new QMenuBar(&window);
    menuBar->addMenu(QStringLiteral("&File"));
    menuBar->addMenu(QStringLiteral("&Edit"));
    menuBar->addMenu(QStringLiteral("&Help"));
    layout->setMenuBar(menuBar);
    auto* toolBar = new QToolBar(&window);
    toolBar->addAction(QStringLiteral("Update"));
    auto* toggled = toolBar->addAction(QStringLiteral("Proxy"));
    toggled->setCheckable(true);
    toggled->setChecked(true);
    toolBar->addSeparator();
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("Google"), QStringLiteral("Bing")});
    toolBar->addWidget(combo);
    auto* edit = new QLineEdit;
    edit->setText(QStringLiteral("keyword"));
    toolBar->addWidget(edit);
    auto* menuButton = new QToolButton;
    menuButton->setText(QStringLiteral("More"));
    menuButton->setPopupMode(QToolButton::MenuButtonPopup);
    menuButton->setMenu(new QMenu(menuButton));
    toolBar->addWidget(menuButton);
    layout->addWidget(toolBar);
    auto* body = new QWidget;
    body->setMinimumSize(420, 60);
    layout->addWidget(body);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(toolBar->height(), 58);
    const QImage shot = window.grab().toImage();
    // Saving a screenshot is opt-in. Only when this environment variable holds a path is the grab
    // written there.
    const QString snapshot = qEnvironmentVariable("QUORVANE_STYLE_SNAPSHOT");
    if (!snapshot.isEmpty()) {
        shot.save(snapshot);
    }
    // Two pixels in from the left on the tool bar's bottom row must be the border line.
    const QPoint barBottom = toolBar->geometry().bottomLeft() + QPoint(2, 0);
    QCOMPARE(shot.pixel(barBottom), StyleHelper::borderColor().rgb());
    // The menu bar's bottom row near its right end must also be the border line.
    const QPoint menuBottom = menuBar->geometry().bottomRight() - QPoint(2, 0);
    QCOMPARE(shot.pixel(menuBottom), StyleHelper::borderColor().rgb());

    window.close();
    // Sets the application style back to Fusion by name, which replaces the installed
    // ManhattanStyle that QApplication owns.
    QApplication::setStyle(QStringLiteral("Fusion"));
}

QTEST_MAIN(tst_StyleControls)
#include "tst_stylecontrols.moc"
