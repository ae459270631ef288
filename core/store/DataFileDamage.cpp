/*
 * Keeps damage state in two process-wide atomics: a meeting count raised by each damage code, and
 * a known flag set once. Only the failure that sets the flag queues found() on the singleton.
 */
#include "core/store/DataFileDamage.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSqlError>

#include <atomic>

#include <sqlite3.h>

namespace {

std::atomic<bool> s_known{false};
std::atomic<int> s_meetings{0};

} // namespace

DataFileDamage::DataFileDamage(QObject* parent) : QObject(parent) {}

DataFileDamage* DataFileDamage::instance()
{
    // A function-local static is initialised once, even when several threads reach it at the same
    // time.
    static DataFileDamage* const damage = [] {
        auto* made = new DataFileDamage;
        // Emitted on the GUI thread, whoever met the damage first.
        if (QCoreApplication::instance())
            made->moveToThread(QCoreApplication::instance()->thread());
        return made;
    }();
    return damage;
}

bool DataFileDamage::isDamageCode(int sqliteCode)
{
    const int primary = sqliteCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool DataFileDamage::noteFailure(int sqliteCode)
{
    if (!isDamageCode(sqliteCode))
        return false;
    s_meetings.fetch_add(1);
    // exchange returns the previous flag, so later failures only raise the count and return.
    if (s_known.exchange(true))
        return true;
    DataFileDamage* damage = instance();
    QMetaObject::invokeMethod(
        damage, [damage] { emit damage->found(); }, Qt::QueuedConnection);
    return true;
}

bool DataFileDamage::noteFailure(const QSqlError& error)
{
    if (error.type() == QSqlError::NoError)
        return false;
    bool isNumber = false;
    // The native code arrives as text. A value that is not a number counts as no damage.
    const int code = error.nativeErrorCode().toInt(&isNumber);
    return isNumber && noteFailure(code);
}

bool DataFileDamage::isKnown()
{
    return s_known.load();
}

int DataFileDamage::meetings()
{
    return s_meetings.load();
}

void DataFileDamage::forget()
{
    s_known.store(false);
}
