/*
 * Last page of the keyword-adding wizard: it lists the keywords handed in by setFinalKeywords each
 * time the page is entered. On finishing, it refuses an empty list; otherwise it reports the
 * checkbox state through isUpdateImmediatelyChanged. setFinalKeywords has to be called before the
 * page is entered, because initializePage copies the stored list into the widget.
 */
#include "dialogs/keywords/AddFinishedPage.h"

#include "gui/ModalSeam.h"

#include <QCheckBox>
#include <QListWidget>
#include <QVBoxLayout>

AddFinishedPage::AddFinishedPage(QWidget* parent) : QWizardPage(parent)
{
    setTitle(tr("Finish adding keywords:"));
    setSubTitle(tr("There are the keywords you want to add, please make sure that is right."));

    m_keywordList = new QListWidget(this);
    m_keywordList->setObjectName(QStringLiteral("listWidgetFinalKeywords"));
    m_keywordList->setAlternatingRowColors(true);
    // Thousands of rows stay quick to show when they need not be measured one by one.
    m_keywordList->setUniformItemSizes(true);
    m_updateCheckBox = new QCheckBox(tr("Update keyword rankings immediately after being added."), this);
    m_updateCheckBox->setObjectName(QStringLiteral("checkBoxUpdateImmediately"));
    m_updateCheckBox->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_keywordList);
    layout->addWidget(m_updateCheckBox);
}

void AddFinishedPage::setFinalKeywords(const QStringList& keywords)
{
    finalKeywords = keywords;
}

void AddFinishedPage::initializePage()
{
    m_keywordList->clear();
    m_keywordList->addItems(finalKeywords);
}

void AddFinishedPage::cleanupPage()
{
    m_keywordList->clear();
    // Going back clears the stored keywords as well, so they must be handed in again before the
    // page is re-entered.
    finalKeywords.clear();
}

bool AddFinishedPage::validatePage()
{
    if (m_keywordList->count() == 0) {
        ModalSeam::information(this, tr("Empty Keywords"), tr("Please add the keywords first!"));
        return false;
    }
    emit isUpdateImmediatelyChanged(m_updateCheckBox->isChecked());
    return true;
}

int AddFinishedPage::nextId() const
{
    // -1 makes this the wizard's final page.
    return -1;
}
