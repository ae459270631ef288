/*
 * Gathers a new profile's address, keywords and ticked engine keys, and checks them at OK against
 * a table of refusals before accepting. Each row of kRefusals pairs a check method with its
 * message and the place the focus goes. OK walks the rows in order, and refuse() shows the first
 * row whose check holds. An EngineChooser keeps the engine trees and answers for the ticks.
 * Keywords can also come from a meta keywords dialog that opens without blocking; its accepted
 * list is appended as lines.
 */
#include "dialogs/profiles/DialogNewProject.h"

#include "core/store/SqlDb.h"
#include "dialogs/profiles/EngineChooser.h"
#include "dialogs/profiles/GetMetaKeywordsDialog.h"
#include "gui/ModalSeam.h"

#include "ui_DialogNewProject.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QTextCursor>
#include <QUrl>

// The checks of OK in the order they run; the first that fails answers.
const DialogNewProject::Refusal DialogNewProject::kRefusals[] = {
    {&DialogNewProject::isSiteUrlEmpty, QT_TRANSLATE_NOOP("DialogNewProject", "Site url is empty"),
     QT_TRANSLATE_NOOP("DialogNewProject", "Please enter your <b>site URL</b> first!"), false, Focus::SiteUrl},
    {&DialogNewProject::isKeywordBoxEmpty, QT_TRANSLATE_NOOP("DialogNewProject", "Keyword is empty"),
     QT_TRANSLATE_NOOP("DialogNewProject", "Please enter your <b>keywords</b> first!"), false, Focus::Keywords},
    {&DialogNewProject::isSiteUrlStored, QT_TRANSLATE_NOOP("DialogNewProject", "Site URL is exist"),
     QT_TRANSLATE_NOOP("DialogNewProject", "Please reset your site URL, <b>%1</b> is already exist!"), true,
     Focus::SiteUrlSelected},
    {&DialogNewProject::isNoEngineTicked, QT_TRANSLATE_NOOP("DialogNewProject", "Search engine is not selected"),
     QT_TRANSLATE_NOOP("DialogNewProject", "Please select the <b>search engine</b> first!"), false, Focus::None},
    {&DialogNewProject::isSiteUrlInvalid, QT_TRANSLATE_NOOP("DialogNewProject", "URL is Valid"),
     QT_TRANSLATE_NOOP("DialogNewProject", "Please enter a valid URL of the website!"), false, Focus::SiteUrl},
};

DialogNewProject::DialogNewProject(SqlDb* store, QWidget* parent)
    : StoringDialog(parent), ui(std::make_unique<Ui_DialogNewProject>()), m_store(store)
{
    ui->setupUi(this);
    ui->labelInstroSetEngine->setText(
        tr("Please note: the more search engines you select, the longer it takes to finalize the checking process."));

    m_chooser = new EngineChooser(EngineChooser::Widgets::inForm(this, ui->treeWidgetSearchEngine, ui->treeWidget),
                                  EngineChooser::PresetTrigger::OnChange, this);
    // Made once; each context menu reuses this one action.
    createActionsForKeywordList();
    m_chooser->buildTree();
    // Until the first change of the ticks the list names what it shows.
    ui->treeWidget->headerItem()->setText(0, tr("Selected Search Engines"));
}

DialogNewProject::~DialogNewProject() = default;

void DialogNewProject::createActionsForKeywordList()
{
    clearAllKeywordAction = new QAction(tr("Clear All Keyword"), this);
    connect(clearAllKeywordAction, &QAction::triggered, this, &DialogNewProject::clearAllKeywords);
}

QString DialogNewProject::projectUrl() const
{
    QString url = ui->lineEditSiteUrl->text().trimmed();
    // "  a.com/ " becomes "a.com", but only one slash goes, so "a.com//" keeps "a.com/".
    if (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

QStringList DialogNewProject::projectKeywords() const
{
    // The text is trimmed as a whole, then split at line breaks: empty lines drop out, but a line
    // of spaces stays, as do the blanks within each line.
    QStringList keywords = ui->textEditKeywords->toPlainText().trimmed().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    keywords.removeDuplicates();
    return keywords;
}

QStringList DialogNewProject::projectSearchEngine() const
{
    return m_chooser->tickedKeys();
}

bool DialogNewProject::isUpdateNow() const
{
    return ui->checkBoxUpdateImmediately->isChecked();
}

QString DialogNewProject::websiteUrlPath() const
{
    // QUrl reads an address without a scheme as all path, so "a.com/blog" gives "a.com/blog", not
    // "/blog".
    return QUrl(projectUrl()).path();
}

bool DialogNewProject::isSiteUrlEmpty() const
{
    return ui->lineEditSiteUrl->text().trimmed().isEmpty();
}

bool DialogNewProject::isKeywordBoxEmpty() const
{
    return ui->textEditKeywords->toPlainText().isEmpty();
}

bool DialogNewProject::isSiteUrlStored() const
{
    // Asked with the cleaned address, so "a.com/" counts as stored when "a.com" is.
    return m_store->isKeyProjectExist(projectUrl());
}

bool DialogNewProject::isNoEngineTicked() const
{
    return !m_chooser->hasTickedKeys();
}

bool DialogNewProject::isSiteUrlInvalid() const
{
    return !QUrl(projectUrl()).isValid();
}

void DialogNewProject::on_pushButtonOk_clicked()
{
    for (const Refusal& refusal : kRefusals) {
        // Calls the check through its member pointer. The rows after the first refusal do not run,
        // so the store is asked only once the address and the keywords are present.
        if ((this->*refusal.refuses)()) {
            refuse(refusal);
            return;
        }
    }
    accept();
}

void DialogNewProject::refuse(const Refusal& refusal)
{
    // The table holds source texts marked with QT_TRANSLATE_NOOP in the "DialogNewProject"
    // context, which is the context tr() looks them up in here.
    QString text = tr(refusal.text);
    if (refusal.textNamesAddress)
        text = text.arg(ui->lineEditSiteUrl->text());
    ModalSeam::information(this, tr(refusal.title), text, QMessageBox::Ok);
    switch (refusal.focus) {
    case Focus::SiteUrlSelected:
        // Selected as well as focused, so typing replaces the stored address.
        ui->lineEditSiteUrl->selectAll();
        [[fallthrough]];
    case Focus::SiteUrl:
        ui->lineEditSiteUrl->setFocus(Qt::OtherFocusReason);
        break;
    case Focus::Keywords:
        ui->textEditKeywords->setFocus(Qt::OtherFocusReason);
        break;
    case Focus::None:
        break;
    }
}

void DialogNewProject::on_pushButtonCancel_clicked()
{
    reject();
}

void DialogNewProject::on_pushButtonGetMetaKeyword_clicked()
{
    const QString typed = ui->lineEditSiteUrl->text();
    if (typed.isEmpty()) {
        ModalSeam::information(this, tr("Empty URL"), tr("Please enter your website URL first!"));
        return;
    }
    // Opened without waiting for it: the page arrives while the dialog shows,
    // and only an accepted dialog touches the keyword box.
    auto* detector = new GetMetaKeywordsDialog(this, typed.trimmed());
    // Deleted on close; the connection to accepted goes with it.
    detector->setAttribute(Qt::WA_DeleteOnClose);
    detector->setWindowTitle(tr("Auto Detect Keywords For: %1").arg(typed));
    connect(detector, &QDialog::accepted, this, [this, detector] { appendKeywordLines(detector->selectedKeywords()); });
    detector->open();
}

void DialogNewProject::appendKeywordLines(const QStringList& keywords)
{
    // A line of its own per keyword, after what the box holds (on the first
    // line of an empty box). Words from a page are plain text, whatever
    // they look like.
    QTextDocument* document = ui->textEditKeywords->document();
    for (const QString& keyword : keywords) {
        // A fresh cursor for each keyword starts at the end, so the keywords keep their order.
        QTextCursor cursor(document);
        cursor.movePosition(QTextCursor::End);
        // An empty document gets no new block, so the first keyword takes the first line rather
        // than leaving a blank line above it.
        if (!document->isEmpty())
            cursor.insertBlock();
        cursor.insertText(keyword);
    }
}

void DialogNewProject::on_textEditKeywords_customContextMenuRequested(const QPoint&)
{
    // A new menu for each request, deleted on close; the shared action belongs to the dialog and
    // outlives the menus.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(clearAllKeywordAction);
    menu->popup(QCursor::pos());
}

void DialogNewProject::clearAllKeywords()
{
    ui->textEditKeywords->clear();
}

void DialogNewProject::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
