#pragma once

#include "core/BusyNotice.h"

#include <QString>

// Shows what the core is busy with on the start-up splash, before any
// window exists: the message is on the screen when begin() returns.
class SplashBusyNotice final : public BusyNotice
{
public:
    // message: what the splash says again once the work is over.
    explicit SplashBusyNotice(const QString& startMessage);

    void begin(const QString& message) override;
    void end() override;

private:
    QString m_startMessage;
};
