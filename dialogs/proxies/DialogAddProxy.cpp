/*
 * Builds the add-proxy form and fills its country box from the engine catalog. Add accepts only
 * when the trimmed address is non-empty; otherwise a box explains and the dialog stays open. The
 * getters read the live controls, so whatever reads them after Add sees the entries as they stand
 * then.
 */
#include "dialogs/proxies/DialogAddProxy.h"

#include "core/catalog/EngineImages.h"
#include "core/catalog/EngineList.h"
#include "gui/ModalSeam.h"
#include "ui_DialogAddProxy.h"

#include <QEvent>
#include <QStringList>

#include <algorithm>

namespace {

// The areas of the catalog's engine variants, each once, in plain UTF-16
// order ("USA" after "Turkmenistan"): the proxy areas group proxies by this
// exact text, so no other spelling may be offered.
QStringList catalogAreas()
{
    QStringList areas;
    // A key such as "x_USA_y" contributes "USA". A key with fewer than two non-empty "_" parts
    // adds nothing, and contains() keeps each area once.
    for (const QString& key : allEngineList) {
        const QStringList parts = key.split(QLatin1Char('_'), Qt::SkipEmptyParts);
        if (parts.size() >= 2 && !areas.contains(parts.at(1)))
            areas.append(parts.at(1));
    }
    std::sort(areas.begin(), areas.end());
    return areas;
}

} // namespace

DialogAddProxy::DialogAddProxy(QWidget* parent) : StoringDialog(parent), m_ui(new Ui_DialogAddProxy)
{
    m_ui->setupUi(this);
    // The box is filled right after setupUi, so it holds every catalog area before the dialog is
    // shown.
    loadCountryItems();
}

DialogAddProxy::~DialogAddProxy()
{
    delete m_ui;
}

void DialogAddProxy::loadCountryItems()
{
    for (const QString& area : catalogAreas())
        m_ui->comboBoxCountry->addItem(iconForAera(area), area);
}

QString DialogAddProxy::address() const
{
    return m_ui->lineEditAddress->text().trimmed();
}

int DialogAddProxy::port() const
{
    return m_ui->spinBoxPort->value();
}

QString DialogAddProxy::country() const
{
    return m_ui->comboBoxCountry->currentText();
}

QString DialogAddProxy::username() const
{
    return m_ui->lineEditUsername->text().trimmed();
}

QString DialogAddProxy::password() const
{
    return m_ui->lineEditPassword->text().trimmed();
}

void DialogAddProxy::on_pushButtonAdd_clicked()
{
    // Only the address is checked here. Because address() trims, an entry of nothing but spaces
    // counts as empty.
    if (!address().isEmpty()) {
        accept();
        return;
    }
    ModalSeam::information(this, tr("Empty Proxy Address!"), tr("Please enter proxy address first!"));
}

void DialogAddProxy::on_pushButtonCancel_clicked()
{
    reject();
}

void DialogAddProxy::changeEvent(QEvent* event)
{
    StoringDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}
