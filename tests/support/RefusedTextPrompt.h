#pragma once

// For the tests of text prompts whose answer the data file refuses (header
// only, with widgets and the modal seam): the answer is typed, the refusal's
// box answered, and the prompt that comes back with the typed text (the real
// one) is read and accepted.

#include "gui/ModalSeam.h"
#include "tests/support/RunModal.h"

#include <QInputDialog>

#include <functional>

namespace support {

struct RefusedTextPrompt
{
    bool cameBack = false;
    // The text the prompt held when it came back.
    QString kept;
    // The last box before it came back: the refusal.
    ModalSeam::Call told;
};

// Types typed into the prompt trigger opens. Once it comes back, meanwhile
// runs (the test ends the trouble and reads what is stored) and the prompt
// is accepted again, boxesAfter more boxes answered OK.
inline RefusedTextPrompt typeIntoRefusedPrompt(const QString& typed, const std::function<void()>& trigger,
                                               const std::function<void()>& meanwhile, int boxesAfter = 0)
{
    RefusedTextPrompt seen;
    ModalSeam::queueAnswer(typed);
    ModalSeam::queueAnswer(QMessageBox::Ok);
    const bool strict = ModalSeam::isStrict();
    ModalSeam::setStrict(false);
    seen.cameBack = runModal("QInputDialog", trigger, [&](QDialog* prompt) {
        seen.kept = static_cast<QInputDialog*>(prompt)->textValue();
        seen.told = ModalSeam::lastCall();
        meanwhile();
        for (int box = 0; box < boxesAfter; ++box)
            ModalSeam::queueAnswer(QMessageBox::Ok);
        prompt->accept();
    });
    ModalSeam::setStrict(strict);
    return seen;
}

} // namespace support
