#pragma once

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QTime>
#include <QWidget>

class QPainter;
class QStyleOption;

// A cross-fade of one widget between two pictures. The style fills in the
// pictures and hands the animation to a StyleAnimator, which owns it.
class Animation
{
public:
    Animation() = default;
    virtual ~Animation() = default;
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // The base animation has no frames of its own.
    virtual void paint(QPainter* painter, const QStyleOption* option);
    // Blends the start and end pictures by alpha (0 = start, 1 = end) into
    // blendImage and draws that scaled into rect.
    void drawBlendedImage(QPainter* painter, QRect rect, float alpha);

    QTime startTime;
    QPointer<QWidget> widget;
    QImage startImage;
    QImage endImage;
    QImage blendImage;
    bool running = true;
};
