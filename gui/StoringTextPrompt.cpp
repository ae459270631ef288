/*
 * Asks for a text until it is stored or given up: each round reopens the prompt holding the last
 * typed text, and cancelling or an outright refusal ends it with false.
 */
#include "gui/StoringTextPrompt.h"

#include "gui/ModalSeam.h"

bool StoringTextPrompt::ask(QWidget* parent, const Texts& texts,
                            const std::function<bool(const QString&)>& refusedOutright,
                            const std::function<bool(const QString&)>& store)
{
    QString typed = texts.start;
    for (;;) {
        bool ok = false;
        typed = ModalSeam::getText(parent, texts.title, texts.label, QLineEdit::Normal, typed, &ok);
        if (!ok || refusedOutright(typed))
            return false;
        if (store(typed))
            return true;
    }
}
