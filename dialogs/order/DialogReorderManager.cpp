/*
 * Reads every stored profile and its keyword list into keywordOrders when the window opens, then
 * lets the user drag both lists into a new order. Choosing a profile first files the keyword list
 * on screen under the profile shown before, then shows the order kept for the new one. OK files
 * the last shown list before accepting, so the caller can read sortedProfilesList and
 * sortedKeywordsList afterwards. A read that met damage lists nothing and disables OK.
 */
#include "dialogs/order/DialogReorderManager.h"

#include "core/options/ProgramOptions.h"
#include "core/store/DamageWatch.h"
#include "core/store/SqlDb.h"
#include "gui/ReadFailureLine.h"

#include "ui_DialogReorderManager.h"

namespace {

// The value of the profile-order option that orders by the stored sort ids.
constexpr int kCustomisedOrder = 2;

QStringList textsOf(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

} // namespace

DialogReorderManager::DialogReorderManager(QWidget* parent)
    : StoringDialog(parent), ui(std::make_unique<Ui_DialogReorderManager>())
{
    ui->setupUi(this);
    ui->labelSortNote->setText(
        tr("Note: The sort profiles settings is not in Customized Mode, to make the sort settings work, you should "
           "set the sort by settings in this Options dialog:                                        On main window, "
           "click menu Options -> General, then set the Sort profile list by to Customized."));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->splitter->setStretchFactor(0, 1);
    ui->splitter->setStretchFactor(1, 2);
    // The note shows for every option value except the customised one.
    ui->labelSortNote->setVisible(ProgramOptions::instance()->getSortProfileListBy() != kCustomisedOrder);

    readOrders();
    connect(ui->listWidgetProfilesList, &QListWidget::currentTextChanged, this,
            &DialogReorderManager::profileSelectionChanged);
}

DialogReorderManager::~DialogReorderManager() = default;

void DialogReorderManager::readOrders()
{
    // The stored customised order it edits, not the loaded one: that one
    // follows whatever profile order the option chooses.
    SqlDb* store = SqlDb::instance();
    const DamageWatch reads;
    const QStringList profiles = store->profilesList();
    for (const QString& url : profiles)
        keywordOrders.insert(url, store->keywordsListInProfile(url));
    // Orders read in part are no orders to put right: nothing is listed,
    // and there is nothing to save.
    if (ui->labelReadFailure->tell(reads, tr("The profiles and their keywords could not be read."))) {
        // Cleared so that sortedKeywordsList yields nothing built from a partial read.
        keywordOrders.clear();
        ui->pushButtonOK->setEnabled(false);
        return;
    }
    ui->listWidgetProfilesList->addItems(profiles);
}

QStringList DialogReorderManager::sortedProfilesList() const
{
    return textsOf(ui->listWidgetProfilesList);
}

QStringList DialogReorderManager::currentKeywordsList() const
{
    return textsOf(ui->listWidgetKeywordsList);
}

QHash<int, QStringList> DialogReorderManager::sortedKeywordsList() const
{
    QHash<int, QStringList> orders;
    const QStringList profiles = sortedProfilesList();
    for (int position = 0; position < profiles.size(); ++position) {
        const auto order = keywordOrders.constFind(profiles.at(position));
        // A profile with no kept order is skipped, so its position is simply missing from the keys
        // rather than mapped to an empty list.
        if (order != keywordOrders.cend())
            orders.insert(position, *order);
    }
    return orders;
}

void DialogReorderManager::keepShownOrder()
{
    if (!shownProfile.isEmpty())
        keywordOrders.insert(shownProfile, currentKeywordsList());
}

void DialogReorderManager::profileSelectionChanged(const QString& text)
{
    // The list reports an empty text when it has no current item; returning keeps shownProfile and
    // its order untouched.
    if (text.isEmpty())
        return;
    // Must run before shownProfile changes, or the list on screen would be filed under the newly
    // chosen profile.
    keepShownOrder();
    shownProfile = text;
    ui->listWidgetKeywordsList->clear();
    ui->listWidgetKeywordsList->addItems(keywordOrders.value(text));
}

void DialogReorderManager::on_pushButtonOK_clicked()
{
    // Until here the last profile's dragged keywords live only in the list widget.
    keepShownOrder();
    accept();
}

void DialogReorderManager::on_pushButtonCancel_clicked()
{
    reject();
}
