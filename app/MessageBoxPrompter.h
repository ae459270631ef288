#pragma once

#include "core/UserPrompter.h"

#include <QPointer>
#include <QWidget>

// The program's way of asking the user what the core needs to know: message
// boxes through ModalSeam, shown on the GUI thread whichever thread asks.
class MessageBoxPrompter final : public UserPrompter
{
public:
    // parent: the window the boxes belong to; none means the active window.
    explicit MessageBoxPrompter(QWidget* parent = nullptr);

    void critical(const QString& title, const QString& text) override;
    void fatalError(const QString& title, const QString& text) override;
    bool fatalErrorOrOpen(const QString& title, const QString& text) override;
    void information(const QString& title, const QString& text) override;
    bool question(const QString& title, const QString& text, bool defaultYes) override;
    bool cancelOrIgnore(const QString& title, const QString& text) override;

private:
    QWidget* parentWindow() const;
    // The box ends the program: a window kept above the others (the
    // start-up splash) must not hide it.
    static void hideWindowsKeptOnTop();
    // Runs the box on the GUI thread and waits for it when called from another thread.
    template <typename Show> static auto onGuiThread(Show show) -> decltype(show());

    QPointer<QWidget> m_parent;
};
