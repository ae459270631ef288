/*
 * Shows the profiles read from a profile list file next to an engine chooser, and lists the
 * keywords of the selected profile. fillFileData() is meant to be called before the dialog is
 * shown: each list item carries its keywords at Qt::UserRole and its address at Qt::UserRole + 1,
 * and profilePairList keeps the same address and keyword pairs in file order for profilePairs().
 * OK checks the list, the store and the chooser; engineList() gives the ticked keys.
 */
#include "dialogs/profilefiles/DialogImportProfileFromFile.h"

#include "core/store/SqlDb.h"
#include "dialogs/profilefiles/ProfileListFile.h"
#include "dialogs/profiles/EngineChooser.h"
#include "gui/ModalSeam.h"

#include "ui_DialogImportProfileFromFile.h"

DialogImportProfileFromFile::DialogImportProfileFromFile(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui_DialogImportProfileFromFile>())
{
    ui->setupUi(this);
    // The right pane gets twice the stretch of the left one when the splitter is resized.
    ui->splitter->setStretchFactor(0, 1);
    ui->splitter->setStretchFactor(1, 2);
    m_chooser =
        new EngineChooser(EngineChooser::Widgets::inForm(this, ui->treeWidgetEngineList, ui->treeWidgetSettingEngines),
                          EngineChooser::PresetTrigger::OnChoice, this);
    m_chooser->buildTree();
    m_chooser->offerRemoveFromTickedList();
    connect(ui->listWidgetProfiles, &QListWidget::itemSelectionChanged, this,
            &DialogImportProfileFromFile::showKeywordsForProfile);
}

DialogImportProfileFromFile::~DialogImportProfileFromFile() = default;

void DialogImportProfileFromFile::fillFileData(const QString& text)
{
    for (const ProfileListFile::Entry& entry : ProfileListFile::read(text)) {
        auto* item = new QListWidgetItem(entry.shownName);
        item->setData(Qt::UserRole, entry.keywords);
        // The address the profile gets, for the existence check of OK.
        item->setData(Qt::UserRole + 1, entry.url);
        ui->listWidgetProfiles->addItem(item);
        // Lines with the same address are not merged; each gives its own item and pair.
        profilePairList.append({entry.url, entry.keywords});
    }
    // showKeywordsForProfile() lists the keywords of whichever item is current, so the first
    // profile's keywords appear once its row is current.
    if (ui->listWidgetProfiles->count() > 0)
        ui->listWidgetProfiles->setCurrentRow(0);
}

QList<QPair<QString, QStringList>> DialogImportProfileFromFile::profilePairs() const
{
    return profilePairList;
}

QStringList DialogImportProfileFromFile::engineList() const
{
    return m_chooser->tickedKeys();
}

void DialogImportProfileFromFile::showKeywordsForProfile()
{
    // Cleared first, so a lost selection leaves the keyword list empty.
    ui->listWidgetKeywords->clear();
    const QListWidgetItem* current = ui->listWidgetProfiles->currentItem();
    if (current)
        ui->listWidgetKeywords->addItems(current->data(Qt::UserRole).toStringList());
}

void DialogImportProfileFromFile::on_buttonBox_accepted()
{
    // The form's own connection has closed the dialog Accepted already; each
    // failing check says why and turns that into Rejected.
    if (ui->listWidgetProfiles->count() == 0) {
        ModalSeam::information(this, tr("Empty Profiles"), tr("Please choose a valid file to import profiles!"),
                               QMessageBox::Ok);
        reject();
    }
    QStringList stored;
    SqlDb* store = SqlDb::instance();
    for (int row = 0; row < ui->listWidgetProfiles->count(); ++row) {
        const QListWidgetItem* item = ui->listWidgetProfiles->item(row);
        // Existence is tested by the stored address, not by the shown name; the names are
        // HTML-escaped because the message is rich text joined with "<br>".
        if (store->isKeyProjectExist(item->data(Qt::UserRole + 1).toString()))
            stored.append(item->text().toHtmlEscaped());
    }
    if (!stored.isEmpty()) {
        ModalSeam::information(
            this, tr("Profile Exist"),
            tr("Please check your profile list, there are some profiles already exist:<br>%1").arg(stored.join(u',')),
            QMessageBox::Ok);
        reject();
    }
    // Every new profile needs at least one ticked engine variant, because engineList() is what the
    // caller creates them with.
    if (!m_chooser->hasTickedKeys()) {
        ModalSeam::information(this, tr("Selection Error"),
                               tr("No search engines selected. Please select the search engines first!"),
                               QMessageBox::Ok);
        reject();
    }
}
