/*
 * Keeps a list of owned fades, at most one per widget, because starting a fade first deletes any
 * other for the same widget. While the list holds anything, a basic timer fires every 35 ms. Each
 * tick asks every fade's widget to repaint, so its style draws the next frame, then deletes the
 * fades that are finished. The timer stops once the list is empty, and the destructor deletes
 * whatever is still running.
 */
#include "style/StyleAnimator.h"

#include "style/Animation.h"

#include <QWidget>

namespace {
const int frameIntervalMs = 35;
}

StyleAnimator::StyleAnimator(QObject* parent) : QObject(parent) {}

StyleAnimator::~StyleAnimator()
{
    if (frameTimer.isActive()) {
        frameTimer.stop();
    }
    qDeleteAll(runningAnimations);
    runningAnimations.clear();
}

Animation* StyleAnimator::widgetAnimation(const QWidget* widget) const
{
    if (!widget) {
        return nullptr;
    }
    for (Animation* animation : runningAnimations) {
        if (animation->widget == widget) {
            return animation;
        }
    }
    return nullptr;
}

void StyleAnimator::stopAnimation(const QWidget* widget)
{
    // Searches from the end and stops at the first match; startAnimation is the only place that
    // appends, and it keeps one entry per widget.
    for (int i = runningAnimations.size() - 1; i >= 0; --i) {
        if (runningAnimations.at(i)->widget == widget) {
            delete runningAnimations.takeAt(i);
            return;
        }
    }
}

void StyleAnimator::startAnimation(Animation* animation)
{
    stopAnimation(animation->widget);
    runningAnimations.append(animation);
    if (!runningAnimations.isEmpty() && !frameTimer.isActive()) {
        frameTimer.start(frameIntervalMs, this);
    }
}

bool StyleAnimator::isFinished(const Animation* animation)
{
    const QWidget* widget = animation->widget;
    // A fade also ends early when its widget is gone, disabled, hidden or in a minimized window,
    // because nothing would show its frames.
    return !widget || !widget->isEnabled() || !widget->isVisible() || widget->window()->isMinimized() ||
           !animation->running;
}

void StyleAnimator::timerEvent(QTimerEvent* event)
{
    Q_UNUSED(event);
    for (int i = runningAnimations.size() - 1; i >= 0; --i) {
        Animation* animation = runningAnimations.at(i);
        if (animation->widget) {
            animation->widget->update();
        }
        if (isFinished(animation)) {
            runningAnimations.removeAt(i);
            delete animation;
        }
    }
    if (runningAnimations.isEmpty() && frameTimer.isActive()) {
        frameTimer.stop();
    }
}
