/*
 * Runs the notes window over the session's profiles and the SqlDb store. Choosing a profile, a
 * keyword or a day calls showProfileDay or slotSwitchKeywordSelection. These read the note table
 * at once and hand the slower result-row reads to BackgroundReads, whose callbacks check
 * m_dayRequest or the selected profile before they touch the view. The add, edit and remove
 * buttons, and chart points through the installed handler, go through runFlow. runFlow hands the
 * selected profile and day to PointNoteCommands, with askInNoteEditor as the editor, and shows the
 * day again afterwards.
 */
#include "dialogs/notes/DialogManageNote.h"

#include "core/ProgramClock.h"
#include "core/session/ProfileNoteService.h"
#include "core/session/ProfileSession.h"
#include "core/store/DamageWatch.h"
#include "core/store/SqlDb.h"
#include "dialogs/calendar/MyCalendar.h"
#include "dialogs/notes/DialogAddNodeNote.h"
#include "dialogs/storereads/BackgroundReads.h"
#include "gui/ModalSeam.h"
#include "gui/ReadFailureLine.h"

#include "ui_DialogManageNote.h"

namespace {

// The store reads days in this form and the flows receive them in it: four-digit year, then month
// and day, each zero padded.
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

} // namespace

DialogManageNote::DialogManageNote(ProfileSession* session, QWidget* parent)
    : QDialog(parent), ui(new Ui_DialogManageNote), m_session(session)
{
    ui->setupUi(this);
    // Stretch 1 to 2: the second pane gets twice the spare space of the first.
    ui->splitter->setStretchFactor(0, 1);
    ui->splitter->setStretchFactor(1, 2);
    showDescription();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Profile notes are the only kind the user can reach.
    ui->groupBoxNoteMode->hide();
    ui->groupBoxKeywords->hide();
    // Opens on ProgramClock's today.
    ui->calendarWidget->setSelectedDate(ProgramClock::today());

    connect(ui->comboBoxProfile, &QComboBox::currentTextChanged, this, &DialogManageNote::slotSwitchProfileSelection);
    connect(ui->listWidgetKeywordList, &QListWidget::currentTextChanged, this,
            &DialogManageNote::slotSwitchKeywordSelection);
    connect(ui->calendarWidget, &QCalendarWidget::selectionChanged, this, &DialogManageNote::slotDateSelectionChanged);
    // Toggling keyword mode, on or off, refills the keyword list, sorted, for the selected
    // profile.
    connect(ui->radioButtonKeywordMode, &QRadioButton::toggled, this, &DialogManageNote::fillKeywordsForProfile);

    // This runs while the selector is still empty, so it only clears the view. Adding the profiles
    // next fires currentTextChanged with the first one, which then shows its day.
    slotSwitchProfileSelection(ui->comboBoxProfile->currentText());
    profileList = m_session->profileUrls();
    ui->comboBoxProfile->addItems(profileList);
}

DialogManageNote::~DialogManageNote()
{
    delete ui;
}

void DialogManageNote::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // retranslateUi puts the form's own text back into the description label, so the
        // description is set again here.
        showDescription();
    }
}

void DialogManageNote::showDescription()
{
    ui->labelNoteFeatureDescription->setText(
        tr("Keep your own SEO note with Quorvane's Note feature. See how your SEO effort affects your keyword "
           "rankings and learn SEO from your own experience.  Your note will appear when you moving your mouse over "
           "the node in the ranking chart.  This allows you track why your keyword position goes up or down."));
}

void DialogManageNote::setNoteMode(const QString& mode)
{
    // An exact, case-sensitive match: "profile" counts as keyword mode.
    const bool profileMode = mode == QLatin1String("Profile");
    ui->groupBoxKeywords->setHidden(profileMode);
    ui->labelNoteFeatureDescription->setVisible(profileMode);
}

void DialogManageNote::setProfileList(const QStringList& profiles)
{
    if (profiles.isEmpty())
        return;
    // clear() and addItems() each fire currentTextChanged, so the day view follows the new first
    // profile.
    ui->comboBoxProfile->clear();
    ui->comboBoxProfile->addItems(profiles);
    // Kept in the selector's row order; setCurrentProfile looks rows up in it.
    profileList = profiles;
    showMarks(selectedProfile());
}

void DialogManageNote::setCurrentProfile(const QString& url)
{
    ui->comboBoxProfile->setCurrentIndex(int(profileList.indexOf(url)));
}

void DialogManageNote::setNoteDate(const QDate& date)
{
    ui->calendarWidget->setSelectedDate(date);
}

QString DialogManageNote::currentDate() const
{
    return ui->calendarWidget->selectedDate().toString(kDayFormat);
}

QString DialogManageNote::selectedProfile() const
{
    return ui->comboBoxProfile->currentText();
}

bool DialogManageNote::isKeywordMode() const
{
    return ui->radioButtonKeywordMode->isChecked();
}

QStringList DialogManageNote::dateList()
{
    SqlDb* store = SqlDb::instance();
    const QString profile = selectedProfile();
    // Reads both lists synchronously and bypasses the cache that showMarks fills.
    QStringList days = store->noteDateListForProfile(profile) + store->oldNoteDateListForProfile(profile);
    days.removeDuplicates();
    return days;
}

void DialogManageNote::showMarks(const QString& profile)
{
    SqlDb* store = SqlDb::instance();
    // The note table days come at once; the cached result-row days join them only once they have
    // been read.
    QStringList days = store->noteDateListForProfile(profile);
    days.append(m_resultNoteDays.value(profile));
    days.removeDuplicates();
    ui->calendarWidget->setNoteDateList(days);
    // An empty profile is never read, and each profile is read at most once per window.
    if (profile.isEmpty() || m_resultNoteDaysAsked.contains(profile))
        return;
    // The profile is marked before posting, so calls made while the read is under way post nothing
    // more.
    m_resultNoteDaysAsked.insert(profile);
    BackgroundReads::post(
        this, [store, profile] { return store->oldNoteDateListForProfile(profile); },
        [this, profile](const QStringList& resultNoteDays) {
            m_resultNoteDays.insert(profile, resultNoteDays);
            // Redrawn only if the window still shows this profile in profile mode. The repeated
            // showMarks finds the profile in the asked set and posts no further read.
            if (!isKeywordMode() && selectedProfile() == profile)
                showMarks(profile);
        });
}

void DialogManageNote::slotSwitchProfileSelection(const QString& profileName)
{
    if (isKeywordMode()) {
        listKeywordsOf(profileName);
        return;
    }
    showProfileDay(profileName);
}

void DialogManageNote::slotDateSelectionChanged()
{
    if (!isKeywordMode()) {
        showProfileDay(selectedProfile());
        return;
    }
    if (const QListWidgetItem* keyword = ui->listWidgetKeywordList->currentItem())
        slotSwitchKeywordSelection(keyword->text());
}

void DialogManageNote::showProfileDay(const QString& profile)
{
    // Every call takes a new number, so an answer meant for an earlier day or profile is ignored.
    const int request = ++m_dayRequest;
    // Cleared here, and set again only if this call posts a read.
    m_dayReadPending = false;
    ui->textEditNoteContent->clear();
    // The watch spans the reads below; tell() turns what it saw into the message and the unread
    // flag.
    const DamageWatch reads;
    showMarks(profile);
    SqlDb* store = SqlDb::instance();
    const QString day = currentDate();
    const QString content = profile.isEmpty() ? QString() : store->noteForProfile(profile, day);
    // Notes that could not be read are no notes: the window says so, and
    // no result-row notes are taken over as the day's note.
    const bool unread = ui->labelReadFailure->tell(reads, tr("The notes could not be read."));
    // Without a profile there is no day to show, and nothing is written.
    if (profile.isEmpty() || unread)
        return;
    // A note-table note wins; result-row notes are looked up only when the day has none.
    if (!content.isEmpty()) {
        ui->textEditNoteContent->setPlainText(content);
        return;
    }
    // runFlow reads this flag to know whether a reply it drops was still on its way.
    m_dayReadPending = true;
    BackgroundReads::post(
        this, [store, profile, day] { return store->oldNoteContentForProfile(profile, day); },
        [this, request, profile, day](const QString& resultNotes) {
            // A later showProfileDay or runFlow has moved the counter on.
            if (request != m_dayRequest)
                return;
            m_dayReadPending = false;
            // With no result-row notes, nothing is written and the editor stays empty.
            if (resultNotes.isEmpty())
                return;
            // The day's result-row notes become its note (written only when
            // the day has no note row yet).
            m_session->notes()->add(profile, day, resultNotes);
            ui->textEditNoteContent->setPlainText(resultNotes);
        });
}

void DialogManageNote::fillKeywordsForProfile()
{
    QStringList keywords = m_session->keywordNames(selectedProfile());
    // Sorted here, whereas listKeywordsOf keeps the session's order and selects the first row.
    keywords.sort();
    ui->listWidgetKeywordList->clear();
    ui->listWidgetKeywordList->addItems(keywords);
}

void DialogManageNote::listKeywordsOf(const QString& profile)
{
    ui->listWidgetKeywordList->clear();
    ui->listWidgetKeywordList->addItems(m_session->keywordNames(profile));
    if (ui->listWidgetKeywordList->count() > 0)
        ui->listWidgetKeywordList->setCurrentRow(0);
}

void DialogManageNote::slotSwitchKeywordSelection(const QString& keywordName)
{
    SqlDb* store = SqlDb::instance();
    const QString profile = selectedProfile();
    ui->textEditNoteContent->clear();
    // Keyword mode reads everything synchronously and has no request counter.
    ui->calendarWidget->setNoteDateList(store->noteDateListForKeyword(profile, keywordName));
    ui->textEditNoteContent->setPlainText(
        store->noteForKeyword(profile, keywordName, ui->calendarWidget->selectedDate()));
}

bool DialogManageNote::runFlow(const Flow& flow)
{
    const QString profile = selectedProfile();
    // A note without a profile could never be found again.
    if (profile.isEmpty()) {
        ModalSeam::information(this, tr("Manage Note"), tr("Please choose a profile first."), QMessageBox::Ok);
        return false;
    }
    // A day read still on its way would take the day over while the user
    // is asked; it is dropped and the day shown again afterwards.
    const bool dayWasPending = m_dayReadPending;
    // Moves the counter past any pending reply, so that reply is dropped when it arrives.
    ++m_dayRequest;
    m_dayReadPending = false;
    const bool written = flow(profile, currentDate());
    // Example: the user opens Add while the result-row read runs, then cancels. written is false
    // but dayWasPending is true, so the day is read again.
    if (written || dayWasPending)
        slotSwitchProfileSelection(selectedProfile());
    return written;
}

bool DialogManageNote::addNote()
{
    // The static editor is passed as a function pointer; removeNote asks without it.
    return runFlow([this](const QString& profile, const QString& day) {
        return PointNoteCommands::addNote(this, profile, day, &DialogManageNote::askInNoteEditor);
    });
}

bool DialogManageNote::editNote()
{
    return runFlow([this](const QString& profile, const QString& day) {
        return PointNoteCommands::editNote(this, profile, day, &DialogManageNote::askInNoteEditor);
    });
}

bool DialogManageNote::removeNote()
{
    return runFlow([this](const QString& profile, const QString& day) {
        return PointNoteCommands::removeNote(this, profile, day);
    });
}

bool DialogManageNote::askInNoteEditor(QWidget* parent, const PointNoteCommands::NoteQuestion& question,
                                       QString* content)
{
    // Parented to whichever widget asks, which need not be this window.
    DialogAddNodeNote editor(parent);
    editor.setWindowTitle(question.title);
    // Edit mode starts from *content; add mode starts empty.
    if (question.command == PointNoteCommands::Command::Edit)
        editor.changeUiToEditModule(*content);
    editor.setLabelText(question.label);
    // A text the data file does not take stays in the open editor.
    editor.setStoreStep([&] { return question.store(&editor, editor.noteContent()); });
    // A rejected editor returns false and leaves *content as it was.
    if (editor.exec() != QDialog::Accepted)
        return false;
    *content = editor.noteContent();
    return true;
}

void DialogManageNote::on_pushButtonOk_clicked()
{
    // The caller refreshes its views on Rejected, which is how this closes.
    reject();
}

void DialogManageNote::on_toolButtonAddProfileNote_clicked()
{
    addNote();
}

void DialogManageNote::on_toolButtonEditProfileNote_clicked()
{
    editNote();
}

void DialogManageNote::on_toolButtonRemoveProfileNote_clicked()
{
    removeNote();
}

bool DialogManageNote::runPointNoteCommand(ProfileSession* session, PointNoteCommands::Command command,
                                           const QString& profileUrl, const QDate& day)
{
    // Parentless and on the stack; it lives only for this call.
    DialogManageNote manager(session, nullptr);
    manager.setNoteMode(QStringLiteral("Profile"));
    // The constructor filled profileList, so the point's address selects its row, and the
    // selector's change shows that profile's day.
    manager.setCurrentProfile(profileUrl);
    // A date that differs from the current one fires selectionChanged, which shows the point's
    // day.
    manager.setNoteDate(day);
    bool written = false;
    switch (command) {
    case PointNoteCommands::Command::Add:
        written = manager.addNote();
        break;
    case PointNoteCommands::Command::Edit:
        written = manager.editNote();
        break;
    case PointNoteCommands::Command::Remove:
        written = manager.removeNote();
        break;
    }
    // The window opens only after a write, and then stays until the user closes it; otherwise it
    // is destroyed without being shown.
    if (written)
        manager.exec();
    return written;
}

void DialogManageNote::installPointNoteHandler(ProfileSession* session)
{
    // The session pointer is captured as given and must outlive the last call of the handler.
    PointNoteCommands::setHandler([session](PointNoteCommands::Command command, const QString& url, const QDate& day) {
        return runPointNoteCommand(session, command, url, day);
    });
}
