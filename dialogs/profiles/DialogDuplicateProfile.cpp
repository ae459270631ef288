/*
 * Lists the keywords of the profile chosen in the source combo as ticked entries, rebuilt at each
 * change of source. OK refuses an empty address box or a list with nothing ticked. Otherwise it
 * keeps the ticked keywords and the typed address lines, each with repeats dropped, for the
 * caller. The engine keys are not kept: engineList asks the store for the combo's current profile
 * at each call.
 */
#include "dialogs/profiles/DialogDuplicateProfile.h"

#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "dialogs/keywords/TypedLines.h"
#include "dialogs/profiles/CheckableList.h"
#include "gui/ModalSeam.h"

#include "ui_DialogDuplicateProfile.h"

DialogDuplicateProfile::DialogDuplicateProfile(ProfileSession* session, QWidget* parent)
    : StoringDialog(parent), ui(std::make_unique<Ui_DialogDuplicateProfile>()), m_session(session)
{
    ui->setupUi(this);
    // Connected before the combo is filled: its first entry becoming current
    // fills the keyword list.
    connect(ui->comboBoxFromProfile, &QComboBox::currentIndexChanged, this,
            [this](int index) { slotProfileChanged(ui->comboBoxFromProfile->itemText(index)); });
    ui->comboBoxFromProfile->addItems(m_session->profileUrls());
}

DialogDuplicateProfile::~DialogDuplicateProfile() = default;

QStringList DialogDuplicateProfile::profilesList() const
{
    return newProfileUrls;
}

QStringList DialogDuplicateProfile::keywordList() const
{
    return selectedKeywords;
}

QStringList DialogDuplicateProfile::engineList()
{
    // Without a profile in the combo there is no source, and the store is not asked.
    if (ui->comboBoxFromProfile->count() == 0)
        return {};
    return m_session->store()->fullEngineListByProject(ui->comboBoxFromProfile->currentText());
}

void DialogDuplicateProfile::slotProfileChanged(const QString& url)
{
    if (url.isEmpty())
        return;
    // Cleared first, so the list only ever shows one source's keywords.
    ui->listWidgetSelectKeywords->clear();
    CheckableList::appendChecked(ui->listWidgetSelectKeywords, m_session->keywordNames(url));
}

void DialogDuplicateProfile::on_pushButtonSelectAll_clicked()
{
    CheckableList::setAllChecked(ui->listWidgetSelectKeywords, true);
}

void DialogDuplicateProfile::on_pushButtonUnselectAll_clicked()
{
    CheckableList::setAllChecked(ui->listWidgetSelectKeywords, false);
}

void DialogDuplicateProfile::on_pushButtonOK_clicked()
{
    // Only a wholly empty box is refused; a box of blank lines passes this test.
    if (ui->textEditNewProfilesUrl->toPlainText().isEmpty()) {
        ModalSeam::information(this, tr("Empty Profiles URL"), tr("Please enter the profiles URL first!"),
                               QMessageBox::Ok);
        ui->textEditNewProfilesUrl->setFocus(Qt::OtherFocusReason);
        return;
    }
    selectedKeywords = CheckableList::checkedTexts(ui->listWidgetSelectKeywords);
    if (selectedKeywords.isEmpty()) {
        ModalSeam::information(this, tr("Empty Keywords"), tr("Please select the keywords first!"), QMessageBox::Ok);
        ui->listWidgetSelectKeywords->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Repeats are dropped after the check, so the list left here is never empty.
    selectedKeywords.removeDuplicates();
    newProfileUrls = TypedLines::allLines(ui->textEditNewProfilesUrl);
    // The first of each repeat is kept; addresses that differ only in case or in blanks both stay.
    newProfileUrls.removeDuplicates();
    accept();
}

void DialogDuplicateProfile::on_pushButtonCancel_clicked()
{
    reject();
}
