/*
 * Keeps the installed notice in an atomic pointer; with none installed, a static fallback logs
 * each message and does nothing at end().
 */
#include "core/BusyNotice.h"

#include <QDebug>

#include <atomic>

namespace {

// Used when nothing else is installed: the message goes to the log.
class LoggingBusyNotice final : public BusyNotice
{
public:
    void begin(const QString& message) override { qInfo().noquote() << message; }
    void end() override {}
};

std::atomic<BusyNotice*> installed{nullptr};

} // namespace

BusyNotice* BusyNotice::instance()
{
    static LoggingBusyNotice fallback;
    BusyNotice* notice = installed.load();
    return notice ? notice : &fallback;
}

void BusyNotice::setInstance(BusyNotice* notice)
{
    installed.store(notice);
}

// Taken once here, so end() reaches the notice that had begin() even if another is installed
// meanwhile.
BusyNotice::Scope::Scope(const QString& message) : m_notice(BusyNotice::instance())
{
    m_notice->begin(message);
}

BusyNotice::Scope::~Scope()
{
    m_notice->end();
}
