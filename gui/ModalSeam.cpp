/*
 * Routes the program's message boxes, file dialogs and prompts through one place so that tests can
 * answer them in advance. All state lives in one mutex-guarded static: a queue of answers, the log
 * of calls, error messages and the strict flag. Each wrapper fills a Call; takeAnswer pops the
 * next queued answer or chooses between the real dialog and, in strict mode, no dialog and an
 * error; answerBox or chooser then checks that a queued answer fits, and recordCall logs the
 * outcome. Answers are used in call order, one per call, whatever their kind.
 */
#include "gui/ModalSeam.h"

#include <QColorDialog>
#include <QInputDialog>
#include <QMutex>
#include <QMutexLocker>
#include <QPushButton>
#include <QQueue>

namespace {

// One queued answer: the overload of queueAnswer that made it sets the type; button matters only
// for Button answers, strings only for Text and Paths.
struct Answer
{
    enum class Type { Button, Text, Paths };
    Type type = Type::Button;
    QMessageBox::StandardButton button = QMessageBox::NoButton;
    QStringList strings;
};

// Every access takes mutex first; the mutex is not recursive, so helpers called with it held, such
// as noteError, must not lock it again.
struct SeamState
{
    QMutex mutex;
    QQueue<Answer> answers;
    QList<ModalSeam::Call> calls;
    QStringList errors;
    bool strict = false;
};

SeamState& seam()
{
    // Made on first use; C++ makes that first construction happen once even with several threads.
    static SeamState state;
    return state;
}

// Only error messages use these names; the final return covers a value outside the enumeration.
const char* kindName(ModalSeam::Kind kind)
{
    switch (kind) {
    case ModalSeam::Kind::Question:
        return "question";
    case ModalSeam::Kind::Information:
        return "information box";
    case ModalSeam::Kind::Warning:
        return "warning box";
    case ModalSeam::Kind::Critical:
        return "critical box";
    case ModalSeam::Kind::About:
        return "about box";
    case ModalSeam::Kind::OpenFileName:
        return "open-file dialog";
    case ModalSeam::Kind::OpenFileNames:
        return "open-files dialog";
    case ModalSeam::Kind::SaveFileName:
        return "save-file dialog";
    case ModalSeam::Kind::ExistingDirectory:
        return "folder dialog";
    case ModalSeam::Kind::Text:
        return "text prompt";
    case ModalSeam::Kind::Color:
        return "colour picker";
    case ModalSeam::Kind::Integer:
        return "integer prompt";
    case ModalSeam::Kind::Item:
        return "item prompt";
    }
    return "dialog";
}

// The buttons a queued answer may give to a file dialog or prompt to cancel it; NoButton is among
// them, so queueAnswer(QMessageBox::NoButton) cancels too.
bool isCancelButton(QMessageBox::StandardButton button)
{
    return button == QMessageBox::Cancel || button == QMessageBox::NoButton || button == QMessageBox::Abort ||
           button == QMessageBox::No || button == QMessageBox::Close;
}

// The answer a box gives when nobody is there to answer it: its default,
// else the button that declines.
QMessageBox::StandardButton fallbackButton(QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton)
{
    // For example, Yes|No with no default gives No, Ok alone gives Ok, and Yes alone with no
    // default gives NoButton.
    if (defaultButton != QMessageBox::NoButton)
        return defaultButton;
    for (QMessageBox::StandardButton button : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ok}) {
        if (buttons.testFlag(button))
            return button;
    }
    return QMessageBox::NoButton;
}

// Outcome of looking for a queued answer for one call.
enum class Outcome { Answered, Unanswered, ShowReal };

// The caller holds state.mutex; the message is also printed through qWarning.
void noteError(SeamState& state, const QString& message)
{
    state.errors.append(message);
    qWarning("%s", qPrintable(message));
}

// Takes the next answer for the call, or decides between the real dialog and
// (in strict mode) the fallback. Records the call in both cases.
Outcome takeAnswer(ModalSeam::Call& call, Answer& answer)
{
    SeamState& state = seam();
    // The lock lasts only until the outcome is known, so the real dialog later runs without it and
    // recordCall can lock again.
    QMutexLocker lock(&state.mutex);
    // A queued answer is used whether strict or not, and is taken even if it later proves not to
    // fit.
    if (!state.answers.isEmpty()) {
        answer = state.answers.dequeue();
        call.answeredFromQueue = true;
        return Outcome::Answered;
    }
    // Strict with an empty queue: no dialog appears, an error is noted and the caller falls back.
    if (state.strict) {
        noteError(state, QStringLiteral("ModalSeam: unexpected %1 \"%2\" (%3) with no queued answer")
                             .arg(QLatin1String(kindName(call.kind)), call.title, call.text));
        return Outcome::Unanswered;
    }
    return Outcome::ShowReal;
}

void recordCall(const ModalSeam::Call& call)
{
    SeamState& state = seam();
    QMutexLocker lock(&state.mutex);
    state.calls.append(call);
}

void answerMismatch(const ModalSeam::Call& call)
{
    SeamState& state = seam();
    QMutexLocker lock(&state.mutex);
    noteError(state, QStringLiteral("ModalSeam: the queued answer does not fit the %1 \"%2\" (%3)")
                         .arg(QLatin1String(kindName(call.kind)), call.title, call.text));
}

// About ignores the buttons and always reports Ok; Information and any kind not named here show an
// information box.
QMessageBox::StandardButton showRealBox(ModalSeam::Kind kind, QWidget* parent, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton)
{
    switch (kind) {
    case ModalSeam::Kind::Question:
        return QMessageBox::question(parent, title, text, buttons, defaultButton);
    case ModalSeam::Kind::Warning:
        return QMessageBox::warning(parent, title, text, buttons, defaultButton);
    case ModalSeam::Kind::Critical:
        return QMessageBox::critical(parent, title, text, buttons, defaultButton);
    case ModalSeam::Kind::About:
        QMessageBox::about(parent, title, text);
        return QMessageBox::Ok;
    default:
        return QMessageBox::information(parent, title, text, buttons, defaultButton);
    }
}

// The answer to a box: the queued one, the fallback of strict mode, or the
// real box's (showReal).
template <typename ShowReal> QMessageBox::StandardButton answerBox(ModalSeam::Call& call, ShowReal showReal)
{
    Answer answer;
    switch (takeAnswer(call, answer)) {
    case Outcome::ShowReal:
        call.button = showReal();
        break;
    case Outcome::Unanswered:
        call.button = fallbackButton(call.buttons, call.defaultButton);
        break;
    case Outcome::Answered:
        // The answer must be a button the box offers: a queued Yes for an Ok|Cancel box with no
        // default notes an error and yields Cancel, and a Text or Paths answer is refused
        // likewise.
        if (answer.type == Answer::Type::Button && call.buttons.testFlag(answer.button)) {
            call.button = answer.button;
        } else {
            answerMismatch(call);
            call.button = fallbackButton(call.buttons, call.defaultButton);
        }
        break;
    }
    // Every outcome is logged, mismatches and fallbacks included, with the button the caller gets.
    recordCall(call);
    return call.button;
}

QMessageBox::StandardButton box(ModalSeam::Kind kind, QWidget* parent, const QString& title, const QString& text,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    ModalSeam::Call call;
    call.kind = kind;
    call.title = title;
    call.text = text;
    call.buttons = buttons;
    call.defaultButton = defaultButton;
    // The real box is shown only when no answer is queued and strict mode is off.
    return answerBox(call, [&] { return showRealBox(kind, parent, title, text, buttons, defaultButton); });
}

ModalSeam::Kind kindOfIcon(QMessageBox::Icon icon)
{
    // Icons other than Question, Warning and Critical, NoIcon included, count as Information.
    switch (icon) {
    case QMessageBox::Question:
        return ModalSeam::Kind::Question;
    case QMessageBox::Warning:
        return ModalSeam::Kind::Warning;
    case QMessageBox::Critical:
        return ModalSeam::Kind::Critical;
    default:
        return ModalSeam::Kind::Information;
    }
}

// The items an item prompt offers, and whether it takes only those.
struct Choices
{
    QStringList items;
    bool onlyItems = false;
};

// Whether a queued answer of strings fits its call: one string unless the
// call takes several, and one of the items when only those can be chosen.
bool fitsCall(const Answer& answer, bool acceptsSeveral, const Choices& choices)
{
    // For example, the paths a.txt and b.txt fit an open-files dialog but not an open-file dialog,
    // and an empty Paths list fits only a call that takes several, where it reads as cancel.
    if (answer.type == Answer::Type::Paths && !acceptsSeveral && answer.strings.size() != 1)
        return false;
    // Where only items may be chosen, the answer must be exactly one of them: queuing x for an
    // item prompt offering a and b is refused.
    return !choices.onlyItems || (answer.strings.size() == 1 && choices.items.contains(answer.strings.constFirst()));
}

// File dialogs and text and item prompts: the answer is a list of strings,
// empty when cancelled.
template <typename ShowReal>
QStringList chooser(ModalSeam::Kind kind, const QString& title, const QString& text, const QString& directory,
                    const QString& filter, bool acceptsSeveral, ShowReal showReal, const Choices& choices = {})
{
    ModalSeam::Call call;
    call.kind = kind;
    call.title = title;
    call.text = text;
    call.directory = directory;
    call.filter = filter;
    call.items = choices.items;
    Answer answer;
    switch (takeAnswer(call, answer)) {
    case Outcome::ShowReal:
        call.paths = showReal();
        break;
    case Outcome::Unanswered:
        // Strict with nothing queued leaves paths empty, which every caller reads as cancelled.
        break;
    case Outcome::Answered:
        // A button answer can only cancel: one that isCancelButton accepts cancels quietly, any
        // other notes an error; paths stay empty either way.
        if (answer.type == Answer::Type::Button) {
            if (!isCancelButton(answer.button))
                answerMismatch(call);
        } else if (!fitsCall(answer, acceptsSeveral, choices)) {
            answerMismatch(call);
        } else {
            call.paths = answer.strings;
        }
        break;
    }
    // Logged with the strings the caller gets, empty on cancel or mismatch.
    recordCall(call);
    return call.paths;
}

void enqueue(const Answer& answer)
{
    SeamState& state = seam();
    QMutexLocker lock(&state.mutex);
    state.answers.enqueue(answer);
}

} // namespace

QMessageBox::StandardButton ModalSeam::question(QWidget* parent, const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    return box(Kind::Question, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton ModalSeam::information(QWidget* parent, const QString& title, const QString& text,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton)
{
    return box(Kind::Information, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton ModalSeam::warning(QWidget* parent, const QString& title, const QString& text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton)
{
    return box(Kind::Warning, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton ModalSeam::critical(QWidget* parent, const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    return box(Kind::Critical, parent, title, text, buttons, defaultButton);
}

void ModalSeam::about(QWidget* parent, const QString& title, const QString& text)
{
    // Ok is both the only button and the default, so a queued Ok fits and the strict fallback is
    // Ok as well.
    box(Kind::About, parent, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

QMessageBox::StandardButton ModalSeam::exec(QMessageBox& shown)
{
    Call call;
    call.kind = kindOfIcon(shown.icon());
    call.title = shown.windowTitle();
    call.text = shown.text();
    call.buttons = shown.standardButtons();
    // Only a standard default button is recorded; standardButton gives NoButton for a custom one.
    call.defaultButton = shown.defaultButton() ? shown.standardButton(shown.defaultButton()) : QMessageBox::NoButton;
    return answerBox(call, [&] {
        const auto button = QMessageBox::StandardButton(shown.exec());
        // What it said as it closed: it may have changed while it was open.
        call.text = shown.text();
        return button;
    });
}

QString ModalSeam::getOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                                   QString* selectedFilter, QFileDialog::Options options)
{
    const QStringList chosen = chooser(Kind::OpenFileName, caption, QString(), dir, filter, false, [&] {
        const QString path = QFileDialog::getOpenFileName(parent, caption, dir, filter, selectedFilter, options);
        // An empty path from the dialog becomes an empty list, the same as a cancel; value(0)
        // turns that back into an empty string.
        return path.isEmpty() ? QStringList() : QStringList{path};
    });
    return chosen.value(0);
}

QStringList ModalSeam::getOpenFileNames(QWidget* parent, const QString& caption, const QString& dir,
                                        const QString& filter, QString* selectedFilter, QFileDialog::Options options)
{
    // The only file dialog that accepts a queued Paths answer of several or no paths.
    return chooser(Kind::OpenFileNames, caption, QString(), dir, filter, true, [&] {
        return QFileDialog::getOpenFileNames(parent, caption, dir, filter, selectedFilter, options);
    });
}

QString ModalSeam::getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                                   QString* selectedFilter, QFileDialog::Options options)
{
    const QStringList chosen = chooser(Kind::SaveFileName, caption, QString(), dir, filter, false, [&] {
        const QString path = QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter, options);
        return path.isEmpty() ? QStringList() : QStringList{path};
    });
    return chosen.value(0);
}

QString ModalSeam::getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir,
                                        QFileDialog::Options options)
{
    const QStringList chosen = chooser(Kind::ExistingDirectory, caption, QString(), dir, QString(), false, [&] {
        const QString path = QFileDialog::getExistingDirectory(parent, caption, dir, options);
        return path.isEmpty() ? QStringList() : QStringList{path};
    });
    return chosen.value(0);
}

QString ModalSeam::getText(QWidget* parent, const QString& title, const QString& label, QLineEdit::EchoMode mode,
                           const QString& text, bool* ok, Qt::WindowFlags flags, Qt::InputMethodHints inputMethodHints)
{
    bool accepted = false;
    const QStringList chosen = chooser(Kind::Text, title, label, QString(), QString(), false, [&] {
        const QString entered =
            QInputDialog::getText(parent, title, label, mode, text, &accepted, flags, inputMethodHints);
        return accepted ? QStringList{entered} : QStringList();
    });
    // ok follows the strings alone, so a queued empty text counts as entered: ok is true and the
    // result is empty.
    if (ok)
        *ok = !chosen.isEmpty();
    return chosen.value(0);
}

int ModalSeam::getInt(QWidget* parent, const QString& title, const QString& label, int value, int minValue,
                      int maxValue, int step, bool* ok, Qt::WindowFlags flags)
{
    const QStringList chosen = chooser(Kind::Integer, title, label, QString(), QString(), false, [&] {
        bool accepted = false;
        const int entered =
            QInputDialog::getInt(parent, title, label, value, minValue, maxValue, step, &accepted, flags);
        // The number goes through text like every other answer and is read back below.
        return accepted ? QStringList{QString::number(entered)} : QStringList();
    });
    bool isNumber = false;
    // A cancel leaves isNumber false, so ok is false and value comes back; a queued 150 with a
    // maximum of 100, or a queued abc, is turned down the same way.
    const int number = chosen.isEmpty() ? value : chosen.constFirst().toInt(&isNumber);
    const bool accepted = isNumber && number >= minValue && number <= maxValue;
    if (ok)
        *ok = accepted;
    return accepted ? number : value;
}

QString ModalSeam::getItem(QWidget* parent, const QString& title, const QString& label, const QStringList& items,
                           int current, bool editable, bool* ok, Qt::WindowFlags flags,
                           Qt::InputMethodHints inputMethodHints)
{
    const auto showReal = [&] {
        bool accepted = false;
        const QString chosen =
            QInputDialog::getItem(parent, title, label, items, current, editable, &accepted, flags, inputMethodHints);
        return accepted ? QStringList{chosen} : QStringList();
    };
    const QStringList chosen =
        chooser(Kind::Item, title, label, QString(), QString(), false, showReal, Choices{items, !editable});
    if (ok)
        *ok = !chosen.isEmpty();
    return chosen.value(0);
}

QColor ModalSeam::getColor(const QColor& initial, QWidget* parent, const QString& title)
{
    const QStringList chosen = chooser(Kind::Color, title, QString(), QString(), QString(), false, [&] {
        const QColor color = QColorDialog::getColor(initial, parent, title);
        // The colour is kept as its name, #rrggbb, which leaves out alpha; a queued text is parsed
        // back by QColor::fromString, and one that does not parse gives an invalid colour.
        return color.isValid() ? QStringList{color.name()} : QStringList();
    });
    if (chosen.isEmpty())
        return QColor();
    return QColor::fromString(chosen.constFirst());
}

void ModalSeam::queueAnswer(QMessageBox::StandardButton button)
{
    Answer answer;
    answer.type = Answer::Type::Button;
    answer.button = button;
    enqueue(answer);
}

// One string in a Text answer, so it fits any file dialog or prompt, subject to an item prompt's
// items.
void ModalSeam::queueAnswer(const QString& pathOrText)
{
    Answer answer;
    answer.type = Answer::Type::Text;
    answer.strings = QStringList{pathOrText};
    enqueue(answer);
}

// A Paths answer of exactly one path also fits single-path dialogs.
void ModalSeam::queueAnswer(const QStringList& paths)
{
    Answer answer;
    answer.type = Answer::Type::Paths;
    answer.strings = paths;
    enqueue(answer);
}

// A test can check this reaches 0 to know every queued answer was consumed.
int ModalSeam::pendingAnswers()
{
    SeamState& state = seam();
    QMutexLocker lock(&state.mutex);
    return int(state.answers.size());
}

void ModalSeam::setStrict(bool strict)
{
    SeamState& state = seam();
    QMutexLocker lock(&state.mutex);
    state.strict = strict;
}

bool ModalSeam::isStrict()
{
    SeamState& state = seam();
    QMutexLocker lock(&state.mutex);
    return state.strict;
}

QList<ModalSeam::Call> ModalSeam::calls()
{
    SeamState& state = seam();
    QMutexLocker lock(&state.mutex);
    return state.calls;
}

// A default Call when nothing has been logged yet.
ModalSeam::Call ModalSeam::lastCall()
{
    SeamState& state = seam();
    QMutexLocker lock(&state.mutex);
    return state.calls.isEmpty() ? Call() : state.calls.last();
}

QStringList ModalSeam::errors()
{
    SeamState& state = seam();
    QMutexLocker lock(&state.mutex);
    return state.errors;
}

// Clears answers, log and errors and turns strict mode off, so each test can start from nothing.
void ModalSeam::reset()
{
    SeamState& state = seam();
    QMutexLocker lock(&state.mutex);
    state.answers.clear();
    state.calls.clear();
    state.errors.clear();
    state.strict = false;
}
