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
    if (!QTest::qWaitFor([&] { return window->findChild<QProgressDialog*>() != nullptr; }, 3000))
        qWarning("the start-up load did not begin");
    if (!QTest::qWaitFor([&] { return window->isEnabled() && !window->findChild<QProgressDialog*>()->isVisible(); },
                         5000))
        qWarning("the start-up load did not end");
    // The load queues the start-up duties 50 ms after its end.
    QTest::qWait(150);
    return window;
}
