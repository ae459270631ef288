#pragma once

#include "gui/StoringDialog.h"

#include <QString>

class QEvent;
class Ui_DialogAddNodeNote;

// The small editor of one note. In add mode "Add" accepts it once it holds
// a text; in edit mode "OK" accepts whatever it holds. "Cancel" rejects.
// With a store step set, "Add" and "OK" close it only once that step took
// the text (noteContent()).
class DialogAddNodeNote : public StoringDialog
{
    Q_OBJECT

public:
    // Starts in add mode.
    explicit DialogAddNodeNote(QWidget* parent = nullptr);
    ~DialogAddNodeNote() override;

    // Edit mode with the note's content. A note is plain text: whatever the
    // user typed, markup included, is shown and given back as it is.
    void changeUiToEditModule(const QString& content);
    void setLabelText(const QString& text);
    // What the editor holds, character for character.
    QString noteContent() const;
    void setNoteContent(const QString& content);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_pushButtonAdd_clicked();
    void on_pushButtonEditOk_clicked();
    void on_pushButtonCancel_clicked();

private:
    Ui_DialogAddNodeNote* ui;
};
