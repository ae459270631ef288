#pragma once

#include "charts/PointNoteCommands.h"

#include <QDate>
#include <QDialog>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class ProfileSession;
class QEvent;
class Ui_DialogManageNote;

// The notes manager: a profile, a calendar marking the days that carry its
// notes, the chosen day's note and the commands to add, edit and remove it.
// A profile has at most one note a day (the note table). Notes that older
// data kept on single result rows are shown too, and the first time such a
// day is shown they become the day's profile note.
//
// The days of a profile's result-row notes and a day's result-row notes are
// read off the GUI thread (on a large profile they take a while); the marks
// and the text follow when they arrive. Writing happens here, on the GUI
// thread.
class DialogManageNote : public QDialog
{
    Q_OBJECT

public:
    // Lists the session's profiles and their keywords.
    explicit DialogManageNote(ProfileSession* session, QWidget* parent = nullptr);
    ~DialogManageNote() override;

    // "Profile" shows the description; anything else the keyword list.
    void setNoteMode(const QString& mode);
    // An empty list changes nothing; otherwise the selector lists these.
    void setProfileList(const QStringList& profiles);
    // An address not listed leaves no profile selected.
    void setCurrentProfile(const QString& url);
    void setNoteDate(const QDate& date);

    // The flows of the buttons for the selected profile and day; true only
    // when the note table was written.
    bool addNote();
    bool editNote();
    bool removeNote();

    // The days to mark for the selected profile: its notes' days, then its
    // result-row notes' days, each once. Reads them now.
    QStringList dateList();
    // The selected day, "yyyy-MM-dd".
    QString currentDate() const;

    // What a chart point's note command runs: the flow for the point's
    // profile and day in a manager of its own, which then stays open until
    // the user closes it. True when the note table was written.
    static bool runPointNoteCommand(ProfileSession* session, PointNoteCommands::Command command,
                                    const QString& profileUrl, const QDate& day);
    // Makes the chart points use the manager, over the session, from now on.
    static void installPointNoteHandler(ProfileSession* session);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void slotSwitchProfileSelection(const QString& profileName);
    void slotSwitchKeywordSelection(const QString& keywordName);
    void fillKeywordsForProfile();
    void slotDateSelectionChanged();
    void on_pushButtonOk_clicked();
    void on_toolButtonAddProfileNote_clicked();
    void on_toolButtonEditProfileNote_clicked();
    void on_toolButtonRemoveProfileNote_clicked();

private:
    using Flow = std::function<bool(const QString& profile, const QString& day)>;

    // The description is the form's only text set here, not by the form.
    void showDescription();
    bool isKeywordMode() const;
    QString selectedProfile() const;
    // The selected day of the profile: its note, or its result-row notes
    // taken over as its note.
    void showProfileDay(const QString& profile);
    // The calendar marks of the profile.
    void showMarks(const QString& profile);
    void listKeywordsOf(const QString& profile);
    // Runs a flow for the selected profile and day; refuses without a profile.
    bool runFlow(const Flow& flow);
    // The note flows' editor: the window's own, several lines long.
    static bool askInNoteEditor(QWidget* parent, const PointNoteCommands::NoteQuestion& question, QString* content);

    Ui_DialogManageNote* ui;
    ProfileSession* m_session;
    QStringList profileList;
    // Every day shown asks anew; an answer for an earlier one is dropped.
    int m_dayRequest = 0;
    bool m_dayReadPending = false;
    // The days of each profile's result-row notes once read (nothing here
    // changes them), and the profiles whose days are being read.
    QHash<QString, QStringList> m_resultNoteDays;
    QSet<QString> m_resultNoteDaysAsked;
};
