/*
 * Gives the user one plain-text box for keywords. Leaving the page refuses an empty box. Otherwise
 * the page emits the box's entries, trimmed at both ends and split into non-empty lines, and goes
 * on to the last page.
 */
#include "dialogs/keywords/ManuallyInputPage.h"

#include "dialogs/keywords/TypedLines.h"
#include "dialogs/keywords/WizardAddKeywords.h"
#include "gui/ModalSeam.h"

#include <QTextEdit>
#include <QVBoxLayout>

ManuallyInputPage::ManuallyInputPage(QWidget* parent) : QWizardPage(parent)
{
    setTitle(tr("Manually input new keywords:"));
    setSubTitle(tr("Please enter the keywords you want to add in the following box, each per line.<br><b>Note: If "
                   "the keywords you added already exist in the profile, they will be ignored."));

    m_keywordsEdit = TypedLines::newBox(this);
    m_keywordsEdit->setObjectName(QStringLiteral("textEditKeywords"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_keywordsEdit);
}

bool ManuallyInputPage::validatePage()
{
    // Only an empty box is refused: one of blanks passes with no entries,
    // and the last page then refuses to finish.
    if (m_keywordsEdit->toPlainText().isEmpty()) {
        ModalSeam::information(this, tr("Empty Keywords"), tr("Please enter the keywords first!"));
        return false;
    }
    // The signal is emitted before the wizard moves on, so the last page already holds the
    // filtered list when it is entered.
    emit keywordsChanged(TypedLines::entries(m_keywordsEdit));
    return true;
}

int ManuallyInputPage::nextId() const
{
    return WizardAddKeywords::FinishedPageId;
}
