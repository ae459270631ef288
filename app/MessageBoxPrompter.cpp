#include "app/MessageBoxPrompter.h"

#include "gui/ModalSeam.h"

#include <QApplication>
#include <QMetaObject>
#include <QProgressDialog>
#include <QThread>

MessageBoxPrompter::MessageBoxPrompter(QWidget* parent) : m_parent(parent) {}

QWidget* MessageBoxPrompter::parentWindow() const
{
    if (m_parent)
        return m_parent.data();
    // A progress window goes as soon as its work ends, which may be while a
    // box over it waits for the user (damage the work met is told as it
    // ends): the box, its child, would go with it, and Qt's own boxes live
    // on the stack. The box stands over the window the progress belongs to.
    QWidget* window = QApplication::activeWindow();
    while (qobject_cast<QProgressDialog*>(window))
        window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    return window;
}

template <typename Show> auto MessageBoxPrompter::onGuiThread(Show show) -> decltype(show())
{
    // Widgets may only be made on the GUI thread; a worker that asks waits for the answer.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return show();
    decltype(show()) result{};
    QMetaObject::invokeMethod(
        app, [&] { result = show(); }, Qt::BlockingQueuedConnection);
    return result;
}

void MessageBoxPrompter::critical(const QString& title, const QString& text)
{
    onGuiThread([&] { return ModalSeam::critical(parentWindow(), title, text, QMessageBox::Ok, QMessageBox::Ok); });
}

void MessageBoxPrompter::hideWindowsKeptOnTop()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            window->hide();
    }
}

void MessageBoxPrompter::fatalError(const QString& title, const QString& text)
{
    onGuiThread([&] {
        hideWindowsKeptOnTop();
        return ModalSeam::critical(parentWindow(), title, text, QMessageBox::Cancel, QMessageBox::NoButton);
    });
}

bool MessageBoxPrompter::fatalErrorOrOpen(const QString& title, const QString& text)
{
    return onGuiThread([&] {
        hideWindowsKeptOnTop();
        return ModalSeam::critical(parentWindow(), title, text, QMessageBox::Open | QMessageBox::Cancel,
                                   QMessageBox::Cancel) == QMessageBox::Open;
    });
}

void MessageBoxPrompter::information(const QString& title, const QString& text)
{
    onGuiThread([&] { return ModalSeam::information(parentWindow(), title, text, QMessageBox::Ok, QMessageBox::Ok); });
}

bool MessageBoxPrompter::question(const QString& title, const QString& text, bool defaultYes)
{
    return onGuiThread([&] {
        const QMessageBox::StandardButton answer =
            ModalSeam::question(parentWindow(), title, text, QMessageBox::Yes | QMessageBox::No,
                                defaultYes ? QMessageBox::Yes : QMessageBox::No);
        return answer == QMessageBox::Yes;
    });
}

bool MessageBoxPrompter::cancelOrIgnore(const QString& title, const QString& text)
{
    return onGuiThread([&] {
        const QMessageBox::StandardButton answer = ModalSeam::information(
            parentWindow(), title, text, QMessageBox::Ignore | QMessageBox::Cancel, QMessageBox::Cancel);
        return answer != QMessageBox::Ignore;
    });
}
