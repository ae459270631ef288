#pragma once

#include "core/BusyNotice.h"

#include <QString>

// Shows what the core is busy with on the start-up splash, before any
// window exists.
class SplashBusyNotice final : public BusyNotice
{
public:
    // message: what the splash says again once the work is over.
    explicit SplashBusyNotice(const QString& startMessage);

    // Shows the message on the splash (from the event loop's next turn on).
    void announce(const QString& message);
    void begin(const QString& message) override;
    void end() override;

private:
    QString m_startMessage;
};
