#pragma once

#include "dialogs/profiles/MetaKeywordFetch.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class Ui_GetMetaKeywordsDialog;

// Offers the words of a site's keywords meta tag as ticked items; the user
// unticks what is not wanted and confirms. The page is fetched as soon as the
// dialog is made: while it travels the dialog is open and shows that it is
// busy, and Cancel gives the fetch up. A page without the tag, or no page at
// all, is told in a message box and leaves the list empty.
class GetMetaKeywordsDialog : public QDialog
{
    Q_OBJECT

public:
    GetMetaKeywordsDialog(QWidget* parent, const QString& url);
    GetMetaKeywordsDialog(QWidget* parent, const QString& url, const MetaKeywordFetch::Limits& limits);
    ~GetMetaKeywordsDialog() override;

    // The ticked words in list order; read after the dialog was accepted.
    QStringList selectedKeywords() const { return m_selectedKeywords; }
    bool isFetching() const { return m_fetch != nullptr; }

signals:
    // The fetch has ended and its outcome has been shown.
    void fetchEnded();

private slots:
    void setKeywords();

private:
    void showFetchOutcome(MetaKeywordFetch::Outcome outcome, const QStringList& words);
    void addKeywords(const QStringList& words);
    void giveUpFetch();

    std::unique_ptr<Ui_GetMetaKeywordsDialog> m_ui;
    // Deletes itself once given up or ended.
    MetaKeywordFetch* m_fetch = nullptr;
    QStringList m_selectedKeywords;
};
