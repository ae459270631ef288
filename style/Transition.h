#pragma once

#include "style/Animation.h"

// Fades linearly from the start to the end picture over duration
// milliseconds, counted from startTime.
class Transition : public Animation
{
public:
    void paint(QPainter* painter, const QStyleOption* option) override;

    int duration = 0;
};
