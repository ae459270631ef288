/*
 * Fills a read-only window with the state of a few program options. The constructor builds the
 * form and calls showOptions once, which reads ProgramOptions and writes a YES/NO word, or the
 * list of enabled search interfaces, into the labels. Nothing refreshes them afterwards.
 */
#include "dialogs/featurestatus/DialogFeatureStatus.h"

#include "core/options/ProgramOptions.h"
#include "ui_DialogFeatureStatus.h"

#include <QStringList>

DialogFeatureStatus::DialogFeatureStatus(QWidget* parent) : QDialog(parent), m_ui(new Ui_DialogFeatureStatus)
{
    m_ui->setupUi(this);
    // Clearing this flag removes the "?" help button from the title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    showOptions();
}

DialogFeatureStatus::~DialogFeatureStatus()
{
    delete m_ui;
}

void DialogFeatureStatus::showOptions()
{
    const ProgramOptions* options = ProgramOptions::instance();
    const QString yes = tr("YES");
    const QString no = tr("NO");

    m_ui->lblGroupMode->setText(options->isEnableGroupEngineMode ? yes : no);
    m_ui->lblCompetitorMode->setText(options->isEnableCompetitorMode ? yes : no);

    QStringList interfaces;
    if (options->getIsUseGoogleApi())
        interfaces << tr("google");
    if (options->getIsUseBingApi())
        interfaces << tr("bing");
    if (options->getIsUseYahooApi())
        interfaces << QStringLiteral("yahoo"); // a name, never translated
    // With no interface on, the line reads the same "NO" as the other switches; google and yahoo
    // on give "google,yahoo".
    if (interfaces.isEmpty())
        interfaces << no;
    m_ui->lblAPI->setText(interfaces.join(QLatin1Char(',')));

    m_ui->lblProxyMode->setText(options->getIsProxyMode() ? yes : no);
}
