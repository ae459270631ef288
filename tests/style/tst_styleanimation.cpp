/*
 * Tests the animation layer of the style. Animation cross-fades a start image into an end image
 * through a blend buffer it reuses. Transition picks the blend factor from its own duration and
 * start time when painted, and clears its running flag once done. The tests expect StyleAnimator
 * to hold one animation per widget, own and delete it, and keep a frame timer active only while it
 * holds any. The helpers paint one frame into a 4 x 4 transparent canvas and read its centre
 * pixel, and TrackedAnimation raises a flag from its destructor so deletions can be seen.
 */
#include "style/Animation.h"
#include "style/StyleAnimator.h"
#include "style/Transition.h"

#include "tests/style/PixelHelpers.h"

#include <QPainter>
#include <QStyleOption>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {

// Channel by channel, the blend rows below step from these start values toward the end values.
const QRgb startPixel = qRgba(0x20, 0x40, 0x60, 0xff);
const QRgb endPixel = qRgba(0x80, 0xc0, 0xf0, 0xff);

// The defaults match the end image used everywhere, so a start image made with other arguments
// differs in format or size on purpose.
QImage solid(QRgb pixel, QImage::Format format = QImage::Format_ARGB32_Premultiplied, QSize size = QSize(4, 4))
{
    QImage image(size, format);
    image.fill(QColor::fromRgba(pixel));
    return image;
}

// Paints the animation's frame into a 4 x 4 canvas and returns its centre.
QRgb frame(Animation& animation, float alpha)
{
    // A transparent canvas makes a frame that draws nothing read back as qRgba(0, 0, 0, 0).
    QImage canvas = PixelHelpers::canvas(4, 4, Qt::transparent);
    QPainter painter(&canvas);
    animation.drawBlendedImage(&painter, QRect(0, 0, 4, 4), alpha);
    painter.end();
    return canvas.pixel(2, 2);
}

// Unlike frame, no alpha is passed in: the transition works out its blend factor from its clock at
// paint time.
QRgb paintFrame(Transition& transition)
{
    QImage canvas = PixelHelpers::canvas(4, 4, Qt::transparent);
    QPainter painter(&canvas);
    QStyleOption option;
    option.rect = QRect(0, 0, 4, 4);
    transition.paint(&painter, &option);
    painter.end();
    return canvas.pixel(2, 2);
}

// Reports its own deletion, so that tests can see who deletes what.
class TrackedAnimation : public Animation
{
public:
    // The destructor writes through this pointer, so the flag must still exist when the animation
    // is deleted.
    explicit TrackedAnimation(bool* deleted) : m_deleted(deleted) {}
    ~TrackedAnimation() override { *m_deleted = true; }

private:
    bool* m_deleted;
};

void tick(StyleAnimator& animator)
{
    // sendEvent delivers the event synchronously, so one frame step, including any retiring, has
    // finished when tick returns.
    QTimerEvent event(0);
    QCoreApplication::sendEvent(&animator, &event);
}

} // namespace

class tst_StyleAnimation : public QObject
{
    Q_OBJECT

private slots:
    void blend_data();
    void blend();
    void blendWithoutPicturesDrawsNothing();
    void transition_data();
    void transition();

    void secondAnimationReplacesFirst();
    void tickRetires_data();
    void tickRetires();
    void timerRunsOnlyWithAnimations();
    void destructorDeletesAnimations();
};

void tst_StyleAnimation::blend_data()
{
    QTest::addColumn<QImage>("start");
    QTest::addColumn<float>("alpha");
    QTest::addColumn<QRgb>("expected");
    const QImage start = solid(startPixel);
    QTest::newRow("alpha 0 shows start") << start << 0.0f << startPixel;
    QTest::newRow("alpha 1 shows end") << start << 1.0f << endPixel;
    // The mean of each channel pair, rounded down: (0x20 + 0x80) / 2 = 0x50, (0x40 + 0xc0) / 2 =
    // 0x80 and (0x60 + 0xf0) / 2 = 0xa8.
    QTest::newRow("alpha 0.5 is the floor of the mean") << start << 0.5f << qRgba(0x50, 0x80, 0xa8, 0xff);
    // A quarter of the way from start to end: 0x20 + 0x60 / 4 = 0x38, 0x40 + 0x80 / 4 = 0x60 and
    // 0x60 + 0x90 / 4 = 0x84.
    QTest::newRow("alpha 0.25") << start << 0.25f << qRgba(0x38, 0x60, 0x84, 0xff);
    // If the start image's format differs from the end image's, the frame shows the end picture
    // even at alpha 0.
    QTest::newRow("16-bit start shows end") << solid(qRgb(0x20, 0x40, 0x60), QImage::Format_RGB16) << 0.0f << endPixel;
    QTest::newRow("start of another size shows end")
        << solid(startPixel, QImage::Format_ARGB32_Premultiplied, QSize(8, 8)) << 0.0f << endPixel;
}

void tst_StyleAnimation::blend()
{
    QFETCH(QImage, start);
    QFETCH(float, alpha);
    QFETCH(QRgb, expected);
    Animation animation;
    animation.startImage = start;
    animation.endImage = solid(endPixel);
    QCOMPARE(frame(animation, alpha), expected);
    // The blend buffer is reused from frame to frame; the end picture stays intact.
    QCOMPARE(animation.endImage.pixel(0, 0), endPixel);
}

void tst_StyleAnimation::blendWithoutPicturesDrawsNothing()
{
    Animation animation;
    animation.endImage = solid(endPixel);
    // With no start image the canvas stays transparent and no blend buffer is created.
    QCOMPARE(frame(animation, 1.0f), qRgba(0, 0, 0, 0));
    QVERIFY(animation.blendImage.isNull());
}

void tst_StyleAnimation::transition_data()
{
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("startOffsetMs"); // negative: started that long ago; 1: after now (midnight)
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("shows");
    QTest::newRow("duration 0 ends at once") << 0 << 0 << false << "end";
    QTest::newRow("negative duration ends at once") << -5 << 0 << false << "end";
    QTest::newRow("past its duration") << 100 << -500 << false << "end";
    QTest::newRow("halfway") << 60000 << -30000 << true << "middle";
    QTest::newRow("start after now restarts") << 60000 << 1 << true << "start";
}

void tst_StyleAnimation::transition()
{
    QFETCH(int, duration);
    QFETCH(int, startOffsetMs);
    QFETCH(bool, running);
    QFETCH(QString, shows);
    const QTime now = QTime::currentTime();
    // Subtracting from a time just after midnight wraps to the previous evening. For -500 ms the
    // current time must be at least 1500 ms into the day.
    if (startOffsetMs < 0 && now.msecsSinceStartOfDay() < -startOffsetMs + 1000) {
        QSKIP("too close to midnight");
    }
    Transition transition;
    transition.duration = duration;
    // 23:59:59.999 is later than nearly any current time, which gives the "start after now" case.
    transition.startTime = startOffsetMs > 0 ? QTime(23, 59, 59, 999) : now.addMSecs(startOffsetMs);
    transition.startImage = solid(startPixel);
    transition.endImage = solid(endPixel);

    const QRgb pixel = paintFrame(transition);
    QCOMPARE(transition.running, running);
    if (shows == "start") {
        QCOMPARE(pixel, startPixel);
        // Restarting moves the start time back to now, so it can no longer be in the future.
        QVERIFY(transition.startTime <= QTime::currentTime());
    } else if (shows == "end") {
        QCOMPARE(pixel, endPixel);
    } else {
        // Half of a 60 s run gives about 0x50 red and 0xa8 blue. The tolerance of 2 covers the
        // milliseconds that pass before the paint.
        QVERIFY(qAbs(qRed(pixel) - 0x50) <= 2);
        QVERIFY(qAbs(qBlue(pixel) - 0xa8) <= 2);
    }
}

void tst_StyleAnimation::secondAnimationReplacesFirst()
{
    QWidget widget;
    QWidget other;
    StyleAnimator animator;
    bool firstDeleted = false;
    bool secondDeleted = false;
    auto* first = new TrackedAnimation(&firstDeleted);
    first->widget = &widget;
    auto* second = new TrackedAnimation(&secondDeleted);
    second->widget = &widget;

    animator.startAnimation(first);
    QCOMPARE(animator.widgetAnimation(&widget), first);
    // A second animation on the same widget replaces the first, and the animator deletes the first
    // at once.
    animator.startAnimation(second);
    QVERIFY(firstDeleted);
    QCOMPARE(animator.widgetAnimation(&widget), second);
    QCOMPARE(animator.widgetAnimation(&other), nullptr);
    QCOMPARE(animator.widgetAnimation(nullptr), nullptr);

    // Stopping a widget that has no animation leaves the other widget's animation alone.
    animator.stopAnimation(&other);
    QVERIFY(!secondDeleted);
    animator.stopAnimation(&widget);
    QVERIFY(secondDeleted);
    QCOMPARE(animator.widgetAnimation(&widget), nullptr);
}

void tst_StyleAnimation::tickRetires_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<bool>("retired");
    QTest::newRow("running on a visible widget") << "none" << false;
    QTest::newRow("finished") << "finished" << true;
    QTest::newRow("widget hidden") << "hidden" << true;
    QTest::newRow("widget disabled") << "disabled" << true;
    QTest::newRow("window minimised") << "minimised" << true;
    QTest::newRow("widget destroyed") << "destroyed" << true;
}

void tst_StyleAnimation::tickRetires()
{
    QFETCH(QString, condition);
    QFETCH(bool, retired);
    QWidget window;
    auto* widget = new QWidget(&window);
    window.resize(50, 50);
    // The window is shown and exposed so that hiding, disabling and minimising are real changes
    // that the tick can see.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    StyleAnimator animator;
    bool deleted = false;
    auto* animation = new TrackedAnimation(&deleted);
    animation->widget = widget;
    animator.startAnimation(animation);

    if (condition == "finished") {
        animation->running = false;
    } else if (condition == "hidden") {
        widget->hide();
    } else if (condition == "disabled") {
        widget->setEnabled(false);
    } else if (condition == "minimised") {
        window.setWindowState(Qt::WindowMinimized);
        QTRY_VERIFY(window.isMinimized());
    } else if (condition == "destroyed") {
        // The animation still points at the deleted widget, and the tests expect the tick to
        // retire it.
        delete widget;
    }
    tick(animator);
    QCOMPARE(deleted, retired);
    // One retired animation leaves the animator empty, so the frame timer must stop with it.
    QCOMPARE(animator.isFrameTimerActive(), !retired);
}

void tst_StyleAnimation::timerRunsOnlyWithAnimations()
{
    QWidget widget;
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    StyleAnimator animator;
    QVERIFY(!animator.isFrameTimerActive());

    auto* transition = new Transition; // duration 0: done at its first paint
    transition->widget = &widget;
    transition->startImage = solid(startPixel);
    transition->endImage = solid(endPixel);
    animator.startAnimation(transition);
    QVERIFY(animator.isFrameTimerActive());
    // A transition with duration 0 jumps to its end picture at the first paint and stops running,
    // so the next tick retires it.
    QCOMPARE(paintFrame(*transition), endPixel);
    tick(animator);
    QVERIFY(!animator.isFrameTimerActive());
    QCOMPARE(animator.widgetAnimation(&widget), nullptr);

    bool deleted = false;
    auto* next = new TrackedAnimation(&deleted);
    next->widget = &widget;
    animator.startAnimation(next);
    QVERIFY(animator.isFrameTimerActive());
    // The real timer retires it once it stops running.
    next->running = false;
    // No manual tick here: the animator's own timer must notice the change, within two seconds.
    QTRY_VERIFY_WITH_TIMEOUT(deleted, 2000);
    QVERIFY(!animator.isFrameTimerActive());
}

void tst_StyleAnimation::destructorDeletesAnimations()
{
    QWidget widget;
    bool deleted = false;
    {
        // The animation is never stopped. Leaving this scope runs the animator's destructor, which
        // the test expects to delete it.
        StyleAnimator animator;
        auto* animation = new TrackedAnimation(&deleted);
        animation->widget = &widget;
        animator.startAnimation(animation);
    }
    QVERIFY(deleted);
}

QTEST_MAIN(tst_StyleAnimation)
#include "tst_styleanimation.moc"
