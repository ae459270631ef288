/*
 * Drives one update check through an Updates object and turns its signals into status text,
 * message boxes and one finished signal. checkUpdates stores today as the last update and starts
 * the check, or, without a configured address, schedules noUpdateServer. Each ending slot
 * (checked, cancelled, failed, message) waits on the Updates object and ends through finish, which
 * waits again and emits finished. The cancel button, when given, disables itself and asks Updates
 * to cancel; progress reaching 100 also disables it.
 */
#include "dialogs/updates/CheckUpdatesWorker.h"

#include "core/ProgramClock.h"
#include "core/options/Language.h"
#include "core/options/LanguageManager.h"
#include "core/options/ProgramOptions.h"
#include "gui/ModalSeam.h"
#include "net/Update.h"
#include "net/UpdateAddress.h"
#include "net/Updates.h"
#include "platform/DesktopOpener.h"

#include <QAbstractButton>
#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

#include <memory>

namespace {

std::optional<QString> installedLanguageVersion(const QString& path)
{
    // The unique_ptr takes over getLanguageInfo's result; a null result means the version is
    // unknown (nullopt).
    std::unique_ptr<Language> language(LanguageManager::getLanguageInfo(path));
    if (!language)
        return std::nullopt;
    return language->getVersion();
}

QString updatesTitle()
{
    return CheckUpdatesWorker::tr("Updates");
}

} // namespace

CheckUpdatesWorker::CheckUpdatesWorker(ProgramOptions* options, QWidget* parent, QLabel* status,
                                       QAbstractButton* cancel, bool showNoUpdateMessage)
    : m_options(options)
    , m_status(status)
    , m_cancel(cancel)
    , m_parentWidget(parent)
    , m_showNoUpdateMessage(showNoUpdateMessage)
{
    // The resources folder is the folder holding the languages path; without options, the default
    // folder of Updates is used.
    const QString resources =
        options ? QFileInfo(options->getLanguagesPath()).absolutePath() : Updates::defaultResourcesFolder();
    m_updates = new Updates(resources, this);
    m_updates->setLanguageVersionReader(&installedLanguageVersion);
    connect(m_updates, &Updates::progressCheckUpdate, this, &CheckUpdatesWorker::progressCheckUpdate);
    connect(m_updates, &Updates::updatesChecked, this, &CheckUpdatesWorker::updatesChecked);
    connect(m_updates, &Updates::updatesCancelled, this, &CheckUpdatesWorker::updatesCancelled);
    connect(m_updates, &Updates::updateMessage, this, &CheckUpdatesWorker::updateMessage);
    connect(m_updates, &Updates::updatesCheckFailed, this, &CheckUpdatesWorker::updatesCheckFailed);
    if (cancel)
        connect(cancel, &QAbstractButton::clicked, this, &CheckUpdatesWorker::cancelButtonClicked);
}

CheckUpdatesWorker::~CheckUpdatesWorker()
{
    // Updates stops and joins its own thread before it goes; its last
    // signals must not reach this half-destroyed worker meanwhile.
    m_updates->disconnect(this);
    delete m_updates;
}

QString CheckUpdatesWorker::newestVersionText()
{
    return tr("You are using the newest version of Quorvane.");
}

QString CheckUpdatesWorker::checkFailedText()
{
    return tr("Quorvane could not check for updates: the update server did not answer. "
              "Please check your network connection and try again later.");
}

QString CheckUpdatesWorker::noUpdateServerText()
{
    return tr("Quorvane could not check for updates: no update server is configured for this build.");
}

QString CheckUpdatesWorker::updateCenterText(const QString& version)
{
    // The version comes from the update file: it goes into rich text escaped.
    return tr("There is new version <b>(%1)</b> available, Download now?<br><br><b>Note: After the downloading "
              "process finished, please quit Quorvane first, then run the setup file manually.</b>")
        .arg(version.toHtmlEscaped());
}

void CheckUpdatesWorker::checkUpdates()
{
    const QUrl address = UpdateAddress::updateFileUrl();
    if (address.isEmpty()) {
        // Nothing is sent, so no check took place: lastUpdate stays. The
        // answer comes from the event loop, so that a sheet that starts the
        // check in its constructor is running by then.
        QTimer::singleShot(0, this, &CheckUpdatesWorker::noUpdateServer);
        return;
    }
    if (m_options) {
        // Stored before anything is sent, so a check that later fails or is cancelled still counts
        // as the last update.
        m_options->setLastUpdate(ProgramClock::today());
        m_options->save();
    }
    m_updates->checkForUpdates(address);
}

bool CheckUpdatesWorker::hasUpdateServer()
{
    return !UpdateAddress::updateFileUrl().isEmpty();
}

void CheckUpdatesWorker::setStatus(const QString& text)
{
    if (m_status)
        m_status->setText(text);
}

void CheckUpdatesWorker::progressCheckUpdate(int progress)
{
    setStatus(tr("Checking for updates..."));
    // From 100 on, Cancel is disabled, so the sheet's close control no longer cancels:
    // CheckUpdatesImpl clicks it only while it is enabled.
    if (progress == 100 && m_cancel)
        m_cancel->setEnabled(false);
}

void CheckUpdatesWorker::cancelButtonClicked()
{
    // Disabled first, so a second click or close does not cancel again while Updates winds down;
    // the end comes back through one of the connected slots.
    if (m_cancel)
        m_cancel->setEnabled(false);
    m_updates->cancel();
}

void CheckUpdatesWorker::updatesCancelled()
{
    setStatus(tr("Cancelling... please wait..."));
    finish();
}

void CheckUpdatesWorker::updatesChecked(bool hasUpdates)
{
    m_updates->wait();
    if (!hasUpdates) {
        if (m_showNoUpdateMessage)
            ModalSeam::information(m_parentWidget, updatesTitle(), newestVersionText(), QMessageBox::Ok);
        finish();
        return;
    }
    // No outside updater takes over here: a newer program is announced with
    // its download page, and the program keeps running. Newer language files
    // alone are not announced.
    if (const Update* program = m_updates->firstProgramUpdate()) {
        // The minimum-version page comes first and the update's own URL is the fallback; when
        // neither is a web address, no box is shown and the check just ends.
        QString page = program->getMinVersionUrl();
        if (!DesktopOpener::isWebAddress(QUrl(page)))
            page = program->getUrl();
        if (DesktopOpener::isWebAddress(QUrl(page))) {
            // Sent before the box, so the sheet hides itself first
            // (CheckUpdatesImpl::beforeDisplayUpdateCenter).
            emit beforeDisplayUpdateCenter();
            showUpdateCenter(program->getVersion(), page);
        }
    }
    finish();
}

void CheckUpdatesWorker::updateMessage(const QString& version, const QString& url)
{
    m_updates->wait();
    // Shows the box with the version and address exactly as Updates sent them.
    showUpdateCenter(version, url);
    finish();
}

void CheckUpdatesWorker::updatesCheckFailed()
{
    m_updates->wait();
    if (m_showNoUpdateMessage)
        ModalSeam::warning(m_parentWidget, updatesTitle(), checkFailedText(), QMessageBox::Ok);
    finish();
}

void CheckUpdatesWorker::noUpdateServer()
{
    if (m_showNoUpdateMessage)
        ModalSeam::information(m_parentWidget, updatesTitle(), noUpdateServerText(), QMessageBox::Ok);
    // checkForUpdates was never called on this path, so the worker signals directly rather than
    // through finish's wait.
    emit finished(false, true);
}

void CheckUpdatesWorker::showUpdateCenter(const QString& version, const QString& url)
{
    const QMessageBox::StandardButton answer =
        ModalSeam::question(nullptr, tr("Quorvane Update Center"), updateCenterText(version),
                            QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        DesktopOpener::openWebAddress(QUrl(url));
}

void CheckUpdatesWorker::finish()
{
    // Every ending path comes here, so finished is sent only after the wait returns, and always as
    // (false, true).
    m_updates->wait();
    emit finished(false, true);
}
