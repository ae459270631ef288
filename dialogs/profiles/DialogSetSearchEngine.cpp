/*
 * Builds the engine tree through an EngineChooser and keeps each ticked variant's colour as the
 * background of column 1 of its row in the ticked list. setEngineColor parses a colour list text
 * into those backgrounds, and newEngineColor writes them back out, so between the two calls the
 * colours live only in the widgets. OK refuses an empty ticked list and asks for confirmation
 * before the engines are applied to all profiles.
 */
#include "dialogs/profiles/DialogSetSearchEngine.h"

#include "dialogs/profiles/EngineChooser.h"
#include "gui/ModalSeam.h"

#include "ui_DialogSetSearchEngine.h"

#include <QBrush>
#include <QColor>
#include <QEvent>

namespace {

constexpr int kColorColumn = 1;
const QLatin1Char kEntrySeparator(',');
const QLatin1Char kKeySeparator(':');

// The colour shown in the Color column of a row; invalid when it has none.
QColor colorOf(const QTreeWidgetItem* row)
{
    // The background role holds a QBrush; a row that was never coloured has no data there.
    const QVariant background = row->data(kColorColumn, Qt::BackgroundRole);
    if (!background.isValid())
        return QColor();
    const QBrush brush = background.value<QBrush>();
    // A brush with no style counts as no colour, even if it carries one.
    return brush.style() == Qt::NoBrush ? QColor() : brush.color();
}

} // namespace

DialogSetSearchEngine::DialogSetSearchEngine(QWidget* parent)
    : StoringDialog(parent), ui(std::make_unique<Ui_DialogSetSearchEngine>())
{
    ui->setupUi(this);
    ui->labelInstroSetEngine->setText(
        tr("Please note: the more search engines you select, the longer it takes to finalize the checking process."));
    m_chooser =
        new EngineChooser(EngineChooser::Widgets::inForm(this, ui->treeWidgetEngineList, ui->treeWidgetSettingEngines),
                          EngineChooser::PresetTrigger::OnChoice, this);
    m_chooser->offerRemoveFromTickedList();
    ui->treeWidgetSettingEngines->resizeColumnToContents(0);
}

DialogSetSearchEngine::~DialogSetSearchEngine() = default;

void DialogSetSearchEngine::setLabelTitle(const QString& title)
{
    ui->labelTitle->setText(title);
}

void DialogSetSearchEngine::tellReadFailure(const DamageWatch& reads, const QString& sentence)
{
    ui->labelReadFailure->tell(reads, sentence);
}

void DialogSetSearchEngine::setEngineList(const QStringList& keys)
{
    engineList = keys;
    m_chooser->buildTree(engineList);
}

void DialogSetSearchEngine::setEngineColor(const QString& colorList)
{
    QTreeWidget* list = ui->treeWidgetSettingEngines;
    // "k1:#ff0000,k2:#00ff00" gives two entries. Section 0 is the key and everything from section
    // 1 on is the colour, so "a:b:#fff" reads key "a" with the unreadable colour "b:#fff".
    for (const QString& entry : colorList.split(kEntrySeparator, Qt::SkipEmptyParts)) {
        const QString key = entry.section(kKeySeparator, 0, 0);
        const QColor color = QColor::fromString(entry.section(kKeySeparator, 1));
        if (!color.isValid())
            continue;
        // Every row whose key matches is coloured, so a key listed twice in the text ends up with
        // its last colour.
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            QTreeWidgetItem* item = list->topLevelItem(row);
            if (item->text(0) == key)
                item->setBackground(kColorColumn, color);
        }
    }
}

QStringList DialogSetSearchEngine::newEngineList() const
{
    return m_chooser->tickedKeys();
}

QString DialogSetSearchEngine::newEngineColor() const
{
    QStringList entries;
    const QTreeWidget* list = ui->treeWidgetSettingEngines;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list->topLevelItem(row);
        // Rows without a colour are left out, so they stay uncoloured when this text is read back.
        const QColor color = colorOf(item);
        if (color.isValid())
            entries.append(item->text(0) + kKeySeparator + color.name());
    }
    return entries.join(kEntrySeparator);
}

bool DialogSetSearchEngine::isApplyEnginesSettingsToAllProfiles() const
{
    return ui->checkBoxApplyEngineSettingsToAll->isChecked();
}

bool DialogSetSearchEngine::isApplyColorForAll() const
{
    return ui->checkBoxApplyColorForAll->isChecked();
}

void DialogSetSearchEngine::on_pushButtonSetColor_clicked()
{
    QTreeWidget* list = ui->treeWidgetSettingEngines;
    // The row is -1 when no row is current.
    if (list->currentIndex().row() < 0) {
        ModalSeam::information(this, tr("Select a SE Item"),
                               tr("Please choose a Selected Search Engine to set color first!"));
        return;
    }
    const QColor color = ModalSeam::getColor(Qt::white, nullptr);
    // Only a valid colour is applied; the colour dialog starts at white.
    if (color.isValid())
        list->currentItem()->setBackground(kColorColumn, color);
}

void DialogSetSearchEngine::on_pushButtonOk_clicked()
{
    if (ui->treeWidgetSettingEngines->topLevelItemCount() == 0) {
        ModalSeam::information(this, tr("Selection Error"),
                               tr("No search engines selected. Please select the search engines first!"));
        return;
    }
    // Asked only when apply-to-all is ticked; No, the default button, leaves the dialog open.
    if (isApplyEnginesSettingsToAllProfiles() &&
        ModalSeam::warning(this, tr("Apply to All Profiles"),
                           tr("Are you sure you want to apply this search engines for all the profiles?"),
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    accept();
}

void DialogSetSearchEngine::on_pushButtonCancel_clicked()
{
    reject();
}

void DialogSetSearchEngine::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
