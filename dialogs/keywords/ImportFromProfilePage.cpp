/*
 * Lets the user take keywords from another profile in the session. initializePage refills the
 * combo with every profile except the current one, which it reads from the wizard's title. Each
 * index change, including those caused by the refill, relists the chosen profile's keywords,
 * sorted and all ticked, leaving out those the current profile already has. validatePage gathers
 * the ticked rows, refuses an empty choice and emits the rest for the wizard. The page always
 * leads to the last page.
 */
#include "dialogs/keywords/ImportFromProfilePage.h"

#include "core/session/ProfileSession.h"
#include "dialogs/keywords/WizardAddKeywords.h"
#include "gui/ElidingComboBox.h"
#include "gui/ModalSeam.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

ImportFromProfilePage::ImportFromProfilePage(ProfileSession* session, QWidget* parent)
    : QWizardPage(parent), m_session(session)
{
    setTitle(tr("Import keywords from another profile:"));
    setSubTitle(tr("Please choose a profile to import keywords from.<br><b>Note: If the keywords you added already "
                   "exist in the profile, they will be ignored."));

    auto* label = new QLabel(tr("Choose a profile:"), this);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // A long address is cut in the box instead of widening the wizard.
    m_profileCombo = new ElidingComboBox(this);
    m_profileCombo->setObjectName(QStringLiteral("comboBoxProfile"));
    m_profileCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    label->setBuddy(m_profileCombo);
    m_keywordList = new QListWidget(this);
    m_keywordList->setObjectName(QStringLiteral("listWidgetKeywords"));
    m_keywordList->setAlternatingRowColors(true);
    // Every change of the current profile, also while the combo is refilled,
    // shows that profile's keywords.
    connect(m_profileCombo, &QComboBox::currentIndexChanged, this,
            [this](int index) { fillKeywordsForProfile(m_profileCombo->itemText(index)); });

    auto* profileRow = new QHBoxLayout;
    profileRow->addWidget(label);
    profileRow->addWidget(m_profileCombo);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(profileRow);
    layout->addWidget(m_keywordList);
}

void ImportFromProfilePage::initializePage()
{
    // This runs on each entry to the page, so the combo follows the profiles as they are now.
    // Clearing the combo fires currentIndexChanged with -1 and an empty name, and the first
    // addItem fires it again for index 0.
    const QString current = WizardAddKeywords::currentProfileOf(wizard());
    m_profileCombo->clear();
    for (const QString& url : m_session->profileUrls()) {
        if (url != current)
            m_profileCombo->addItem(url);
    }
}

void ImportFromProfilePage::fillKeywordsForProfile(const QString& name)
{
    m_keywordList->clear();
    QStringList keywords = m_session->keywordNames(name);
    // By character code: capitals before small letters.
    std::sort(keywords.begin(), keywords.end());
    const QStringList ownList = m_session->keywordNames(WizardAddKeywords::currentProfileOf(wizard()));
    // The set turns each test into a hash lookup. The test is exact, so "Shoes" is still listed
    // when the profile holds "shoes".
    const QSet<QString> own(ownList.cbegin(), ownList.cend());
    for (const QString& keyword : std::as_const(keywords)) {
        if (own.contains(keyword))
            continue;
        auto* item = new QListWidgetItem(keyword, m_keywordList);
        item->setCheckState(Qt::Checked);
    }
}

QStringList ImportFromProfilePage::checkedKeywords() const
{
    QStringList keywords;
    // Rows are read in list order, which is the sorted order, and unticked rows are left out.
    for (int row = 0; row < m_keywordList->count(); ++row) {
        const QListWidgetItem* item = m_keywordList->item(row);
        if (item->checkState() == Qt::Checked)
            keywords.append(item->text());
    }
    return keywords;
}

bool ImportFromProfilePage::validatePage()
{
    const QStringList keywords = checkedKeywords();
    if (keywords.isEmpty()) {
        ModalSeam::information(this, tr("Empty Keywords"), tr("Please select the keywords first!"));
        return false;
    }
    emit keywordsChanged(keywords);
    return true;
}

int ImportFromProfilePage::nextId() const
{
    return WizardAddKeywords::FinishedPageId;
}
