#pragma once

#include "gui/StoringDialog.h"

#include <QString>
#include <QStringList>

#include <memory>

class EngineChooser;
class QAction;
class QPoint;
class SqlDb;
class Ui_DialogNewProject;

// The modal dialog in which the user creates a profile in three steps: the
// site address, the keywords (typed, or read from the site's keywords meta
// tag) and the engine variants. OK checks the input and keeps the dialog open
// with a message while something is missing or wrong; the caller reads the
// values and stores the profile at OK, through a store step that keeps the
// dialog open when the data file refuses it. The dialog stores nothing
// itself.
class DialogNewProject : public StoringDialog
{
    Q_OBJECT

public:
    // store answers whether an address is a profile already.
    explicit DialogNewProject(SqlDb* store, QWidget* parent = nullptr);
    ~DialogNewProject() override;

    // The address as typed without surrounding blanks and without one "/" at its end.
    QString projectUrl() const;
    // The lines of the keyword box, repeats dropped (the first kept); the
    // lines themselves are not trimmed.
    QStringList projectKeywords() const;
    // The ticked engine keys in chooser order.
    QStringList projectSearchEngine() const;
    bool isUpdateNow() const;
    // The path part of the address.
    QString websiteUrlPath() const;

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_pushButtonGetMetaKeyword_clicked();
    void on_textEditKeywords_customContextMenuRequested(const QPoint& position);
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void clearAllKeywords();

private:
    enum class Focus { None, SiteUrl, SiteUrlSelected, Keywords };
    // One check of OK: when refuses() is true the dialog shows the message
    // and stays open, with the focus where the check says.
    struct Refusal
    {
        bool (DialogNewProject::*refuses)() const;
        const char* title;
        const char* text;
        bool textNamesAddress; // "%1" in the text is the address as typed
        Focus focus;
    };
    static const Refusal kRefusals[];

    bool isSiteUrlEmpty() const;
    bool isKeywordBoxEmpty() const;
    bool isSiteUrlStored() const;
    bool isNoEngineTicked() const;
    bool isSiteUrlInvalid() const;
    void refuse(const Refusal& refusal);

    void createActionsForKeywordList();
    // Each keyword a new line after the box's text, taken as plain text.
    void appendKeywordLines(const QStringList& keywords);

    std::unique_ptr<Ui_DialogNewProject> ui;
    QAction* clearAllKeywordAction = nullptr;
    EngineChooser* m_chooser = nullptr;
    SqlDb* m_store = nullptr;
};
