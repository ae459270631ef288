/*
 * Shows two tables read from the data file: profiles with their category, and categories with
 * their profile count. Each button makes one store change through CategoryService, and StoreChange
 * warns when it fails. After any attempted change, showLists reads both tables again inside a
 * DamageWatch, so what is shown comes from the store and not from the window's own edits. Message
 * and choice boxes go through ModalSeam.
 */
#include "dialogs/categories/DialogManageProfileCategory.h"

#include "core/session/CategoryService.h"
#include "core/session/ProfileSession.h"
#include "core/store/DamageWatch.h"
#include "core/store/SqlDb.h"
#include "gui/ModalSeam.h"
#include "gui/ReadFailureLine.h"
#include "gui/StoreChange.h"
#include "gui/StoringTextPrompt.h"

#include "ui_DialogManageProfileCategory.h"

#include <QHeaderView>
#include <QTableWidget>

namespace {

// Rows of texts, one list per row in column order.
void fillTable(QTableWidget* table, const QStringList& headers, const QList<QStringList>& rows)
{
    // clear drops the header texts along with the items, so the labels are set after it. The row
    // count follows the new list, so rows left from a longer earlier list do not stay.
    table->clear();
    table->setHorizontalHeaderLabels(headers);
    table->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        const QStringList& texts = rows.at(row);
        for (int column = 0; column < texts.size(); ++column)
            table->setItem(row, column, new QTableWidgetItem(texts.at(column)));
    }
    // The last column keeps the rest of the width, also after a reload.
    for (int column = 0; column + 1 < table->columnCount(); ++column)
        table->resizeColumnToContents(column);
    table->horizontalHeader()->setStretchLastSection(true);
}

} // namespace

DialogManageProfileCategory::DialogManageProfileCategory(ProfileSession* session, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui_DialogManageProfileCategory>()), m_session(session)
{
    ui->setupUi(this);
    // Drops the title bar's context-help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Extra space is shared two to one between the splitter's first and second pane: 300 spare
    // pixels give 200 and 100.
    ui->splitter->setStretchFactor(0, 2);
    ui->splitter->setStretchFactor(1, 1);
    showLists();
    ui->tableWidgetProfileList->setColumnWidth(1, 100);
}

DialogManageProfileCategory::~DialogManageProfileCategory() = default;

void DialogManageProfileCategory::showLists()
{
    // One watch spans both loads, so damage met by either read is told once, by the call below.
    const DamageWatch reads;
    loadProfileList();
    loadCategoryList();
    // A list that could not be read shows nothing it read in part, and the
    // window says why.
    ui->labelReadFailure->tell(reads, tr("The categories could not be read."));
}

void DialogManageProfileCategory::loadProfileList()
{
    SqlDb* store = SqlDb::instance();
    QList<QStringList> rows;
    // One category read from the store per session profile, in the session's order.
    for (const QString& url : m_session->profileUrls())
        rows.append({url, store->categoryOfProfile(url)});
    fillTable(ui->tableWidgetProfileList, {tr("Profile"), tr("Category")}, rows);
}

void DialogManageProfileCategory::loadCategoryList()
{
    SqlDb* store = SqlDb::instance();
    QList<QStringList> rows;
    for (const QString& category : store->categoryList())
        rows.append({category, QString::number(store->profileCountInCategory(category))});
    fillTable(ui->tableWidgetCategoryList, {tr("Category"), tr("Profile Count")}, rows);
}

QStringList DialogManageProfileCategory::selectedProfiles() const
{
    // Every cell of a selected row is selected: each row counts once.
    const QTableWidget* table = ui->tableWidgetProfileList;
    QStringList urls;
    // Two selected rows of two columns give four items here and two addresses out. For each cell,
    // the column-0 item of its row is taken, and a row with no item there adds nothing.
    for (const QTableWidgetItem* item : table->selectedItems()) {
        const QTableWidgetItem* address = table->item(item->row(), 0);
        if (address && !urls.contains(address->text()))
            urls.append(address->text());
    }
    return urls;
}

bool DialogManageProfileCategory::hasSelectedProfiles(const QString& title)
{
    // Looks only at the selection, not at what selectedProfiles would return, so a selected row
    // with no address still passes.
    if (!ui->tableWidgetProfileList->selectedItems().isEmpty())
        return true;
    ModalSeam::information(this, title, tr("Please select some profiles first!"), QMessageBox::Ok);
    return false;
}

void DialogManageProfileCategory::setCategoryForSelectedProfiles(const QString& title, const QString& category)
{
    // Both callers check hasSelectedProfiles first, so this list holds at least one address unless
    // the selected rows have none.
    const QStringList profiles = selectedProfiles();
    StoreChange::runOrWarn(SqlDb::instance(), this, title, tr("The category of the profiles could not be saved."),
                           [&] { return CategoryService::of(SqlDb::instance())->setForProfiles(profiles, category); });
}

void DialogManageProfileCategory::on_toolButtonAddCategory_clicked()
{
    const QString title = tr("Add Category");
    // Blanks alone would be stored as a nameless category that no list shows.
    // Asked again, with what was typed, while the data file refuses it.
    StoringTextPrompt::ask(
        this, {title, tr("Please enter a category name:"), {}},
        [](const QString& typed) { return typed.trimmed().isEmpty(); },
        [&](const QString& typed) {
            return StoreChange::runOrWarn(SqlDb::instance(), this, title, tr("The category could not be saved."),
                                          [&] { return CategoryService::of(SqlDb::instance())->add(typed.trimmed()); });
        });
    // Reads both tables again however the prompt ended, stored or cancelled.
    showLists();
}

void DialogManageProfileCategory::on_toolButtonRemoveCategory_clicked()
{
    const QTableWidget* table = ui->tableWidgetCategoryList;
    const QTableWidgetItem* current = table->item(table->currentRow(), 0);
    // With no current row, item(-1, 0) gives null, and a current row need not be selected; either
    // way the user is asked to select first.
    if (table->selectedItems().isEmpty() || !current) {
        ModalSeam::information(this, tr("Remove Category"), tr("Please select a category first!"), QMessageBox::Ok);
        return;
    }
    const QString name = current->text();
    const auto answer =
        ModalSeam::question(this, tr("Remove Category"),
                            tr("Do you really want to remove this category: <b>%1</b> ?").arg(name.toHtmlEscaped()),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // No is the default button: Enter, or any answer but Yes, keeps the category and skips the
    // reload.
    if (answer != QMessageBox::Yes)
        return;
    StoreChange::runOrWarn(SqlDb::instance(), this, tr("Remove Category"), tr("The category could not be removed."),
                           [&] { return CategoryService::of(SqlDb::instance())->remove(name); });
    // Reloaded even after a refusal, so the tables match what the store holds.
    showLists();
}

void DialogManageProfileCategory::on_pushButtonAddToCategory_clicked()
{
    const QString title = tr("Add to Category");
    if (!hasSelectedProfiles(title))
        return;
    const QStringList categories = SqlDb::instance()->categoryList();
    if (categories.isEmpty()) {
        ModalSeam::information(
            this, title, tr("There are not any categories yet, please add some categories in the right side first!"),
            QMessageBox::Ok);
        return;
    }
    bool ok = false;
    // Not editable: only a listed category can be chosen, with the first one preselected; ok stays
    // false on cancel.
    const QString category = ModalSeam::getItem(this, title, tr("Choose a category:"), categories, 0, false, &ok);
    if (ok && !category.isEmpty())
        setCategoryForSelectedProfiles(title, category);
    // Reloaded also when the choice was cancelled.
    showLists();
}

void DialogManageProfileCategory::on_pushButtonRemoveFromCategory_clicked()
{
    const QString title = tr("Remove from Category");
    if (!hasSelectedProfiles(title))
        return;
    const auto answer =
        ModalSeam::question(this, title, tr("Do you really want to remove these profiles from category?"),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    setCategoryForSelectedProfiles(title, QStringLiteral(""));
    showLists();
}
