#pragma once

// For the tests that link the program's own library: a main window shown and
// past its start-up load (header only; the support library itself does not
// link the program).

#include "app/MainWindow.h"

#include <QProgressDialog>
#include <QSize>
#include <QTest>

#include <memory>

inline std::unique_ptr<MainWindow> loadedMainWindow(const QSize& size = QSize())
{
    auto window = std::make_unique<MainWindow>();
    if (size.isValid())
        window->resize(size);
    window->show();
    // The start-up load begins a moment after the window is built; its end
    // leaves the start-up duties (the update check, the schedule) to the
    // event loop, which has begun them once the window says so.
    if (!QTest::qWaitFor([&] { return window->isStartupDone(); }, 30000))
        qWarning("the start-up load did not end");
    return window;
}

// A data load the test asked for (a refresh, the reload after a command) has
// ended: the window takes input again.
inline bool waitForLoadEnd(MainWindow* window, int timeoutMs = 30000)
{
    return QTest::qWaitFor(
        [window] {
            const auto* progress = window->findChild<QProgressDialog*>();
            return window->isEnabled() && (!progress || !progress->isVisible());
        },
        timeoutMs);
}
