/*
 * Runs the single note editor. The form starts in add mode, with Add visible and default and OK
 * hidden. changeUiToEditModule switches to edit mode by swapping which of the two buttons is shown
 * and default. The buttons end in accept() or reject() of StoringDialog.
 */
#include "dialogs/notes/DialogAddNodeNote.h"

#include "gui/ModalSeam.h"

#include "ui_DialogAddNodeNote.h"

#include <QTextDocument>

DialogAddNodeNote::DialogAddNodeNote(QWidget* parent) : StoringDialog(parent), ui(new Ui_DialogAddNodeNote)
{
    ui->setupUi(this);
    // Add is the default button until edit mode hands that role to OK.
    ui->pushButtonAdd->setDefault(true);
    ui->pushButtonEditOk->hide();
}

DialogAddNodeNote::~DialogAddNodeNote()
{
    delete ui;
}

void DialogAddNodeNote::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

void DialogAddNodeNote::changeUiToEditModule(const QString& content)
{
    ui->labelNodeDetails->setText(tr("Edit note content: "));
    ui->textEditContent->setPlainText(content);
    ui->pushButtonAdd->setDefault(false);
    // With Add hidden, the empty-text check in on_pushButtonAdd_clicked never runs in edit mode.
    ui->pushButtonAdd->hide();
    ui->pushButtonEditOk->show();
    ui->pushButtonEditOk->setDefault(true);
}

void DialogAddNodeNote::setLabelText(const QString& text)
{
    ui->labelNodeDetails->setText(text);
}

QString DialogAddNodeNote::noteContent() const
{
    // The raw text keeps what toPlainText() would change (non-breaking
    // spaces, line separators); only the editor's own paragraph breaks are
    // turned back into the line breaks they were typed as.
    return ui->textEditContent->document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

void DialogAddNodeNote::setNoteContent(const QString& content)
{
    ui->textEditContent->setPlainText(content);
}

void DialogAddNodeNote::on_pushButtonAdd_clicked()
{
    // The raw text is only tested for being empty, so a note of nothing but spaces or line breaks
    // passes.
    if (noteContent().isEmpty()) {
        ModalSeam::information(this, tr("Empty Content"), tr("Please enter the note content first."), QMessageBox::Ok);
        return;
    }
    accept();
}

void DialogAddNodeNote::on_pushButtonEditOk_clicked()
{
    accept();
}

void DialogAddNodeNote::on_pushButtonCancel_clicked()
{
    reject();
}
