#pragma once

#include <QColor>
#include <QFileDialog>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

// The one door through which the program opens modal message boxes, file
// dialogs and text prompts. The functions take the arguments of the
// QMessageBox / QFileDialog / QInputDialog functions they stand for, so call
// sites read the same.
//
// Tests queue the answers beforehand (queueAnswer) and then read what was
// asked (calls). With an answer queued, a call returns it at once and shows
// nothing; with none queued it shows the real dialog, unless strict mode is
// on: then it warns "ModalSeam: unexpected ...", records an error and returns
// the default answer instead of waiting for a user who is not there.
class ModalSeam
{
public:
    enum class Kind {
        Question,
        Information,
        Warning,
        Critical,
        About,
        OpenFileName,
        OpenFileNames,
        SaveFileName,
        ExistingDirectory,
        Text,
        Color,
        Integer,
        Item,
    };

    // One call as it was made, and what it returned.
    struct Call
    {
        Kind kind = Kind::Information;
        QString title;     // window title, or the file dialog's caption
        QString text;      // message text, or the text prompt's label
        QString directory; // file dialogs: the start folder or file
        QString filter;    // file dialogs: the filter
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        bool answeredFromQueue = false;
        QMessageBox::StandardButton button = QMessageBox::NoButton; // boxes: the answer
        QStringList paths; // file dialogs, text prompts and colour pickers: the answer (empty: cancelled)
        QStringList items; // item prompts: the choices offered
    };

    static QMessageBox::StandardButton
    question(QWidget* parent, const QString& title, const QString& text,
             QMessageBox::StandardButtons buttons = QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No),
             QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton information(QWidget* parent, const QString& title, const QString& text,
                                                   QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                   QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton warning(QWidget* parent, const QString& title, const QString& text,
                                               QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                               QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton critical(QWidget* parent, const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static void about(QWidget* parent, const QString& title, const QString& text);
    // A box of the caller's own making, whose text may change while it is
    // open and which may close itself (done() with a button of its own):
    // one that follows what it tells. A queued answer is taken as for any
    // box, the box as it was when called recorded; a real box shown is
    // recorded with its text as it was when it closed.
    static QMessageBox::StandardButton exec(QMessageBox& box);

    static QString getOpenFileName(QWidget* parent = nullptr, const QString& caption = QString(),
                                   const QString& dir = QString(), const QString& filter = QString(),
                                   QString* selectedFilter = nullptr,
                                   QFileDialog::Options options = QFileDialog::Options());
    static QStringList getOpenFileNames(QWidget* parent = nullptr, const QString& caption = QString(),
                                        const QString& dir = QString(), const QString& filter = QString(),
                                        QString* selectedFilter = nullptr,
                                        QFileDialog::Options options = QFileDialog::Options());
    static QString getSaveFileName(QWidget* parent = nullptr, const QString& caption = QString(),
                                   const QString& dir = QString(), const QString& filter = QString(),
                                   QString* selectedFilter = nullptr,
                                   QFileDialog::Options options = QFileDialog::Options());
    static QString getExistingDirectory(QWidget* parent = nullptr, const QString& caption = QString(),
                                        const QString& dir = QString(),
                                        QFileDialog::Options options = QFileDialog::ShowDirsOnly);
    // Stands for QInputDialog::getText.
    static QString getText(QWidget* parent, const QString& title, const QString& label,
                           QLineEdit::EchoMode mode = QLineEdit::Normal, const QString& text = QString(),
                           bool* ok = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
                           Qt::InputMethodHints inputMethodHints = Qt::ImhNone);
    // Stands for QInputDialog::getInt. A queued answer is the number as text
    // ("45"); one outside min..max is refused as the real dialog would, and
    // the call then reads as cancelled.
    static int getInt(QWidget* parent, const QString& title, const QString& label, int value = 0,
                      int minValue = -2147483647, int maxValue = 2147483647, int step = 1, bool* ok = nullptr,
                      Qt::WindowFlags flags = Qt::WindowFlags());
    // Stands for QInputDialog::getItem. A queued answer is the chosen text;
    // for a list that cannot be edited it must be one of the items, else the
    // answer does not fit and the call reads as cancelled.
    static QString getItem(QWidget* parent, const QString& title, const QString& label, const QStringList& items,
                           int current = 0, bool editable = true, bool* ok = nullptr,
                           Qt::WindowFlags flags = Qt::WindowFlags(),
                           Qt::InputMethodHints inputMethodHints = Qt::ImhNone);
    // Stands for QColorDialog::getColor; an invalid colour when cancelled.
    static QColor getColor(const QColor& initial = Qt::white, QWidget* parent = nullptr,
                           const QString& title = QString());

    // Test side. Answers are used in the order queued, one per call.
    // A button answers a box; Cancel (or NoButton) also cancels a file dialog or text prompt.
    static void queueAnswer(QMessageBox::StandardButton button);
    // A path answers a file or folder dialog; a text answers a text prompt; a
    // colour name ("#ff0000") answers a colour picker; a number as text
    // answers an integer prompt; an item's text answers an item prompt.
    static void queueAnswer(const QString& pathOrText);
    // The chosen files of getOpenFileNames.
    static void queueAnswer(const QStringList& paths);
    static int pendingAnswers();

    static void setStrict(bool strict);
    static bool isStrict();

    static QList<Call> calls();
    static Call lastCall(); // a default Call when there was none
    // Unanswered calls in strict mode and answers that did not fit their call.
    static QStringList errors();
    // Forgets queued answers, calls and errors, and leaves strict mode.
    static void reset();
};
