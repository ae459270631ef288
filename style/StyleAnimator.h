#pragma once

#include <QBasicTimer>
#include <QList>
#include <QObject>

class Animation;
class QWidget;

// Keeps the running widget fades, repaints their widgets every frame and
// retires the ones that have finished or whose widget went away. Owns every
// animation handed to it.
class StyleAnimator : public QObject
{
    Q_OBJECT

public:
    explicit StyleAnimator(QObject* parent = nullptr);
    ~StyleAnimator() override;

    Animation* widgetAnimation(const QWidget* widget) const;
    void startAnimation(Animation* animation);
    void stopAnimation(const QWidget* widget);

    bool isFrameTimerActive() const { return frameTimer.isActive(); }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    static bool isFinished(const Animation* animation);

    QBasicTimer frameTimer;
    QList<Animation*> runningAnimations;
};
