/*
 * Starts a MetaKeywordFetch for the given address as soon as the dialog is built, then turns its
 * outcome into a list of ticked words or a message box. m_fetch points to the fetch until
 * giveUpFetch abandons it; that runs from finished(), from the destructor and before an outcome is
 * shown, and clearing the pointer makes any later call do nothing. OK stays disabled until an
 * outcome arrives, and m_selectedKeywords follows the ticked items after every change of a tick.
 */
#include "dialogs/profiles/GetMetaKeywordsDialog.h"

#include "gui/ModalSeam.h"

#include "ui_GetMetaKeywordsDialog.h"

#include <QListWidgetItem>
#include <QPushButton>
#include <QSignalBlocker>

// Delegates to the other constructor with default limits.
GetMetaKeywordsDialog::GetMetaKeywordsDialog(QWidget* parent, const QString& url)
    : GetMetaKeywordsDialog(parent, url, MetaKeywordFetch::Limits())
{}

GetMetaKeywordsDialog::GetMetaKeywordsDialog(QWidget* parent, const QString& url,
                                             const MetaKeywordFetch::Limits& limits)
    : QDialog(parent), m_ui(std::make_unique<Ui_GetMetaKeywordsDialog>())
{
    m_ui->setupUi(this);
    // Every tick change reads the whole list again into m_selectedKeywords.
    connect(m_ui->keywordListWidget, &QListWidget::itemChanged, this, &GetMetaKeywordsDialog::setKeywords);
    // Closed by any means, the dialog has no use for the page any more.
    connect(this, &QDialog::finished, this, &GetMetaKeywordsDialog::giveUpFetch);

    m_ui->okButton->setEnabled(false);
    m_fetch = new MetaKeywordFetch(limits);
    connect(m_fetch, &MetaKeywordFetch::finished, this, &GetMetaKeywordsDialog::showFetchOutcome);
    m_fetch->start(url);
}

GetMetaKeywordsDialog::~GetMetaKeywordsDialog()
{
    giveUpFetch();
}

void GetMetaKeywordsDialog::giveUpFetch()
{
    if (!m_fetch)
        return;
    m_fetch->abandon();
    m_fetch = nullptr;
}

void GetMetaKeywordsDialog::showFetchOutcome(MetaKeywordFetch::Outcome outcome, const QStringList& words)
{
    // Runs first, so isFetching() is already false when the outcome is shown and fetchEnded is
    // sent; abandoning a fetch that has finished only schedules its deletion.
    giveUpFetch();
    m_ui->progressBarFetching->hide();
    m_ui->okButton->setEnabled(true);
    switch (outcome) {
    case MetaKeywordFetch::Outcome::Keywords:
        addKeywords(words);
        break;
    case MetaKeywordFetch::Outcome::NoKeywords:
        ModalSeam::information(this, tr("Empty meta keywords"), tr("Can not get the meta keywords!"));
        break;
    case MetaKeywordFetch::Outcome::Failed:
        ModalSeam::information(this, tr("Get keywords error"),
                               tr("There is an error when getting meta keywords, please make sure the website URL "
                                  "is right and your computer system is online now."));
        break;
    }
    // Sent for every outcome, after its branch above has run.
    emit fetchEnded();
}

void GetMetaKeywordsDialog::addKeywords(const QStringList& words)
{
    // Filled in one go and read once, instead of once per tick: the
    // selection holds every word before the user touches the list.
    QListWidget* list = m_ui->keywordListWidget;
    {
        const QSignalBlocker quiet(list);
        for (const QString& word : words) {
            auto* item = new QListWidgetItem(word, list);
            item->setCheckState(Qt::Checked);
        }
    }
    // The blocked list sent no itemChanged while filling, so the selection is read once here.
    setKeywords();
}

void GetMetaKeywordsDialog::setKeywords()
{
    // Rebuilt from scratch, so unticked words drop out and the order is list order.
    m_selectedKeywords.clear();
    for (int row = 0; row < m_ui->keywordListWidget->count(); ++row) {
        const QListWidgetItem* item = m_ui->keywordListWidget->item(row);
        if (item->checkState() == Qt::Checked)
            m_selectedKeywords.append(item->text());
    }
}
