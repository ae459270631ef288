/*
 * Drives ManhattanStyle::drawPrimitive directly on images, for tool button panels, line edits,
 * arrows, toolbar separators and handles, and the drawCornerImage helper. Each test gets a fresh
 * style and a panel widget holding a tool button; a paint that carries a widget records its state
 * on that widget, and a later state change can start a Transition kept by the style's animator.
 * The transition tests therefore paint twice in order, first to record the old state and then to
 * trigger the fade. Arrow pictures go into QPixmapCache under keys built by arrowKey, which init
 * clears so that each test starts empty.
 */
#include "style/ManhattanStyle.h"
#include "style/StyleAnimator.h"
#include "style/StyleHelper.h"
#include "style/Transition.h"

#include "tests/style/PixelHelpers.h"

#include <QPainter>
#include <QPixmapCache>
#include <QStyleOption>
#include <QToolButton>
#include <QtTest>

#include <memory>

using PixelHelpers::over;
using Utils::StyleHelper;

namespace {

// Mid-grey canvas colour, so both lighter and darker overlays change the pixels and can be
// measured.
const QColor background(128, 128, 128);
// State bit used to mark an option as an animation frame; the test below shows that such options
// neither record state nor show a running fade.
const QStyle::State animationFrameBit = QStyle::State_DownArrow;

// Ends the painter before returning, so all drawing is finished before the image is copied to the
// caller.
QImage paintPrimitive(const QStyle& style, QStyle::PrimitiveElement element, const QStyleOption& option,
                      const QWidget* widget, const QSize& canvasSize, const QColor& fill = background)
{
    QImage image = PixelHelpers::canvas(canvasSize.width(), canvasSize.height(), fill);
    QPainter painter(&image);
    style.drawPrimitive(element, &option, &painter, widget);
    painter.end();
    return image;
}

// Builds the arrow cache key from state, element, size and palette cache key, so any one of these
// changing gives a different key.
QString arrowKey(const QStyleOption& option, QStyle::PrimitiveElement element, int size)
{
    return QStringLiteral("$qt_ia-ManhattanStyle-%1-%2-%3-%4")
        .arg(int(option.state))
        .arg(int(element))
        .arg(size)
        .arg(option.palette.cacheKey());
}

} // namespace

class tst_StylePrimitives : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void toolButtonPanel_data();
    void toolButtonPanel();
    void transitionStart_data();
    void transitionStart();
    void transitionFadesToNewLook();
    void resizeStopsTransition();
    void animationFrameOptionsArePaintedPlainly();

    void lineEdit_data();
    void lineEdit();
    void arrowCachedBySizeStateAndPalette();
    void arrowInTinyRectDrawsNothing();
    void disabledArrowUsesMidColour();
    void cornerImage();
    void toolBarSeparator();
    void toolBarHandle();
    void emptyRectDrawsNothing_data();
    void emptyRectDrawsNothing();

private:
    // Held by unique_ptr so that cleanup can destroy it and each test can start with no animations
    // or recorded state left over.
    std::unique_ptr<ManhattanStyle> m_style;
    std::unique_ptr<QWidget> m_panel;
    QToolButton* m_button = nullptr;
};

void tst_StylePrimitives::init()
{
    // The style wraps Fusion; a new instance per test keeps animator state from leaking between
    // tests.
    m_style = std::make_unique<ManhattanStyle>(QStringLiteral("Fusion"));
    m_panel = std::make_unique<QWidget>();
    // The "panelwidget" property marks the widget as a panel.
    m_panel->setProperty("panelwidget", true);
    // The panel is the button's parent and owns it; m_button is not deleted separately.
    m_button = new QToolButton(m_panel.get());
    m_button->resize(30, 20);
    QPixmapCache::clear();
}

void tst_StylePrimitives::cleanup()
{
    // Resetting the panel also deletes the button through Qt parent ownership; m_button dangles
    // until the next init assigns it again.
    m_panel.reset();
    m_style.reset();
}

void tst_StylePrimitives::toolButtonPanel_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("centre");
    QTest::addColumn<QColor>("leftEdge");
    // The pressed look is black at alpha 40 over the background, and hover is white at alpha 37.
    const QColor pressed = over(QColor(0, 0, 0, 40), background);
    const QColor hovered = over(QColor(255, 255, 255, 37), background);
    QTest::newRow("plain") << int(QStyle::State_Enabled) << background << background;
    QTest::newRow("hovered") << int(QStyle::State_Enabled | QStyle::State_MouseOver) << hovered << hovered;
    // Without State_Enabled, hovering shows no highlight.
    QTest::newRow("hovered but disabled") << int(QStyle::State_MouseOver) << background << background;
    // Sunken and on buttons add black at alpha 30 along the left edge, over the pressed fill.
    QTest::newRow("sunken") << int(QStyle::State_Enabled | QStyle::State_Sunken) << pressed
                            << over(QColor(0, 0, 0, 30), pressed);
    QTest::newRow("on") << int(QStyle::State_Enabled | QStyle::State_On) << pressed
                        << over(QColor(0, 0, 0, 30), pressed);
}

void tst_StylePrimitives::toolButtonPanel()
{
    QFETCH(int, state);
    QFETCH(QColor, centre);
    QFETCH(QColor, leftEdge);
    QStyleOption option;
    option.rect = m_button->rect();
    option.state = QStyle::State::fromInt(state);
    const QImage image = paintPrimitive(*m_style, QStyle::PE_PanelButtonTool, option, m_button, QSize(30, 20));
    QVERIFY_NEAR(image.pixelColor(15, 10), centre, 1);
    QVERIFY_NEAR(image.pixelColor(0, 10), leftEdge, 1);
}

void tst_StylePrimitives::transitionStart_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    // Duration in milliseconds of the transition expected after the state change.
    QTest::addColumn<int>("duration"); // 0: no transition
    const int enabled = QStyle::State_Enabled;
    const int hover = QStyle::State_MouseOver;
    // Gaining hover or on fades over 75 ms; losing it fades over 150 ms.
    QTest::newRow("pointer enters") << enabled << (enabled | hover) << 75;
    QTest::newRow("pointer leaves") << (enabled | hover) << enabled << 150;
    QTest::newRow("switched on") << enabled << (enabled | QStyle::State_On) << 75;
    QTest::newRow("switched off under the pointer") << (enabled | hover | QStyle::State_On) << (enabled | hover) << 150;
    // A press alone starts no fade, and neither does an unchanged state.
    QTest::newRow("pressed only") << enabled << (enabled | QStyle::State_Sunken) << 0;
    QTest::newRow("no change") << (enabled | hover) << (enabled | hover) << 0;
}

void tst_StylePrimitives::transitionStart()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(int, duration);
    QStyleOption option;
    option.rect = m_button->rect();
    // The first paint only records state and rect on the button; with no earlier state, no
    // animation may start.
    option.state = QStyle::State::fromInt(before);
    paintPrimitive(*m_style, QStyle::PE_PanelButtonTool, option, m_button, QSize(30, 20));
    QCOMPARE(m_button->property("_q_stylestate").toInt(), before);
    QCOMPARE(m_button->property("_q_stylerect").toRect(), QRect(0, 0, 30, 20));
    QCOMPARE(m_style->animator().widgetAnimation(m_button), nullptr);

    option.state = QStyle::State::fromInt(after);
    // Painting with the new state overwrites the recorded state whether or not a transition
    // starts.
    paintPrimitive(*m_style, QStyle::PE_PanelButtonTool, option, m_button, QSize(30, 20));
    QCOMPARE(m_button->property("_q_stylestate").toInt(), after);
    auto* transition = dynamic_cast<Transition*>(m_style->animator().widgetAnimation(m_button));
    if (duration == 0) {
        QCOMPARE(transition, nullptr);
        return;
    }
    QVERIFY(transition);
    QCOMPARE(transition->duration, duration);
    // The transition keeps a snapshot of the old look at the button's size, in premultiplied ARGB.
    QCOMPARE(transition->startImage.size(), QSize(30, 20));
    QCOMPARE(transition->startImage.format(), QImage::Format_ARGB32_Premultiplied);
    QVERIFY(m_style->animator().isFrameTimerActive());
}

void tst_StylePrimitives::transitionFadesToNewLook()
{
    QStyleOption option;
    option.rect = m_button->rect();
    option.state = QStyle::State_Enabled;
    paintPrimitive(*m_style, QStyle::PE_PanelButtonTool, option, m_button, QSize(30, 20));

    // The first frame of the fade still shows the old, unlit panel.
    option.state |= QStyle::State_MouseOver;
    QImage image = paintPrimitive(*m_style, QStyle::PE_PanelButtonTool, option, m_button, QSize(30, 20));
    // Tolerance 6 allows the fade to have advanced slightly by the time it is painted.
    QVERIFY_NEAR(image.pixelColor(15, 10), background, 6);
    Animation* fade = m_style->animator().widgetAnimation(m_button);
    QVERIFY(fade);
    QVERIFY(fade->running);

    // 120 ms is longer than the 75 ms fade-in, so the next paint shows the finished hover look and
    // the animation has stopped.
    QTest::qWait(120);
    image = paintPrimitive(*m_style, QStyle::PE_PanelButtonTool, option, m_button, QSize(30, 20));
    QVERIFY_NEAR(image.pixelColor(15, 10), over(QColor(255, 255, 255, 37), background), 1);
    QVERIFY(!fade->running);
}

void tst_StylePrimitives::resizeStopsTransition()
{
    QStyleOption option;
    option.rect = m_button->rect();
    option.state = QStyle::State_Enabled;
    paintPrimitive(*m_style, QStyle::PE_PanelButtonTool, option, m_button, QSize(30, 20));
    option.state |= QStyle::State_MouseOver;
    paintPrimitive(*m_style, QStyle::PE_PanelButtonTool, option, m_button, QSize(30, 20));
    QVERIFY(m_style->animator().widgetAnimation(m_button));

    // A new rect no longer matches the recorded one, so the running fade is dropped and the new
    // state is drawn directly.
    m_button->resize(40, 20);
    option.rect = m_button->rect();
    option.state &= ~QStyle::State_MouseOver;
    const QImage image = paintPrimitive(*m_style, QStyle::PE_PanelButtonTool, option, m_button, QSize(40, 20));
    QCOMPARE(m_style->animator().widgetAnimation(m_button), nullptr);
    // The unhovered button is painted plainly, with no leftover hover colour.
    QCOMPARE(image.pixelColor(20, 10), background);
}

void tst_StylePrimitives::animationFrameOptionsArePaintedPlainly()
{
    QStyleOption option;
    option.rect = m_button->rect();
    option.state = QStyle::State_Enabled;
    paintPrimitive(*m_style, QStyle::PE_PanelButtonTool, option, m_button, QSize(30, 20));
    option.state |= QStyle::State_MouseOver;
    paintPrimitive(*m_style, QStyle::PE_PanelButtonTool, option, m_button, QSize(30, 20));
    QVERIFY(m_style->animator().widgetAnimation(m_button));

    // A frame option neither records its state nor shows the running fade.
    option.state = QStyle::State_Enabled | QStyle::State_Sunken | animationFrameBit;
    const QImage image = paintPrimitive(*m_style, QStyle::PE_PanelButtonTool, option, m_button, QSize(30, 20));
    // The recorded state stays at the earlier hovered state rather than the frame option's state.
    QCOMPARE(m_button->property("_q_stylestate").toInt(), int(QStyle::State_Enabled | QStyle::State_MouseOver));
    // The frame option is drawn with its own pressed look, not blended with the running fade.
    QVERIFY_NEAR(image.pixelColor(15, 10), over(QColor(0, 0, 0, 40), background), 1);
}

void tst_StylePrimitives::lineEdit_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("outline");
    // The line edit's Base is set to white in the test, so the outlines are expected over white.
    const QColor base = Qt::white;
    QTest::newRow("idle") << int(QStyle::State_Enabled) << base;
    // A disabled field draws no outline colour, the same as idle.
    QTest::newRow("disabled") << 0 << base;
    // The focus outline is the base colour at alpha 100; hover uses alpha 50.
    QColor focus = StyleHelper::baseColor();
    focus.setAlpha(100);
    QTest::newRow("focused") << int(QStyle::State_Enabled | QStyle::State_HasFocus) << over(focus, base);
    QColor hover = StyleHelper::baseColor();
    hover.setAlpha(50);
    QTest::newRow("hovered") << int(QStyle::State_Enabled | QStyle::State_MouseOver) << over(hover, base);
}

void tst_StylePrimitives::lineEdit()
{
    // Without frame pictures only the Base fill and the outline appear.
    QFETCH(int, state);
    QFETCH(QColor, outline);
    QStyleOption option;
    option.rect = QRect(0, 0, 20, 12);
    option.state = QStyle::State::fromInt(state);
    option.palette.setColor(QPalette::Base, Qt::white);
    const QImage image =
        paintPrimitive(*m_style, QStyle::PE_PanelLineEdit, option, m_panel.get(), QSize(20, 12), Qt::black);
    // The corner pixels stay black, so the fill and outline do not reach the outermost corners.
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::black));
    QCOMPARE(image.pixelColor(19, 11), QColor(Qt::black));
    QCOMPARE(image.pixelColor(8, 5), QColor(Qt::white));
    // (1, 1) lies on the outline one pixel inside the corner.
    QVERIFY_NEAR(image.pixelColor(1, 1), outline, 1);
}

void tst_StylePrimitives::arrowCachedBySizeStateAndPalette()
{
    QStyleOption option;
    option.rect = QRect(0, 0, 20, 9);
    option.state = QStyle::State_Enabled;
    const QImage image = paintPrimitive(*m_style, QStyle::PE_IndicatorArrowDown, option, m_panel.get(), QSize(20, 9));

    QPixmap arrow;
    // The key uses size 9, the smaller side of the 20 by 9 rect, while the stored pixmap is 8 by
    // 8.
    QVERIFY(QPixmapCache::find(arrowKey(option, QStyle::PE_IndicatorArrowDown, 9), &arrow));
    QCOMPARE(arrow.size(), QSize(8, 8));
    // Drawn at ((20 - 9) / 2, 0): nothing left of x = 5 or right of x = 12.
    bool drawnInside = false;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool changed = image.pixelColor(x, y) != background;
            // Horizontally centred: (20 - 9) / 2 = 5, so columns 5 through 12 are the only ones
            // that may change.
            if (x < 5 || x > 12) {
                QVERIFY2(!changed, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            }
            drawnInside = drawnInside || changed;
        }
    }
    QVERIFY(drawnInside);

    QStyleOption sunken = option;
    sunken.state |= QStyle::State_Sunken;
    paintPrimitive(*m_style, QStyle::PE_IndicatorArrowDown, sunken, m_panel.get(), QSize(20, 9));
    QStyleOption otherPalette = option;
    otherPalette.palette.setColor(QPalette::Mid, Qt::red);
    paintPrimitive(*m_style, QStyle::PE_IndicatorArrowDown, otherPalette, m_panel.get(), QSize(20, 9));
    const QStringList keys{arrowKey(option, QStyle::PE_IndicatorArrowDown, 9),
                           arrowKey(sunken, QStyle::PE_IndicatorArrowDown, 9),
                           arrowKey(otherPalette, QStyle::PE_IndicatorArrowDown, 9)};
    // Sunken state and a changed Mid colour each yield a distinct key, and all three pictures are
    // cached side by side.
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 3);
    for (const QString& key : keys) {
        QVERIFY2(PixelHelpers::isCached(key), qPrintable(key));
    }
}

void tst_StylePrimitives::arrowInTinyRectDrawsNothing()
{
    QStyleOption option;
    option.state = QStyle::State_Enabled;
    // A rect one pixel thin in either direction draws nothing and caches nothing.
    for (const QRect& rect : {QRect(0, 0, 20, 1), QRect(0, 0, 1, 20)}) {
        option.rect = rect;
        const QImage image =
            paintPrimitive(*m_style, QStyle::PE_IndicatorArrowUp, option, m_panel.get(), QSize(20, 20));
        QCOMPARE(image, PixelHelpers::canvas(20, 20, background));
        QVERIFY(!PixelHelpers::isCached(arrowKey(option, QStyle::PE_IndicatorArrowUp, 1)));
    }
}

void tst_StylePrimitives::disabledArrowUsesMidColour()
{
    QStyleOption option;
    option.rect = QRect(0, 0, 16, 16);
    // State_None means not enabled, so the arrow is drawn in the palette's Mid colour.
    option.state = QStyle::State_None;
    option.palette.setColor(QPalette::Mid, Qt::red);
    const QImage image =
        paintPrimitive(*m_style, QStyle::PE_IndicatorArrowLeft, option, m_panel.get(), QSize(16, 16), Qt::black);
    int reddest = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // On a black canvas with red Mid, any green would reveal another colour in use; a
            // maximum red of 255 shows the full Mid colour is reached.
            QCOMPARE(pixel.green(), 0);
            reddest = qMax(reddest, pixel.red());
        }
    }
    QCOMPARE(reddest, 255);
}

void tst_StylePrimitives::cornerImage()
{
    QImage source(6, 6, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Every pixel is distinct, so positions in the output can be traced back to source
            // pixels.
            source.setPixelColor(x, y, QColor(x * 40, y * 40, 200));
        }
    }
    QImage image = PixelHelpers::canvas(12, 12, Qt::black);
    QPainter painter(&image);
    // Margins of 2 on every side keep the 2-pixel corners unscaled and stretch the middle.
    drawCornerImage(source, &painter, QRect(1, 1, 10, 10), 2, 2, 2, 2);
    // A null image paints nothing, so the black border outside the first target rect stays
    // untouched.
    drawCornerImage(QImage(), &painter, QRect(0, 0, 12, 12), 2, 2, 2, 2);
    painter.end();
    // Corners keep their pixels, the middle is stretched between them.
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::black));
    QCOMPARE(image.pixelColor(1, 1), source.pixelColor(0, 0));
    QCOMPARE(image.pixelColor(2, 2), source.pixelColor(1, 1));
    // The target rect spans 1 to 10, so its bottom-right pixel takes the source's last pixel and
    // (11, 11) stays black.
    QCOMPARE(image.pixelColor(10, 10), source.pixelColor(5, 5));
    QCOMPARE(image.pixelColor(10, 1), source.pixelColor(5, 0));
    QCOMPARE(image.pixelColor(11, 11), QColor(Qt::black));

    // Without margins the whole picture is scaled once into the rectangle.
    QImage quarters(2, 2, QImage::Format_ARGB32_Premultiplied);
    quarters.setPixelColor(0, 0, Qt::red);
    quarters.setPixelColor(1, 0, Qt::green);
    quarters.setPixelColor(0, 1, Qt::blue);
    quarters.setPixelColor(1, 1, Qt::white);
    QImage scaled = PixelHelpers::canvas(4, 4, Qt::black);
    QPainter scaledPainter(&scaled);
    // Without margins, each source pixel of the 2 by 2 image becomes a 2 by 2 block in the 4 by 4
    // target.
    drawCornerImage(quarters, &scaledPainter, QRect(0, 0, 4, 4));
    scaledPainter.end();
    QCOMPARE(scaled.pixelColor(1, 1), QColor(Qt::red));
    QCOMPARE(scaled.pixelColor(2, 1), QColor(Qt::green));
    QCOMPARE(scaled.pixelColor(1, 2), QColor(Qt::blue));
    QCOMPARE(scaled.pixelColor(3, 3), QColor(Qt::white));
}

void tst_StylePrimitives::toolBarSeparator()
{
    QStyleOption option;
    // With State_Horizontal, the separator is a vertical line down the middle column, x = 5, inset
    // from both ends.
    option.state = QStyle::State_Horizontal;
    option.rect = QRect(0, 0, 10, 30);
    QImage image = paintPrimitive(*m_style, QStyle::PE_IndicatorToolBarSeparator, option, m_panel.get(), QSize(10, 30));
    QColor border = StyleHelper::borderColor();
    border.setAlpha(100);
    // The line is the border colour at alpha 100 over the background.
    QVERIFY_NEAR(image.pixelColor(5, 15), over(border, background), 1);
    QCOMPARE(image.pixelColor(5, 3), background);
    QCOMPARE(image.pixelColor(4, 15), background);

    // Without State_Horizontal, the line runs across at y = 5 in the Window colour darkened by
    // 110, again stopping short of the ends.
    option.state = QStyle::State_None;
    option.rect = QRect(0, 0, 30, 10);
    option.palette.setColor(QPalette::Window, QColor(200, 100, 50));
    image = paintPrimitive(*m_style, QStyle::PE_IndicatorToolBarSeparator, option, m_panel.get(), QSize(30, 10));
    QCOMPARE(image.pixelColor(15, 5).rgb(), QColor(200, 100, 50).darker(110).rgb());
    QCOMPARE(image.pixelColor(3, 5), background);
}

void tst_StylePrimitives::toolBarHandle()
{
    QStyleOption option;
    option.state = QStyle::State_Horizontal;
    option.rect = QRect(0, 0, 10, 30);
    const QImage image =
        paintPrimitive(*m_style, QStyle::PE_IndicatorToolBarHandle, option, m_panel.get(), QSize(10, 30));
    QColor light = StyleHelper::baseColor();
    // Dots use the base colour at 40% alpha.
    light.setAlphaF(0.4f);
    // Dots every 6 pixels down from (2, 6), while they stay 8 pixels off the end.
    for (int y : {6, 12, 18}) {
        QVERIFY_NEAR(image.pixelColor(2, y), over(light, background), 1);
    }
    // At y = 24 a dot would be only 6 pixels from the 30-pixel end, less than the 8 required, so
    // none is drawn; y = 4 lies above the first dot.
    QCOMPARE(image.pixelColor(2, 24), background);
    QCOMPARE(image.pixelColor(2, 4), background);
}

void tst_StylePrimitives::emptyRectDrawsNothing_data()
{
    QTest::addColumn<QStyle::PrimitiveElement>("element");
    QTest::newRow("tool button panel") << QStyle::PE_PanelButtonTool;
    QTest::newRow("line edit") << QStyle::PE_PanelLineEdit;
    QTest::newRow("arrow") << QStyle::PE_IndicatorArrowRight;
    QTest::newRow("handle") << QStyle::PE_IndicatorToolBarHandle;
    QTest::newRow("separator") << QStyle::PE_IndicatorToolBarSeparator;
}

void tst_StylePrimitives::emptyRectDrawsNothing()
{
    QFETCH(QStyle::PrimitiveElement, element);
    QStyleOption option;
    // Many state bits are set at once, so that every state branch meets the empty rect.
    option.state = QStyle::State_Enabled | QStyle::State_Sunken | QStyle::State_HasFocus | QStyle::State_Horizontal;
    // A null rect, zero width and zero height must all leave the canvas unchanged.
    for (const QRect& rect : {QRect(), QRect(5, 5, 0, 8), QRect(5, 5, 8, 0)}) {
        option.rect = rect;
        const QImage image = paintPrimitive(*m_style, element, option, m_button, QSize(16, 16));
        QCOMPARE(image, PixelHelpers::canvas(16, 16, background));
    }
    // Painting with the button and empty rects must not start any animation.
    QCOMPARE(m_style->animator().widgetAnimation(m_button), nullptr);
}

QTEST_MAIN(tst_StylePrimitives)
#include "tst_styleprimitives.moc"
