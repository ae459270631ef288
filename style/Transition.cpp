#include "style/Transition.h"

#include <QStyleOption>

void Transition::paint(QPainter* painter, const QStyleOption* option)
{
    float alpha = 1.0f;
    if (duration <= 0) {
        running = false;
    } else {
        const QTime now = QTime::currentTime();
        // Only the time of day is kept, so a fade that spans midnight would
        // otherwise see a negative age; it starts over instead.
        if (startTime > now) {
            startTime = now;
        }
        const int elapsed = startTime.msecsTo(now);
        if (elapsed > duration) {
            running = false;
        } else {
            alpha = static_cast<float>(elapsed) / static_cast<float>(duration);
        }
    }
    drawBlendedImage(painter, option->rect, alpha);
}
