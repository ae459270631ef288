/*
 * Offers three radio buttons for how keywords come in, with manual input ticked at first. nextId
 * turns the ticked button into the id of the next page, which is all the wizard reads from this
 * page.
 */
#include "dialogs/keywords/IntroPage.h"

#include "dialogs/keywords/WizardAddKeywords.h"

#include <QRadioButton>
#include <QVBoxLayout>

IntroPage::IntroPage(QWidget* parent) : QWizardPage(parent)
{
    setTitle(tr("Choose keywords adding method:"));
    setSubTitle(tr("Please choose a method to add your new keywords."));

    // One parent for the three, so that exactly one is checked.
    m_manualButton = new QRadioButton(tr("Add keywords by manually input."), this);
    m_manualButton->setObjectName(QStringLiteral("radioButtonManually"));
    m_manualButton->setChecked(true);
    m_fileButton = new QRadioButton(tr("Import keywords from a Text file."), this);
    m_fileButton->setObjectName(QStringLiteral("radioButtonFromFile"));
    m_profileButton = new QRadioButton(tr("Import keywords from an existing profile."), this);
    m_profileButton->setObjectName(QStringLiteral("radioButtonFromProfile"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_manualButton);
    layout->addWidget(m_fileButton);
    layout->addWidget(m_profileButton);
    layout->addStretch();
}

int IntroPage::nextId() const
{
    if (m_manualButton->isChecked())
        return WizardAddKeywords::ManualInputPageId;
    if (m_fileButton->isChecked())
        return WizardAddKeywords::FilePageId;
    // When neither of the first two is ticked, the profile button must be, since the three share
    // one parent.
    return WizardAddKeywords::ProfilePageId;
}
