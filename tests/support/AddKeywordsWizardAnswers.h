#pragma once

// For the tests and benchmarks that link the program's own library: the
// add-keywords wizard answered page by page up to its last one (header only;
// the support library itself does not link the program). The caller clicks
// Finish.

#include "dialogs/keywords/WizardAddKeywords.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QString>
#include <QTextEdit>

// The method (a radio button's name on the first page), the text of that
// method's box on its page, the extra-information tick and the immediate check.
inline void answerAddKeywordsWizard(WizardAddKeywords* wizard, const char* method, int page, const QString& text,
                                    bool extraInfo, bool updateNow)
{
    wizard->page(WizardAddKeywords::IntroPageId)->findChild<QRadioButton*>(method)->setChecked(true);
    wizard->next();
    wizard->page(page)->findChild<QTextEdit*>(QStringLiteral("textEditKeywords"))->setPlainText(text);
    wizard->page(WizardAddKeywords::FilePageId)
        ->findChild<QCheckBox*>(QStringLiteral("checkBoxExtraInfo"))
        ->setChecked(extraInfo);
    wizard->next();
    wizard->page(WizardAddKeywords::FinishedPageId)
        ->findChild<QCheckBox*>(QStringLiteral("checkBoxUpdateImmediately"))
        ->setChecked(updateNow);
}
