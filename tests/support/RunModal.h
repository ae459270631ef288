#pragma once

// For the tests of dialogs and commands that open modal windows (header
// only, with widgets): a modal window worked as a user works it, from
// within the loop it runs.

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTimer>

#include <functional>

namespace support {

// Runs trigger, which should open one modal window of the class given, hands
// it to work (which closes it) and answers whether it came.
inline bool runModal(const char* className, const std::function<void()>& trigger,
                     const std::function<void(QDialog*)>& work)
{
    bool seen = false;
    QTimer timer;
    timer.setInterval(5);
    QDeadlineTimer deadline(10000);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal || QLatin1String(modal->metaObject()->className()) != QLatin1String(className)) {
            if (deadline.hasExpired())
                timer.stop();
            return;
        }
        timer.stop();
        seen = true;
        work(modal);
        if (modal->isVisible())
            modal->reject();
    });
    timer.start();
    trigger();
    return seen;
}

} // namespace support
