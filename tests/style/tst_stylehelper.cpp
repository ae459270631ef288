/*
 * Checks the StyleHelper colour and gradient helpers by painting onto black canvases and reading
 * pixels back. Each gradient test goes through gradientImage, which dispatches on the Gradient
 * enum so that one data-driven test can cover all three painters. The base colour and the pixmap
 * cache are process-wide state that each test may change, so cleanup restores the base colour and
 * empties the cache after every test function. Cache tests look up keys of the form "mh_toolbar
 * spanW spanH clipW clipH rgba".
 */
#include "style/StyleHelper.h"

#include "tests/style/PixelHelpers.h"

#include <QPainter>
#include <QPixmapCache>
#include <QWidget>
#include <QtTest>

using Utils::StyleHelper;

namespace {

// Base colour that cleanup restores after every test; the expectations for the derived colours and
// cache keys assume it is the current base.
const QColor initialBase(QStringLiteral("#39679F"));

// Selects which StyleHelper gradient painter to use, so the data tables can name a painter as a
// row value.
enum class Gradient { Vertical, Horizontal, Menu };

// Forwards span and clip unchanged to the chosen painter; the clip limits where pixels may change,
// as firstAndLaterPaintsAgree checks.
void paintGradient(Gradient gradient, QPainter* painter, const QRect& span, const QRect& clip)
{
    switch (gradient) {
    case Gradient::Vertical:
        StyleHelper::verticalGradient(painter, span, clip);
        break;
    case Gradient::Horizontal:
        StyleHelper::horizontalGradient(painter, span, clip);
        break;
    case Gradient::Menu:
        StyleHelper::menuGradient(painter, span, clip);
        break;
    }
}

// Starts from an all-black canvas so that untouched pixels can be told apart from painted ones.
// The painter is destroyed on return, which ends painting before the image is copied out.
QImage gradientImage(Gradient gradient, const QSize& canvasSize, const QRect& span, const QRect& clip)
{
    QImage image = PixelHelpers::canvas(canvasSize.width(), canvasSize.height(), Qt::black);
    QPainter painter(&image);
    paintGradient(gradient, &painter, span, clip);
    return image;
}

// Counts paint events only, so a test can tell whether setBaseColor led to a repaint.
class PaintCounter : public QWidget
{
public:
    // Public so the test can reset it to zero before the step it measures.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

} // namespace

Q_DECLARE_METATYPE(Gradient)

class tst_StyleHelper : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void clamp_data();
    void clamp();
    void derivedColors_data();
    void derivedColors();
    void mergedColors_data();
    void mergedColors();
    void setBaseColorRepaintsOnlyOnChange();
    void sidebarFontPalette();

    void verticalGradientColors();
    void horizontalGradientHardEdgeOnlyAt24_data();
    void horizontalGradientHardEdgeOnlyAt24();
    void menuGradientColors();
    void cacheKeyAndReuse_data();
    void cacheKeyAndReuse();
    void firstAndLaterPaintsAgree_data();
    void firstAndLaterPaintsAgree();
    void emptyClipPaintsNothing_data();
    void emptyClipPaintsNothing();
};

void tst_StyleHelper::cleanup()
{
    // Restores the base colour before clearing the cache, so no test leaves another colour or a
    // picture keyed on another colour behind.
    StyleHelper::setBaseColor(initialBase);
    QPixmapCache::clear();
}

void tst_StyleHelper::clamp_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("expected");
    // Values are truncated toward zero and then limited to 0..255: 12.9 gives 12, -0.5 gives 0,
    // 255.5 and 300 give 255.
    QTest::newRow("above range") << 300.0f << 255;
    QTest::newRow("just above range") << 255.5f << 255;
    QTest::newRow("top of range") << 255.0f << 255;
    QTest::newRow("fraction truncated") << 12.9f << 12;
    QTest::newRow("negative") << -1.5f << 0;
    QTest::newRow("small negative truncates to zero") << -0.5f << 0;
}

void tst_StyleHelper::clamp()
{
    QFETCH(float, value);
    QFETCH(int, expected);
    QCOMPARE(Utils::clamp(value), expected);
}

void tst_StyleHelper::derivedColors_data()
{
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QList<int>>("border");
    QTest::addColumn<QList<int>>("shadow");
    QTest::addColumn<QList<int>>("highlight");
    // Saturation and value as (s, v); the hue always follows the base colour.
    QTest::newRow("initial base") << initialBase << QList<int>{164, 79} << QList<int>{180, 111} << QList<int>{164, 206};
    // With a very light base, the highlight's value is capped at 255 rather than wrapping.
    QTest::newRow("bright base clamps highlight")
        << QColor(224, 240, 255) << QList<int>{31, 127} << QList<int>{34, 178} << QList<int>{31, 255};
    QTest::newRow("grey base") << QColor(128, 128, 128) << QList<int>{0, 64} << QList<int>{0, 89} << QList<int>{0, 166};
    // A fully saturated base keeps saturation 255 in every derived colour, so the shadow
    // saturation does not rise past the limit.
    QTest::newRow("saturated base clamps shadow saturation")
        << QColor(255, 0, 0) << QList<int>{255, 127} << QList<int>{255, 178} << QList<int>{255, 255};
}

void tst_StyleHelper::derivedColors()
{
    QFETCH(QColor, base);
    QFETCH(QList<int>, border);
    QFETCH(QList<int>, shadow);
    QFETCH(QList<int>, highlight);
    // Setting the base first matters, because the border, shadow and highlight are all read back
    // from the current base.
    StyleHelper::setBaseColor(base);
    QCOMPARE(StyleHelper::baseColor(), base);

    // Compares hue, saturation, value and alpha separately, so a failure points at the channel
    // that is off; every derived colour must be opaque.
    const auto check = [&](const QColor& color, const QList<int>& sv) {
        QCOMPARE(color.hsvHue(), base.hsvHue());
        QCOMPARE(color.hsvSaturation(), sv.at(0));
        QCOMPARE(color.value(), sv.at(1));
        QCOMPARE(color.alpha(), 255);
    };
    check(StyleHelper::borderColor(), border);
    check(StyleHelper::shadowColor(), shadow);
    check(StyleHelper::highlightColor(), highlight);
    QCOMPARE(StyleHelper::panelTextColor(), QColor(Qt::white));
}

void tst_StyleHelper::mergedColors_data()
{
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<int>("factor");
    QTest::addColumn<QColor>("expected");
    // Each channel is computed as first*factor/100 + second*(100-factor)/100, with each quotient
    // truncated: red is 57*25/100 = 14 plus 244*75/100 = 183, giving 197.
    QTest::newRow("menu colour") << QColor(57, 103, 159) << QColor(244, 244, 244) << 25 << QColor(197, 208, 222);
    // With both colours at 1 and factor 50, each half is 1*50/100 = 0, so the sum is 0 and not the
    // 1 that rounding the total would give.
    QTest::newRow("quotients truncate separately") << QColor(1, 1, 1) << QColor(1, 1, 1) << 50 << QColor(0, 0, 0);
    QTest::newRow("factor 0 gives second") << QColor(57, 103, 159) << QColor(10, 20, 30) << 0 << QColor(10, 20, 30);
    QTest::newRow("factor 100 gives first")
        << QColor(57, 103, 159) << QColor(10, 20, 30) << 100 << QColor(57, 103, 159);
    // Only the RGB channels are mixed; the alpha of the first colour (77) is carried over
    // unchanged.
    QTest::newRow("first alpha kept") << QColor(100, 100, 100, 77) << QColor(200, 200, 200, 255) << 50
                                      << QColor(150, 150, 150, 77);
}

void tst_StyleHelper::mergedColors()
{
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(int, factor);
    QFETCH(QColor, expected);
    // Compares rgba values so that alpha takes part in the check as well.
    QCOMPARE(StyleHelper::mergedColors(first, second, factor).rgba(), expected.rgba());
}

void tst_StyleHelper::setBaseColorRepaintsOnlyOnChange()
{
    PaintCounter window;
    window.resize(40, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Waits for the first expose paint, so the counter is reset only after the window has settled.
    QTRY_VERIFY(window.paints > 0);

    window.paints = 0;
    // An invalid colour is ignored, and setting the base it already holds causes no repaint; the
    // pause gives any queued repaint time to arrive before counting.
    StyleHelper::setBaseColor(QColor());
    StyleHelper::setBaseColor(initialBase);
    QTest::qWait(50);
    QCOMPARE(window.paints, 0);
    QCOMPARE(StyleHelper::baseColor(), initialBase);

    StyleHelper::setBaseColor(QColor(Qt::darkGreen));
    QCOMPARE(StyleHelper::baseColor(), QColor(Qt::darkGreen));
    // A real change of base colour must make the widgets repaint; QTRY_VERIFY polls until the
    // event arrives.
    QTRY_VERIFY(window.paints > 0);
}

void tst_StyleHelper::sidebarFontPalette()
{
    QPalette original;
    original.setColor(QPalette::Disabled, QPalette::Text, QColor(1, 2, 3));
    original.setColor(QPalette::Disabled, QPalette::WindowText, QColor(4, 5, 6));
    original.setColor(QPalette::Active, QPalette::Base, QColor(7, 8, 9));
    // The input palette sets distinct disabled text colours and an active Base, so the test can
    // show which roles the function overwrites and which it keeps.
    const QPalette palette = StyleHelper::sidebarFontPalette(original);

    QCOMPARE(palette.color(QPalette::Active, QPalette::Text), QColor(Qt::white));
    QCOMPARE(palette.color(QPalette::Active, QPalette::WindowText), QColor(Qt::white));
    // Inactive text is white made darker by a factor of 200.
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::Text), QColor(Qt::white).darker(200));
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::WindowText), QColor(Qt::white).darker(200));
    // Disabled roles and roles other than Text and WindowText pass through unchanged.
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::Text), QColor(1, 2, 3));
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::WindowText), QColor(4, 5, 6));
    QCOMPARE(palette.color(QPalette::Active, QPalette::Base), QColor(7, 8, 9));
    QCOMPARE(StyleHelper::sidebarFontSize(), 9.0);
}

void tst_StyleHelper::verticalGradientColors()
{
    // Runs from the highlight at the right edge through the base colour at
    // 30% to the shadow at the left, with a light line one pixel inside the right.
    const QRect rect(0, 0, 100, 20);
    const QImage image = gradientImage(Gradient::Vertical, rect.size(), rect, rect);
    // At a height of 20, x = 69 is 30 pixels in from the right edge of the 100-wide rect. A
    // tolerance of 3 leaves room for the gradient's interpolation.
    QVERIFY_NEAR(image.pixelColor(0, 10), StyleHelper::shadowColor(), 3);
    QVERIFY_NEAR(image.pixelColor(69, 10), StyleHelper::baseColor(), 3);
    QVERIFY_NEAR(image.pixelColor(99, 10), StyleHelper::highlightColor(), 3);
    // The light line is white at alpha 80 composited over the highlight, so a wider tolerance of 4
    // is allowed.
    QVERIFY_NEAR(image.pixelColor(98, 10), PixelHelpers::over(QColor(255, 255, 255, 80), StyleHelper::highlightColor()),
                 4);
}

void tst_StyleHelper::horizontalGradientHardEdgeOnlyAt24_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("hardEdge");
    // Heights of 23 and 25 must stay smooth while 24 shows a hard edge, so the painter must pick
    // that look only at exactly 24.
    QTest::newRow("23") << 23 << false;
    QTest::newRow("24") << 24 << true;
    QTest::newRow("25") << 25 << false;
}

void tst_StyleHelper::horizontalGradientHardEdgeOnlyAt24()
{
    QFETCH(int, height);
    QFETCH(bool, hardEdge);
    const QRect rect(0, 0, 60, height);
    const QImage image = gradientImage(Gradient::Horizontal, rect.size(), rect, rect);
    int largestStep = 0;
    // Finds the largest colour jump between adjacent rows in the middle column; a hard edge shows
    // up as one step above 40, a smooth gradient keeps every step below 25.
    for (int y = 1; y < height; ++y) {
        largestStep =
            qMax(largestStep, PixelHelpers::channelDistance(image.pixelColor(30, y - 1), image.pixelColor(30, y)));
    }
    if (hardEdge) {
        // The measured step is printed on failure, so the gap between the two thresholds can be
        // judged.
        QVERIFY2(largestStep > 40, qPrintable(QString::number(largestStep)));
    } else {
        QVERIFY2(largestStep < 25, qPrintable(QString::number(largestStep)));
    }
}

void tst_StyleHelper::menuGradientColors()
{
    const QColor menu(197, 208, 222);
    const QRect rect(0, 0, 10, 50);
    const QImage image = gradientImage(Gradient::Menu, rect.size(), rect, rect);
    // The top row is the menu colour lightened by 112 and the bottom row the plain menu colour.
    QVERIFY_NEAR(image.pixelColor(5, 0), menu.lighter(112), 3);
    QVERIFY_NEAR(image.pixelColor(5, 49), menu, 1);
}

void tst_StyleHelper::cacheKeyAndReuse_data()
{
    QTest::addColumn<Gradient>("gradient");
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QString>("key");
    // The key fields are span width and height, then clip width and height, then the base colour's
    // rgba read as a signed int. Vertical and menu rows with the same base expect the same key.
    QTest::newRow("vertical") << Gradient::Vertical << initialBase
                              << QStringLiteral("mh_toolbar 120 30 40 30 -13015137");
    QTest::newRow("horizontal, red base")
        << Gradient::Horizontal << QColor(Qt::red) << QStringLiteral("mh_toolbar 120 30 40 30 -65536");
    QTest::newRow("menu") << Gradient::Menu << initialBase << QStringLiteral("mh_toolbar 120 30 40 30 -13015137");
}

void tst_StyleHelper::cacheKeyAndReuse()
{
    QFETCH(Gradient, gradient);
    QFETCH(QColor, base);
    QFETCH(QString, key);
    StyleHelper::setBaseColor(base);
    // Clearing after setBaseColor ensures that the first paint below has to create the cached
    // picture.
    QPixmapCache::clear();

    gradientImage(gradient, QSize(120, 30), QRect(0, 0, 120, 30), QRect(0, 0, 40, 30));
    QPixmap stored;
    QVERIFY(QPixmapCache::find(key, &stored));
    // Only the clipped part, 40 by 30, is stored and not the full 120-wide span.
    QCOMPARE(stored.size(), QSize(40, 30));

    gradientImage(gradient, QSize(120, 30), QRect(0, 0, 120, 30), QRect(0, 0, 40, 30));
    QPixmap again;
    QVERIFY(QPixmapCache::find(key, &again));
    // An equal pixmap cache key shows that the second paint reused the stored picture rather than
    // replacing it.
    QCOMPARE(again.cacheKey(), stored.cacheKey());

    // A new base colour must not find pictures made with the old one.
    StyleHelper::setBaseColor(QColor(1, 2, 3));
    gradientImage(gradient, QSize(120, 30), QRect(0, 0, 120, 30), QRect(0, 0, 40, 30));
    // The key is built with the new colour's rgba, so pictures made for the old base stay under
    // their own key.
    QVERIFY(PixelHelpers::isCached(QStringLiteral("mh_toolbar 120 30 40 30 %1").arg(int(QColor(1, 2, 3).rgba()))));
}

void tst_StyleHelper::firstAndLaterPaintsAgree_data()
{
    QTest::addColumn<Gradient>("gradient");
    QTest::newRow("vertical") << Gradient::Vertical;
    QTest::newRow("horizontal") << Gradient::Horizontal;
    QTest::newRow("menu") << Gradient::Menu;
}

void tst_StyleHelper::firstAndLaterPaintsAgree()
{
    // The first paint goes through an off-screen picture, later ones paint
    // directly; both must put the same gradient at the same place.
    QFETCH(Gradient, gradient);
    // Without clearing, the first paint could find a picture left by an earlier row, and the
    // off-screen path would not be tested.
    QPixmapCache::clear();
    const QRect span(0, 0, 80, 40);
    const QRect clip(10, 5, 30, 20);
    const QImage first = gradientImage(gradient, span.size(), span, clip);
    const QImage later = gradientImage(gradient, span.size(), span, clip);
    QCOMPARE(first, later);
    // (5, 5) lies left of the clip, which starts at x = 10, so it must stay black; (20, 15) lies
    // inside the clip and must be painted.
    QCOMPARE(first.pixelColor(5, 5), QColor(Qt::black));
    QVERIFY(first.pixelColor(20, 15) != QColor(Qt::black));
}

void tst_StyleHelper::emptyClipPaintsNothing_data()
{
    // Reuses the three gradient rows, so every painter is checked for empty clips.
    firstAndLaterPaintsAgree_data();
}

void tst_StyleHelper::emptyClipPaintsNothing()
{
    QFETCH(Gradient, gradient);
    QPixmapCache::clear();
    const QImage blank = PixelHelpers::canvas(20, 20, Qt::black);
    // A clip of zero width, and a null QRect, must leave the canvas black.
    QCOMPARE(gradientImage(gradient, QSize(20, 20), QRect(0, 0, 20, 20), QRect(5, 5, 0, 10)), blank);
    QCOMPARE(gradientImage(gradient, QSize(20, 20), QRect(0, 0, 20, 20), QRect()), blank);
    // An empty clip must also store no picture in the cache.
    QVERIFY(!PixelHelpers::isCached(QStringLiteral("mh_toolbar 20 20 0 10 -13015137")));
}

QTEST_MAIN(tst_StyleHelper)
#include "tst_stylehelper.moc"
