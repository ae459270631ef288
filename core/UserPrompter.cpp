/*
 * Keeps the installed prompter in an atomic pointer; with none installed, a static fallback logs
 * title and text and shows nothing.
 */
#include "core/UserPrompter.h"

#include <QDebug>

#include <atomic>

namespace {

// Answers when nothing else is installed: nothing is shown, defaults win.
class LoggingPrompter final : public UserPrompter
{
public:
    void critical(const QString& title, const QString& text) override
    {
        qWarning().noquote() << title << ":" << text;
    }
    void information(const QString& title, const QString& text) override
    {
        qInfo().noquote() << title << ":" << text;
    }
    bool question(const QString& title, const QString& text, bool defaultYes) override
    {
        qInfo().noquote() << title << ":" << text;
        // Nobody is asked, so the caller's default is the answer.
        return defaultYes;
    }
};

std::atomic<UserPrompter*> installed{nullptr};

} // namespace

UserPrompter* UserPrompter::instance()
{
    static LoggingPrompter fallback;
    UserPrompter* prompter = installed.load();
    // Read at each call, so installing a prompter or removing it with nullptr takes effect at
    // once.
    return prompter ? prompter : &fallback;
}

void UserPrompter::setInstance(UserPrompter* prompter)
{
    installed.store(prompter);
}
