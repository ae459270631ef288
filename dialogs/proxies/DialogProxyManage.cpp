/*
 * A proxy manager over the data file. loadProxies rebuilds the proxy rows, showing only proxies
 * whose method is methodCustomize. fillProxyAreaList takes its areas from the countries of every
 * stored proxy. The engine tab lists the current profile's variants, each with the area it is
 * bound to as ProxyAreaValue reads it from the proxies. Each command runs its writes through
 * changeOrWarn. After a refusal, or after any proxy change, the rows are read again from the data
 * file; after a successful area change, only the rows on screen are updated.
 */
#include "dialogs/proxies/DialogProxyManage.h"

#include "core/catalog/EngineImages.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/model/ProxyItem.h"
#include "core/session/ProfileSession.h"
#include "core/session/ProxyService.h"
#include "core/store/DamageWatch.h"
#include "core/store/EngineKeyParts.h"
#include "core/store/OwnedObjects.h"
#include "core/store/SqlDb.h"
#include "dialogs/proxies/DialogAddProxy.h"
#include "dialogs/proxies/ProxyAreaValue.h"
#include "dialogs/proxies/ProxyListFile.h"
#include "gui/ModalSeam.h"
#include "gui/ReadFailureLine.h"
#include "gui/StoreChange.h"
#include "ui_DialogProxyManage.h"

#include <QDir>
#include <QEvent>
#include <QStringList>

#include <algorithm>

namespace {

// The enumerator values are the column indexes of the form's two trees, so their order must follow
// the form's columns.
enum ProxyColumn { AddressColumn, PortColumn, CountryColumn, UsernameColumn, PasswordColumn };
enum EngineListColumn { KeyColumn, AreaColumn };

// Column 0 of an engine row keeps the whole engine key, column 1 the bound country.
constexpr int rowDataRole = Qt::UserRole;

void addProxyRow(QTreeWidget* list, const ProxyItem& proxy)
{
    auto* row = new QTreeWidgetItem;
    row->setText(AddressColumn, proxy.address);
    // A number, so that a click on the header sorts ports by value.
    row->setData(PortColumn, Qt::DisplayRole, proxy.port);
    row->setText(CountryColumn, proxy.country);
    row->setIcon(CountryColumn, iconForAera(proxy.country));
    row->setText(UsernameColumn, proxy.username);
    // An empty password shows as a blank cell, so the user can tell a proxy without a password
    // from one with a password.
    row->setText(PasswordColumn, proxy.password.isEmpty() ? QString() : DialogProxyManage::passwordMask());
    list->addTopLevelItem(row);
}

} // namespace

DialogProxyManage::DialogProxyManage(ProfileSession* session, QWidget* parent)
    : QDialog(parent), m_ui(new Ui_DialogProxyManage), m_session(session)
{
    m_ui->setupUi(this);
    // There is no proxy status check: its row stays hidden.
    m_ui->progressBarCheckProxyStatus->hide();
    m_ui->pushButtonCancelCheckProxyStatus->hide();
    m_ui->pushButtonCheckProxyStatus->hide();
    // Until the user clicks a header, the list runs by address from the top.
    m_ui->treeWidgetProxiesList->sortByColumn(AddressColumn, Qt::AscendingOrder);
    // Each of these reads calls readProxies, so the read-failure label shows the outcome of the
    // latest read.
    loadProxies();
    fillProxyAreaList();
    // Connected before the box is filled, so that the first profile's
    // variants are listed as soon as it is added.
    connect(m_ui->comboBoxProfileList, &QComboBox::currentTextChanged, this,
            &DialogProxyManage::slotSwitchProfileEngines);
    loadProfileList();
}

DialogProxyManage::~DialogProxyManage()
{
    delete m_ui;
}

void DialogProxyManage::loadProfileList()
{
    // When the box is empty, the first added URL becomes current. That fires currentTextChanged,
    // and the engine tab is filled without an explicit call.
    m_ui->comboBoxProfileList->addItems(m_session->profileUrls());
}

void DialogProxyManage::loadProxies()
{
    QTreeWidget* list = m_ui->treeWidgetProxiesList;
    // The rows are cleared first, so a reload never shows stale or doubled proxies.
    list->clear();
    const OwnedObjects<ProxyItem> proxies(readProxies());
    for (const ProxyItem* proxy : proxies) {
        if (proxy->method == methodCustomize())
            addProxyRow(list, *proxy);
    }
}

QList<ProxyItem*> DialogProxyManage::readProxies()
{
    const DamageWatch read;
    // The watch is made before the load and handed to the label after it, so the label reflects
    // this read. A later call of readProxies can change what the label says.
    QList<ProxyItem*> proxies = SqlDb::instance()->loadProxies();
    // A list that could not be read is shown as such, not as no proxies.
    m_ui->labelReadFailure->tell(read, tr("The proxies could not be read."));
    return proxies;
}

void DialogProxyManage::fillProxyAreaList()
{
    QStringList areas;
    const OwnedObjects<ProxyItem> proxies(readProxies());
    // Unlike loadProxies, this does not filter by method: a country of any stored proxy is offered
    // as an area.
    for (const ProxyItem* proxy : proxies) {
        // A proxy imported without a country belongs to no area.
        if (!proxy->country.isEmpty() && !areas.contains(proxy->country))
            areas.append(proxy->country);
    }
    std::sort(areas.begin(), areas.end());
    QComboBox* box = m_ui->comboBoxProxyAreaList;
    // clear() empties the box, so after a refresh the selection falls back to the first area in
    // sorted order.
    box->clear();
    for (const QString& area : std::as_const(areas))
        box->addItem(iconForAera(area), area);
}

void DialogProxyManage::refreshFromStore()
{
    // All three parts read the data file again: the proxy rows, the area box and the current
    // profile's engine rows.
    loadProxies();
    fillProxyAreaList();
    relistEngines();
}

void DialogProxyManage::relistEngines()
{
    slotSwitchProfileEngines(m_ui->comboBoxProfileList->currentText());
}

bool DialogProxyManage::storeProxy(const QString& address, int port, const QString& country, const QString& username,
                                   const QString& password)
{
    // The store keeps the first proxy of an address and port and skips later ones.
    return ProxyService::of(SqlDb::instance())
        ->add(address, port, country, typeHttp(), statusNotChecked(), username, password, methodCustomize());
}

// The inner block destroys the dialog before the refresh. Its store step captures the dialog by
// reference and must not outlive it.
void DialogProxyManage::on_pushButtonAddProxy_clicked()
{
    {
        DialogAddProxy dialog(this);
        // What was typed stays in the dialog while the data file refuses it.
        dialog.setStoreStep([&] {
            // The warning box is parented to the add dialog, so it appears over that dialog, not
            // over this window.
            return StoreChange::runOrWarn(SqlDb::instance(), &dialog, tr("Add Proxy"),
                                          tr("The proxy could not be saved."), [&] {
                                              return storeProxy(dialog.address(), dialog.port(), dialog.country(),
                                                                dialog.username(), dialog.password());
                                          });
        });
        dialog.exec();
    }
    // Read back rather than shown as entered: a skipped duplicate must not
    // show as a second proxy, and a new country is offered as an area at once.
    refreshFromStore();
}

bool DialogProxyManage::refusedForEmptyList(const QString& title)
{
    // Only customized proxies are rows, so stored proxies of another method do not make the list
    // count as filled.
    if (m_ui->treeWidgetProxiesList->topLevelItemCount() > 0)
        return false;
    // A list that could not be read is not an empty one.
    if (!m_ui->labelReadFailure->isHidden())
        ModalSeam::warning(this, title, m_ui->labelReadFailure->text());
    else
        ModalSeam::information(this, tr("No Proxy Item"), tr("Please add your customized proxy item first"));
    // True tells the caller to stop; a box has already said why.
    return true;
}

bool DialogProxyManage::changeOrWarn(const QString& title, const QString& sentence, const std::function<bool()>& change)
{
    return StoreChange::runOrWarn(SqlDb::instance(), this, title, sentence, change);
}

void DialogProxyManage::on_pushButtonRemoveProxy_clicked()
{
    if (refusedForEmptyList(tr("Remove Proxy")))
        return;
    // The selection is taken once, before any write, and does not change during the loop.
    const QList<QTreeWidgetItem*> selected = m_ui->treeWidgetProxiesList->selectedItems();
    if (selected.isEmpty()) {
        ModalSeam::information(this, tr("No Proxy Selected"), tr("Please select some proxy items first!"));
        return;
    }
    if (ModalSeam::warning(this, tr("Remove Proxy"), tr("Do you want to remove selected proxy items?"),
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The first refusal ends the removal; the list then shows what is stored.
    changeOrWarn(tr("Remove Proxy"), tr("The proxies could not be removed."), [&] {
        for (const QTreeWidgetItem* row : selected) {
            // A row is identified by its address and port texts. The port cell holds an int, so a
            // cell of 8080 reads back as "8080" and toInt() gives 8080 again.
            if (!ProxyService::of(SqlDb::instance())->remove(row->text(AddressColumn), row->text(PortColumn).toInt()))
                return false;
        }
        return true;
    });
    // A country whose last proxy went is no area any more.
    refreshFromStore();
}

void DialogProxyManage::on_pushButtonRemoveAllCustomizedProxy_clicked()
{
    if (refusedForEmptyList(tr("Remove Proxy")))
        return;
    if (ModalSeam::warning(this, tr("Remove Proxy"), tr("Do you want to remove all these proxy items?"),
                           QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        // This works from the data file, not the rows, and removes only proxies whose method is
        // methodCustomize.
        changeOrWarn(tr("Remove Proxy"), tr("The proxies could not be removed."), [] {
            SqlDb* store = SqlDb::instance();
            const OwnedObjects<ProxyItem> proxies(store->loadProxies());
            for (const ProxyItem* proxy : proxies) {
                if (proxy->method == methodCustomize() && !ProxyService::of(store)->remove(proxy->address, proxy->port))
                    return false;
            }
            return true;
        });
    }
    // It also runs when the user answers No; it then only redraws what is stored.
    refreshFromStore();
}

void DialogProxyManage::on_pushButtonImportProxyFromFile_clicked()
{
    // The format box comes before the file dialog, so the user sees the expected columns before
    // choosing a file.
    ModalSeam::information(this, tr("Import Proxy from File"),
                           tr("The proxy CSV file format should be like this:<br><br><b>proxy server address, port, "
                              "country, user name, password</b> <br><br> Here are some samples: <br> 100.1.1.1, 80, "
                              "USA, , ,<br> 200.1.1.1, 8080, United Kingdom, name, psd <br> ....."));
    const QString path = ModalSeam::getOpenFileName(this, tr("Choose a CSV File"), QDir::homePath(),
                                                    tr("CSV File(*.csv);; All Files(*.*)"));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    ProxyListFile file;
    if (!readProxyListFile(path, file))
        return;
    // The first refusal ends the import; the list then shows what is stored.
    const bool imported =
        changeOrWarn(tr("Import Proxy from File"), tr("The proxies of the file could not be saved."), [&] {
            for (const ProxyListFile::Entry& entry : file.entries()) {
                if (!storeProxy(entry.address, entry.port, entry.country, entry.username, entry.password))
                    return false;
            }
            return true;
        });
    // The refresh runs even after a refusal, so proxies stored before the refusal are shown.
    refreshFromStore();
    if (imported)
        tellSkippedLines(file.skippedLines());
}

bool DialogProxyManage::readProxyListFile(const QString& path, ProxyListFile& file)
{
    switch (file.load(path)) {
    case ProxyListFile::Status::Read:
        return true;
    case ProxyListFile::Status::TooLarge:
        ModalSeam::warning(this, tr("Import Proxy from File"),
                           tr("The file <b>%1</b> is larger than %2 KB: it is not a proxy list.")
                               .arg(path.toHtmlEscaped())
                               .arg(ProxyListFile::maxBytes / 1024));
        return false;
    case ProxyListFile::Status::NotText:
        ModalSeam::warning(this, tr("Import Proxy from File"),
                           tr("The proxies of <b>%1</b> were not imported.<br>%2")
                               .arg(path.toHtmlEscaped(), BoundedTextFile::reasonNotRead(ProxyListFile::Status::NotText,
                                                                                         ProxyListFile::maxBytes)));
        return false;
    case ProxyListFile::Status::Unreadable:
        // Unreadable breaks out to the shared warning after the switch.
        break;
    }
    ModalSeam::warning(this, tr("Import Proxy from File"),
                       tr("Can not read the file <b>%1</b>.").arg(path.toHtmlEscaped()));
    return false;
}

void DialogProxyManage::tellSkippedLines(int skipped)
{
    // Nothing is said when no line was skipped.
    if (skipped == 0)
        return;
    ModalSeam::information(
        this, tr("Import Proxy from File"),
        tr("Lines not imported: %1. Every proxy needs an address and a port from 1 to 65535.").arg(skipped));
}

void DialogProxyManage::slotSwitchProfileEngines(const QString& address)
{
    QTreeWidget* engines = m_ui->treeWidgetEngines;
    engines->clear();
    // The proxies are read before the profile check, so the failure label stays current even when
    // the profile has no rows.
    const OwnedObjects<ProxyItem> proxies(readProxies());
    const KeywordProject* profile = m_session->profileByUrl(address);
    // An unknown URL, or a profile without keywords, leaves the engine tab empty.
    if (profile && !profile->keywords().isEmpty()) {
        // The variants of the first keyword stand for the profile's.
        const Keyword* first = profile->keywords().constFirst();
        for (const QString& key : first->fullEnginesList()) {
            const EngineKeyParts parts = EngineKeyParts::of(key);
            auto* row = new QTreeWidgetItem(engines);
            row->setText(KeyColumn, tr("%1(%2)").arg(parts.engineName, parts.language));
            row->setIcon(KeyColumn, iconForEngine(parts.engineName));
            // The full key goes into data because the shown text is only "name(language)" and
            // cannot be turned back into a key.
            row->setData(KeyColumn, rowDataRole, key);
            row->setTextAlignment(AreaColumn, Qt::AlignCenter);
            showBoundArea(row, ProxyAreaValue::areaOf(proxies.list(), address, key), noAreaText());
        }
    }
    engines->resizeColumnToContents(KeyColumn);
}

QTreeWidgetItem* DialogProxyManage::currentEngineRow()
{
    // When there is no current row, a box explains and the null result tells the caller to stop.
    QTreeWidgetItem* row = m_ui->treeWidgetEngines->currentItem();
    if (!row)
        ModalSeam::information(this, tr("No Selection"), tr("Please select a Search Engine item first"));
    return row;
}

QString DialogProxyManage::areaEntryOf(const QTreeWidgetItem* row) const
{
    // An entry pairs the current profile URL with the key kept in column 0's data, never with the
    // row's translated text.
    return ProxyAreaValue::entry(m_ui->comboBoxProfileList->currentText(),
                                 row->data(KeyColumn, rowDataRole).toString());
}

QString DialogProxyManage::boundArea(const QTreeWidgetItem* row)
{
    return row->data(AreaColumn, rowDataRole).toString();
}

void DialogProxyManage::showBoundArea(QTreeWidgetItem* row, const QString& area, const QString& noAreaShown)
{
    // The data holds the real area, with empty meaning none; the text shows noAreaShown instead of
    // an empty area.
    row->setData(AreaColumn, rowDataRole, area);
    row->setText(AreaColumn, area.isEmpty() ? noAreaShown : area);
}

void DialogProxyManage::showBoundAreaInEveryRow(const QString& area, const QString& noAreaShown)
{
    QTreeWidget* engines = m_ui->treeWidgetEngines;
    // Only the rows of the current profile are on screen, so only those are updated.
    for (int index = 0; index < engines->topLevelItemCount(); ++index)
        showBoundArea(engines->topLevelItem(index), area, noAreaShown);
}

bool DialogProxyManage::moveEntry(const QString& entry, const QString& fromArea, const QString& toArea)
{
    SqlDb* store = SqlDb::instance();
    ProxyService* proxies = ProxyService::of(store);
    bool written = true;
    // A variant bound to no area has nothing to remove, so only the append is written.
    if (!fromArea.isEmpty())
        written = proxies->setAreaEntries(ProxyAreaValue::withoutFirst(store->enginesForProxyCountry(fromArea), entry),
                                          fromArea);
    // Both writes are attempted even when the first is refused, and the result is false if either
    // was refused. Moving an entry from USA to Germany drops USA's first copy of it and appends it
    // to Germany's stored value.
    return proxies->setAreaEntries(ProxyAreaValue::appended(store->enginesForProxyCountry(toArea), entry), toArea) &&
           written;
}

void DialogProxyManage::on_pushButtonAssignProxy_clicked()
{
    QTreeWidgetItem* row = currentEngineRow();
    if (!row)
        return;
    // An empty area box means no stored proxy has a country, so there is no area to bind to.
    if (m_ui->comboBoxProxyAreaList->count() == 0) {
        ModalSeam::information(this, tr("No Proxy Area"), tr("Please add proxy to your customized proxy list first"));
        return;
    }
    const QString area = m_ui->comboBoxProxyAreaList->currentText();
    // A write the data file refused must not show as a binding: the rows
    // then show what it holds.
    if (boundArea(row) != area && !changeOrWarn(tr("Set Proxy Area"), areaNotSavedText(),
                                                [&] { return moveEntry(areaEntryOf(row), boundArea(row), area); })) {
        relistEngines();
        return;
    }
    showBoundArea(row, area, noAreaText());
}

void DialogProxyManage::on_pushButtonClearAssignedProxy_clicked()
{
    QTreeWidgetItem* row = currentEngineRow();
    if (!row)
        return;
    const QString area = boundArea(row);
    // Only a bound row has an entry to remove. An unbound row just shows the no-area text again.
    if (!area.isEmpty()) {
        SqlDb* store = SqlDb::instance();
        if (!changeOrWarn(tr("Reset Proxy Area"), areaNotSavedText(), [&] {
                return ProxyService::of(store)->setAreaEntries(
                    ProxyAreaValue::withoutFirst(store->enginesForProxyCountry(area), areaEntryOf(row)), area);
            })) {
            relistEngines();
            return;
        }
    }
    // Unlike the other commands, this row shows the translated text.
    showBoundArea(row, QString(), tr("No Proxy Area Assigned"));
}

void DialogProxyManage::on_pushButtonSetProxyAreaForAll_clicked()
{
    const QString area = m_ui->comboBoxProxyAreaList->currentText();
    if (area.isEmpty())
        return;
    SqlDb* store = SqlDb::instance();
    QStringList entries;
    // Every profile's variants are gathered, not just the current one's, so the binding covers
    // rows that are not on screen.
    for (const QString& url : m_session->profileUrls()) {
        for (const QString& key : store->fullEngineListByProject(url))
            entries.append(ProxyAreaValue::entry(url, key));
    }
    if (!changeOrWarn(tr("Set Proxy Area"), areaNotSavedText(),
                      [&] { return ProxyService::of(store)->setAreaForAll(entries.join(QLatin1Char(',')), area); })) {
        relistEngines();
        return;
    }
    showBoundAreaInEveryRow(area, noAreaText());
}

void DialogProxyManage::on_pushButtonResetAll_clicked()
{
    if (!changeOrWarn(tr("Reset Proxy Area"), areaNotSavedText(),
                      [] { return ProxyService::of(SqlDb::instance())->clearAllAreas(); })) {
        relistEngines();
        return;
    }
    showBoundAreaInEveryRow(QString(), noAreaText());
}

QString DialogProxyManage::areaNotSavedText()
{
    return tr("The proxy areas could not be saved.");
}

void DialogProxyManage::on_pushButtonClose_clicked()
{
    accept();
}

void DialogProxyManage::on_pushButtonCheckProxyStatus_clicked()
{
    // The check button is hidden by the constructor. This only shows the progress row; nothing
    // here starts a check.
    if (m_ui->treeWidgetProxiesList->topLevelItemCount() == 0) {
        ModalSeam::information(this, tr("No Proxy"),
                               tr("There is not any proxy in proxy list, please add your proxy first!"));
        return;
    }
    m_ui->progressBarCheckProxyStatus->show();
    m_ui->pushButtonCancelCheckProxyStatus->show();
}

void DialogProxyManage::on_pushButtonCancelCheckProxyStatus_clicked() {}

void DialogProxyManage::slotFinishCheckStatus()
{
    // Hides the progress row again before the closing box.
    m_ui->progressBarCheckProxyStatus->hide();
    m_ui->pushButtonCancelCheckProxyStatus->hide();
    ModalSeam::information(this, tr("Check Proxy Finished"), tr("Check proxy status finished"));
}

void DialogProxyManage::updateProxyStatus(QString address, int port, QString status)
{
    ProxyService::of(SqlDb::instance())->setStatus(address, port, status);
    // The whole proxy list is rebuilt after the status write.
    loadProxies();
}

void DialogProxyManage::changeEvent(QEvent* event)
{
    // The base handler runs first. On a language change only the form's own texts are set again;
    // rows built in code keep their texts until they are listed again.
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}
