/*
 * Builds the bar's period menu and buttons and turns their use into signals for the owner. Every
 * period entry is an action whose trigger runs slotSetDifDays, which tells the entries apart by
 * their translated text, sets the button's caption and emits difChanged. The stored period is read
 * when the bar is built, to caption the button, and again in the slot, where it is the value kept
 * when the entry box is cancelled.
 */
#include "dialogs/summary/SummaryInfoBar.h"

#include "core/options/ProgramOptions.h"
#include "dialogs/about/DialogHelpCenter.h"
#include "gui/ModalSeam.h"

#include "ui_SummaryInfoBar.h"

#include <QAction>
#include <QMenu>

namespace {

// The texts of the period menu, as translated at the time of the call.
QString defaultEntry()
{
    // Each entry comes from one function, so the menu item and the comparison in slotSetDifDays
    // use the same translated text.
    return SummaryInfoBar::tr("Default(Last Update)");
}

QString customizeEntry()
{
    return SummaryInfoBar::tr("Customize Days");
}

} // namespace

SummaryInfoBar::SummaryInfoBar(QWidget* parent) : QWidget(parent), ui(new Ui_SummaryInfoBar)
{
    ui->setupUi(this);
    setFixedHeight(32);

    m_periodMenu = new QMenu(this);
    addPeriodAction(defaultEntry());
    addPeriodAction(tr("7 Days"));
    addPeriodAction(tr("30 Days"));
    m_periodMenu->addSeparator();
    addPeriodAction(customizeEntry());
    ui->pushButtonCustomizeDifDays->setMenu(m_periodMenu);

    // -1 stands for "since the last update"; any other stored value is a number of days.
    const int days = ProgramOptions::instance()->customizedDifDays;
    if (days == -1)
        ui->pushButtonCustomizeDifDays->setText(tr("dif: %1").arg(QStringLiteral("Default(Last Update)")));
    else
        ui->pushButtonCustomizeDifDays->setText(tr("dif: %1 day(s) ago").arg(days));
}

SummaryInfoBar::~SummaryInfoBar()
{
    delete ui;
}

QAction* SummaryInfoBar::addPeriodAction(const QString& text)
{
    auto* action = new QAction(text, this);
    // Every entry, the presets included, goes to the one slot, which reads the entry's text
    // through sender().
    connect(action, &QAction::triggered, this, &SummaryInfoBar::slotSetDifDays);
    m_periodMenu->addAction(action);
    return action;
}

int SummaryInfoBar::daysOfPreset(const QString& entry)
{
    // The first space-separated word read as a number: "30 Days" gives 30, and a text with no
    // leading number gives 0.
    return entry.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).toInt();
}

void SummaryInfoBar::slotSetDifDays()
{
    int result = ProgramOptions::instance()->customizedDifDays;
    const auto* action = qobject_cast<QAction*>(sender());
    const QString entry = action ? action->text() : QString();
    if (entry == defaultEntry()) {
        ui->pushButtonCustomizeDifDays->setText(tr("dif: %1").arg(entry));
        result = -1;
    } else if (entry == customizeEntry()) {
        bool ok = false;
        const int days =
            ModalSeam::getInt(this, tr("Customize Dif Days"), tr("Please enter an integer value between 1 and 365:"),
                              result, 1, 365, 1, &ok);
        // On Cancel ok stays false, the caption is unchanged, and result still holds the stored
        // period, which is sent as it is.
        if (ok && days > 0) {
            ui->pushButtonCustomizeDifDays->setText(tr("dif: %1 days ago").arg(days));
            result = days;
        }
    } else {
        // Preset branch: "7 Days" sends 7 and captions the button "dif: 7 Days ago".
        result = daysOfPreset(entry);
        ui->pushButtonCustomizeDifDays->setText(tr("dif: %1 ago").arg(entry));
    }
    emit difChanged(result);
}

void SummaryInfoBar::on_pushButtonHelpCenter_clicked()
{
    DialogHelpCenter help(this);
    help.exec();
}

void SummaryInfoBar::on_pushButtonRefreshData_clicked()
{
    emit needRefreshData();
}

void SummaryInfoBar::on_toolButtonQuickPrintProfile_clicked()
{
    emit quickPrint();
}
