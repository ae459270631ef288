#include "dialogs/about/DialogAbout.h"

#include "config/ProgramVersion.h"
#include "net/TextHelpers.h"

#include "ui_DialogAbout.h"

#include <QEvent>

namespace {

Qt::WindowFlags aboutWindowFlags()
{
    const Qt::WindowFlags hints = Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowStaysOnTopHint;
#ifdef Q_OS_MACOS
    return Qt::Popup | hints;
#else
    // Elsewhere a popup has no title bar, grabs mouse and keyboard and closes
    // on any click outside it: a plain dialog keeps the window usable.
    return Qt::Dialog | hints;
#endif
}

} // namespace

DialogAbout::DialogAbout(QWidget* parent) : QDialog(parent, Qt::WindowFlags()), ui(new Ui_DialogAbout)
{
    ui->setupUi(this);
    setWindowFlags(aboutWindowFlags());

    ui->textEditCredits->hide();
    setFixedHeight(kFoldedHeight);

    connect(ui->toolButtonCredits, &QToolButton::clicked, this, &DialogAbout::showCredits);
    connect(ui->labelWebSite, &QLabel::linkActivated, this, &DialogAbout::goToWebSite);

    showVersion();
    ui->textEditCredits->setFont(QFont(QStringLiteral("LucidaGrande")));
}

DialogAbout::~DialogAbout()
{
    delete ui;
}

void DialogAbout::showCredits()
{
    // isHidden, not isVisible: the fold state holds before the window is shown too.
    if (!ui->textEditCredits->isHidden()) {
        setFixedHeight(kFoldedHeight);
        ui->textEditCredits->hide();
    } else {
        setFixedHeight(kUnfoldedHeight);
        ui->textEditCredits->show();
    }
}

void DialogAbout::on_pushButtonClose_clicked()
{
    hide();
}

void DialogAbout::goToWebSite(QString link)
{
    openUrl(link);
}

void DialogAbout::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The form's text is a placeholder: keep showing the real version.
        showVersion();
    }
}

void DialogAbout::showVersion()
{
    ui->labelVersion->setText(tr("Version: %1").arg(QLatin1String(PROGRAM_VERSION)));
}
