/*
 * Fills a source combo and a list of ticked entries with the session's profile addresses, and
 * shows the keywords of the combo's current profile in the text box. OK copies the box's non-empty
 * lines and the ticked profiles into the members the caller reads. When either part is missing, it
 * shows a message, moves the focus to that box and leaves the dialog open.
 */
#include "dialogs/profiles/DialogAddToMultipleProfiles.h"

#include "core/session/ProfileSession.h"
#include "dialogs/keywords/TypedLines.h"
#include "dialogs/profiles/CheckableList.h"
#include "gui/ModalSeam.h"

#include "ui_DialogAddToMultipleProfiles.h"

DialogAddToMultipleProfiles::DialogAddToMultipleProfiles(ProfileSession* session, QWidget* parent)
    : StoringDialog(parent), ui(std::make_unique<Ui_DialogAddToMultipleProfiles>()), m_session(session)
{
    ui->setupUi(this);
    // Connected before the combo is filled: its first entry becoming current
    // fills the keyword box.
    connect(ui->comboBoxProfile, &QComboBox::currentIndexChanged, this,
            [this](int index) { profileSelectionChanged(ui->comboBoxProfile->itemText(index)); });
    const QStringList profiles = m_session->profileUrls();
    ui->comboBoxProfile->addItems(profiles);
    // Every profile starts ticked, the source one included.
    CheckableList::appendChecked(ui->listWidgetSelectProfiles, profiles);
}

DialogAddToMultipleProfiles::~DialogAddToMultipleProfiles() = default;

QStringList DialogAddToMultipleProfiles::keywordsList()
{
    return newKeywords;
}

QStringList DialogAddToMultipleProfiles::profilesList()
{
    return targetProfiles;
}

void DialogAddToMultipleProfiles::profileSelectionChanged(const QString& profileName)
{
    // itemText gives an empty text for index -1, which the combo reports when it has no current
    // item; the box keeps its text then.
    if (profileName.isEmpty())
        return;
    TypedLines::show(ui->textEditSelectedKeywords, m_session->keywordNames(profileName));
}

void DialogAddToMultipleProfiles::on_pushButtonSelectAll_clicked()
{
    CheckableList::setAllChecked(ui->listWidgetSelectProfiles, true);
}

void DialogAddToMultipleProfiles::on_pushButtonUnselectAll_clicked()
{
    CheckableList::setAllChecked(ui->listWidgetSelectProfiles, false);
}

void DialogAddToMultipleProfiles::on_pushButtonOK_clicked()
{
    newKeywords = TypedLines::nonEmptyLines(ui->textEditSelectedKeywords);
    // Both lists are set before the checks, so a refused OK still changes what keywordsList and
    // profilesList return.
    targetProfiles = CheckableList::checkedTexts(ui->listWidgetSelectProfiles);
    // The second test refuses a box that holds only blanks, whatever nonEmptyLines returned for
    // it.
    if (newKeywords.isEmpty() || ui->textEditSelectedKeywords->toPlainText().trimmed().isEmpty()) {
        ModalSeam::information(this, tr("Keywords are Empty"), tr("Please select the keywords first!"),
                               QMessageBox::Ok);
        ui->textEditSelectedKeywords->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (targetProfiles.isEmpty()) {
        ModalSeam::information(this, tr("Profiles are Empty"), tr("Please select the profiles first!"),
                               QMessageBox::Ok);
        ui->listWidgetSelectProfiles->setFocus(Qt::OtherFocusReason);
        return;
    }
    accept();
}

void DialogAddToMultipleProfiles::on_pushButtonCancel_clicked()
{
    reject();
}
