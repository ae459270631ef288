/*
 * Opens one fixed settings store, and on save flushes it to disk and restricts its file to the
 * owner.
 */
#include "gui/WindowSettings.h"

#include "platform/PlatformPaths.h"

std::unique_ptr<QSettings> WindowSettings::open()
{
    return std::make_unique<QSettings>(QStringLiteral("Quorvane"), QStringLiteral("Quorvane"));
}

void WindowSettings::save(QSettings& settings)
{
    settings.sync();
    PlatformPaths::restrictToOwner(settings.fileName());
}
