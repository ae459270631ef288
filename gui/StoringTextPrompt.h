#pragma once

#include <QString>

#include <functional>

class QWidget;

// A text prompt whose answer is stored: the prompt comes back with what was
// typed in it while the store step refuses it (a running check, the data
// file, each told by the step), until the step takes the text or the user
// cancels. The dialog counterpart is StoringDialog.
class StoringTextPrompt
{
public:
    struct Texts
    {
        QString title;
        QString label;
        QString start; // the text the prompt first holds
    };

    // refusedOutright tells the user why a typed text can never be stored
    // and ends the asking. True once store took the text.
    static bool ask(QWidget* parent, const Texts& texts, const std::function<bool(const QString&)>& refusedOutright,
                    const std::function<bool(const QString&)>& store);
};
