#pragma once

#include <QLatin1Char>
#include <QPixmap>
#include <QString>
#include <QWidget>

// Keeps a picture of the window for a look when a folder for pictures is
// given in QUORVANE_SCREENSHOT_DIR.
inline void keepPicture(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window->grab().save(folder + QLatin1Char('/') + name);
}
