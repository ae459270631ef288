/*
 * Sets up the wizard's five pages under fixed ids and collects their results through signals. The
 * three input pages send their lists to setKeywordsList, while the file page's check box and the
 * last page send the two flags. setKeywordsList drops repeats and the current profile's keywords
 * and passes the result to the last page. Finish runs the current page's validation and then the
 * store step, and the wizard closes only when both pass.
 */
#include "dialogs/keywords/WizardAddKeywords.h"

#include "core/model/KeywordTextFile.h"
#include "core/session/ProfileSession.h"
#include "dialogs/keywords/AddFinishedPage.h"
#include "dialogs/keywords/ImportFromFilePage.h"
#include "dialogs/keywords/ImportFromProfilePage.h"
#include "dialogs/keywords/IntroPage.h"
#include "dialogs/keywords/ManuallyInputPage.h"

#include "ui_WizardAddKeywords.h"

#include <QCheckBox>
#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QTextEdit>

WizardAddKeywords::WizardAddKeywords(ProfileSession* session, QWidget* parent)
    : QWizard(parent), ui(std::make_unique<Ui_WizardAddKeywords>()), m_session(session)
{
    ui->setupUi(this);
    setSubTitleFormat(Qt::RichText);
    // The header is as tall as its logo and does not grow with its text: a
    // logo with room below it keeps the four lines of the longest
    // instruction in view.
    QPixmap logo(48, 84);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.drawPixmap(0, 4, QPixmap(QStringLiteral(":/key.png")));
    // The painter is ended before the pixmap is handed to setPixmap, so the drawing is complete.
    painter.end();
    setPixmap(QWizard::LogoPixmap, logo);
    createPages();
}

WizardAddKeywords::~WizardAddKeywords() = default;

void WizardAddKeywords::createPages()
{
    auto* manualPage = new ManuallyInputPage;
    auto* filePage = new ImportFromFilePage;
    auto* profilePage = new ImportFromProfilePage(m_session);
    m_finishedPage = new AddFinishedPage;
    setPage(IntroPageId, new IntroPage);
    setPage(ManualInputPageId, manualPage);
    setPage(FilePageId, filePage);
    setPage(ProfilePageId, profilePage);
    setPage(FinishedPageId, m_finishedPage);
    setStartId(IntroPageId);

    connect(manualPage, &ManuallyInputPage::keywordsChanged, this, &WizardAddKeywords::setKeywordsList);
    connect(profilePage, &ImportFromProfilePage::keywordsChanged, this, &WizardAddKeywords::setKeywordsList);
    // toggled reports only changes, so isImportExtraInfo keeps its false start until the box is
    // ticked, which matches the box starting unticked.
    connect(filePage->extraInfoCheckBox(), &QCheckBox::toggled, this, &WizardAddKeywords::setIsImportExtraInfo);
    connect(filePage, &ImportFromFilePage::keywordsChanged, this, &WizardAddKeywords::setKeywordsList);
    connect(m_finishedPage, &AddFinishedPage::isUpdateImmediatelyChanged, this,
            &WizardAddKeywords::setIsUpdateImmediately);
}

QStringList WizardAddKeywords::keywordsList() const
{
    return finalKeywords;
}

QStringList WizardAddKeywords::keywordsListForExtraInfo() const
{
    QStringList keywords;
    keywords.reserve(finalKeywords.size());
    for (const QString& entry : finalKeywords)
        keywords.append(KeywordTextFile::keywordOf(entry));
    return keywords;
}

bool WizardAddKeywords::isExtraInfoImported() const
{
    return isImportExtraInfo;
}

bool WizardAddKeywords::isUpdateNow() const
{
    return isUpdateImmediately;
}

QString WizardAddKeywords::currentProfileOf(const QWizard* wizard)
{
    const QString title = wizard ? wizard->windowTitle() : QString();
    const qsizetype colon = title.indexOf(QLatin1Char(':'));
    // The address may hold a ":" of its own ("http://..."), so all after the first one counts.
    return colon < 0 ? QString() : title.mid(colon + 1).trimmed();
}

void WizardAddKeywords::setStoreStep(std::function<bool()> step)
{
    m_storeStep.set(std::move(step));
}

void WizardAddKeywords::accept()
{
    // When the store step fails, nothing closes, so the pages and the list stay as they were for
    // another try.
    if (validateCurrentPage() && m_storeStep.allowsClosing())
        QWizard::accept();
}

void WizardAddKeywords::setKeywordsList(QStringList keywords)
{
    finalKeywords.clear();
    // Repeats are removed first, keeping each first occurrence, so ["a","b","a"] becomes ["a","b"]
    // before the profile's own keywords are removed.
    keywords.removeDuplicates();
    // One read of the profile's keywords instead of one query per entry: the
    // comparison stays exact and case-sensitive, as in the store.
    const QStringList stored = m_session->keywordNames(currentProfileOf(this));
    const QSet<QString> existing(stored.cbegin(), stored.cend());
    for (const QString& entry : std::as_const(keywords)) {
        if (!existing.contains(entry))
            finalKeywords.append(entry);
    }
    m_finishedPage->setFinalKeywords(finalKeywords);
}

void WizardAddKeywords::setIsUpdateImmediately(bool updateImmediately)
{
    isUpdateImmediately = updateImmediately;
}

void WizardAddKeywords::setIsImportExtraInfo(bool importExtraInfo)
{
    isImportExtraInfo = importExtraInfo;
}

void WizardAddKeywords::changeEvent(QEvent* event)
{
    QWizard::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
