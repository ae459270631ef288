/*
 * Fetches the update file, keeps the entries newer than what is installed, downloads the chosen
 * ones under SHA-256 checks and writes a script for an outside updater. Updates is a QThread:
 * run() follows m_startedMode, and a download run goes on into runInstall once every chosen entry
 * has been handled. The downloader belongs to the owning thread. The worker queues each download
 * there and blocks until a downloader slot records the outcome under m_outcomeMutex and releases
 * m_outcomeReady. cancel() raises m_cancelled, which every stage checks before ending with
 * updatesCancelled. installUpdates comes last, after readyToInstallUpdates.
 */
#include "net/Updates.h"

#include "config/ProgramVersion.h"
#include "net/Http.h"
#include "net/TextHelpers.h"
#include "net/Update.h"
#include "net/VersionHelpers.h"
#include "platform/DesktopOpener.h"
#include "platform/PlatformPaths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// Waits of the download loop: how often it looks at the cancel flag, how long
// a stopped downloader may stay silent before the entry counts as failed, and
// how long a cancelled download may take to report its end.
constexpr int kPollMs = 100;
constexpr int kSilentDownloaderMs = 3000;
constexpr int kCancelGraceMs = 2000;

// An update file is a few kilobytes of text; anything much bigger is not one.
constexpr qint64 MaxUpdateFileBytes = 1024 * 1024;
// A download whose size the update file does not declare may hold at most this.
constexpr qint64 MaxUndeclaredDownloadBytes = 512LL * 1024 * 1024;

// The first occurrence of key followed by =" wins; a missing key gives the empty text.
QString attribute(const QString& entry, const QString& key)
{
    return copyBetween(entry, key + QLatin1String("=\""), QStringLiteral("\""));
}

// Only "true" in any letter case counts; any other text, the empty one included, is false.
bool isTrueText(const QString& value)
{
    return value.toLower() == QLatin1String("true");
}

// Base 10 only; text that is not a whole number, or that overflows int, gives 0.
int readSize(const QString& value)
{
    bool ok = false;
    const int size = value.toInt(&ok, 10);
    return ok ? size : 0;
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Inside an exec command a path stands between escaped quotes.
QString escapedQuoted(const QString& text)
{
    return QStringLiteral("\\\"") + text + QStringLiteral("\\\"");
}

// Wraps a shell command as one updater instruction, e.g. exec "cp -R \"a\" \"b\"" wait.
QString execCommand(const QString& shellCommand)
{
    return QStringLiteral("exec ") + quoted(shellCommand) + QStringLiteral(" wait");
}

QString deleteCommand(const QString& path)
{
    return QStringLiteral("del ") + quoted(path);
}

} // namespace

// The downloader is a child of this object, so it lives in the thread that constructed Updates,
// not in the worker thread that run() uses.
Updates::Updates(const QString& resourcesFolder, QObject* parent) : QThread(parent), m_resourcesFolder(resourcesFolder)
{
    m_http = new Http(true, this);
    // The update file is small: the whole fetch is bounded, in time however
    // slowly a server trickles its answer, and in size.
    setFetchTimeOut(Http::DefaultTimeOutMs);
    m_http->setMaxPageBytes(MaxUpdateFileBytes);
    connect(m_http, &Http::downloadEvent, this, &Updates::downloadEvent);
    connect(m_http, &Http::downloadFinished, this, &Updates::downloadFinished);
    connect(m_http, &Http::downloadError, this, &Updates::downloadError);
    connect(m_http, &Http::downloadCanceled, this, &Updates::downloadCanceled);
}

Updates::~Updates()
{
    if (isRunning()) {
        // The check thread may wait for the downloader, which this thread
        // serves; cancelling makes it return at once.
        cancel();
        // wait(10) alternates with event processing so that the queued download starts and the
        // downloader's signals, which the worker waits on, can still be delivered while the thread
        // ends.
        while (!wait(10))
            QCoreApplication::processEvents();
    }
    clear();
}

QString Updates::defaultResourcesFolder()
{
    // The parent of the languages folder; each entry's installTo is appended to it as is.
    return QFileInfo(PlatformPaths::languagesFolder()).absolutePath();
}

void Updates::setFetchTimeOut(int milliseconds)
{
    m_http->setTimeOutMilliseconds(milliseconds);
    // The overall deadline is three times the per-request timeout, e.g. 30000 ms for a 10000 ms
    // timeout.
    m_http->setWaitDeadline(milliseconds * 3);
}

// --- The check ---------------------------------------------------------------

void Updates::checkForUpdates(const QUrl& url)
{
    m_updateFileAddress = url;
    startWork(ModeCheck);
}

// m_startedMode picks the branch run() takes. m_mode is kept apart from it because cancel() and
// getNextUpdateToDownload change m_mode while the thread runs.
void Updates::startWork(int mode)
{
    m_mode = mode;
    m_startedMode = mode;
    start(QThread::InheritPriority);
}

void Updates::cancel()
{
    // With m_mode at ModeNone, downloadFinished and downloadError no longer record outcomes and
    // only downloadCanceled does. waitForDownload also gives up by itself after kCancelGraceMs.
    m_mode = ModeNone;
    m_cancelled = true;
    m_http->cancel();
}

void Updates::run()
{
    switch (m_startedMode) {
    case ModeCheck:
        runCheck();
        break;
    case ModeDownload:
        runDownloads();
        break;
    case ModeInstall:
        runInstall();
        break;
    default:
        break;
    }
}

void Updates::runCheck()
{
    if (m_cancelled) {
        emit updatesCancelled();
        return;
    }
    const QString text = m_http->downloadWebpage(m_updateFileAddress, true);
    // Checked again after the fetch because cancel() also stops it, and the result of a stopped
    // fetch must not be reported as a failed check.
    if (m_cancelled) {
        emit updatesCancelled();
        return;
    }
    // An empty answer is no answer: the user is never told that the program
    // is up to date unless the server sent a file.
    if (text.isEmpty()) {
        emit updatesCheckFailed();
        return;
    }
    pareseUpdateFile(text);
    // settle() waits m_settleDelayMs while still watching the cancel flag; with a delay of 0 it
    // returns at once.
    if (m_cancelled || !settle()) {
        emit updatesCancelled();
        return;
    }
    if (!hasUpdates()) {
        if (m_cancelled)
            emit updatesCancelled();
        else
            emit updatesChecked(false);
        return;
    }
    for (const Update* update : qAsConst(m_updates)) {
        const QString minVersion = update->getMinVersion();
        // compareVersions giving 1 means the second version is the higher one. Here the first kept
        // entry whose minVersion is above the running version, and whose minVersionUrl is a web
        // page, ends the check with updateMessage instead of updatesChecked.
        if (minVersion.isEmpty() || compareVersions(QLatin1String(PROGRAM_VERSION_SHORT), minVersion) != 1)
            continue;
        // Only a web page is handed to the browser; any other address counts
        // as no page at all.
        if (!DesktopOpener::isWebAddress(QUrl(update->getMinVersionUrl())))
            continue;
        emit updateMessage(update->getVersion(), update->getMinVersionUrl());
        return;
    }
    emit updatesChecked(true);
}

bool Updates::settle()
{
    const QDeadlineTimer deadline(m_settleDelayMs);
    while (!deadline.hasExpired()) {
        if (m_cancelled)
            return false;
        // Sleeps in steps of at most 25 ms and at least 1 ms, so a cancel is noticed within about
        // 25 ms.
        msleep(quint64(qMin<qint64>(25, qMax<qint64>(1, deadline.remainingTime()))));
    }
    return !m_cancelled;
}

void Updates::downloadEvent(int pos, int max)
{
    if (m_mode == ModeCheck) {
        emit progressCheckUpdate(int(calculePercent(float(pos), float(max))));
        return;
    }
    // In download mode pos counts within the current file, so the declared sizes of the files
    // already finished or rejected are added for the overall figure. Example: 300 of 1000 bytes of
    // the second file, after a first file of 500, with 1500 in total, gives 30 and 53.
    const int soFar = pos + m_finishedBytes.load();
    m_downloadedSoFar = soFar;
    emit downloadingUpdate(m_currentDownloadIndex.load(), int(calculePercent(float(pos), float(max))),
                           int(calculePercent(float(soFar), float(m_totalToDownload.load()))));
}

// --- The update list -----------------------------------------------------------

void Updates::pareseUpdateFile(const QString& text)
{
    if (m_cancelled)
        return;
    const QString platformBlock = QLatin1Char('#') + QLatin1String(CURRENT_OS) + QLatin1Char('_') +
                                  QLatin1String(COMPILATION_MODE) + QLatin1Char('{');
    // Each block ends at its first "}", so no value may contain one. Platform entries come first
    // in the list, then the #COMMON{ entries.
    parseBlock(copyBetween(text, platformBlock, QStringLiteral("}")));
    parseBlock(copyBetween(text, QStringLiteral("#COMMON{"), QStringLiteral("}")));
}

void Updates::parseBlock(const QString& block)
{
    if (block.isEmpty())
        return;
    // Entries must be numbered from 0 upward: the first number with no entry, or with an empty
    // one, ends the block.
    for (int n = 0;; ++n) {
        const QString entry = copyBetween(block, QStringLiteral("#FILE:%1").arg(n), QStringLiteral("#END:%1").arg(n));
        if (entry.isEmpty())
            return;
        // The list owns each new Update; hasUpdates or clear deletes it.
        auto* update = new Update;
        m_updates.append(update);
        update->setCaption(attribute(entry, QStringLiteral("caption")));
        update->setVersion(attribute(entry, QStringLiteral("version")));
        update->setSize(readSize(attribute(entry, QStringLiteral("size"))));
        update->setInstallTo(attribute(entry, QStringLiteral("installTo")), true);
        update->setUrl(attribute(entry, QStringLiteral("url")));
        update->setPacked(isTrueText(attribute(entry, QStringLiteral("packed"))));
        update->setObligatory(isTrueText(attribute(entry, QStringLiteral("obligatory"))));
        update->setMinVersion(attribute(entry, QStringLiteral("minVersion")));
        update->setMinVersionUrl(attribute(entry, QStringLiteral("minVersionUrl")));
        // Lowered to match fileSha256, whose hex output is lower case.
        update->setSha256(attribute(entry, QStringLiteral("sha256")).toLower());
        update->setChecked(true);
        update->setError(false);
    }
}

bool Updates::hasUpdates()
{
    if (m_cancelled)
        return false;
    // Walks backwards so that takeAt does not shift entries still to be visited.
    for (int i = int(m_updates.size()) - 1; i >= 0; --i) {
        if (!keepsUpdate(m_updates.at(i)))
            delete m_updates.takeAt(i);
    }
    return !m_updates.isEmpty();
}

bool Updates::keepsUpdate(const Update* update) const
{
    // A program entry is kept only when its version is above the full PROGRAM_VERSION. It skips
    // the folder and suffix tests.
    if (update->isProgram())
        return compareVersions(QLatin1String(PROGRAM_VERSION), update->getVersion()) == 1;
    const QString installTo = update->getInstallTo();
    if (!isSafeInstallTo(m_resourcesFolder, installTo)) {
        qWarning() << "Update entry refused: its target leaves the resources folder:" << installTo;
        return false;
    }
    const QString target = m_resourcesFolder + installTo;
    // A missing file is offered only for an obligatory entry.
    if (!QFileInfo::exists(target) && !update->isObligatory())
        return false;
    // Only the program and language description files are updated.
    if (QFileInfo(extractFileName(installTo)).completeSuffix() != QLatin1String("language"))
        return false;
    return isLanguageFileNewer(update);
}

bool Updates::isLanguageFileNewer(const Update* update) const
{
    // With no version reader set, no language entry is kept.
    if (!m_languageVersionReader)
        return false;
    const std::optional<QString> installed = m_languageVersionReader(m_resourcesFolder + update->getInstallTo());
    if (!installed)
        return true; // an obligatory file that is not installed yet
    return compareVersions(*installed, update->getVersion()) == 1;
}

Update* Updates::getUpdateItem(int index) const
{
    if (index < 0 || index >= m_updates.size())
        return nullptr;
    return m_updates.at(index);
}

Update* Updates::firstProgramUpdate() const
{
    for (Update* update : m_updates) {
        if (update->isProgram())
            return update;
    }
    return nullptr;
}

void Updates::clear()
{
    qDeleteAll(m_updates);
    m_updates.clear();
    m_downloadedFiles.clear();
}

bool Updates::isSafeInstallTo(const QString& resourcesFolder, const QString& installTo)
{
    // installTo must begin with "/" because it is appended to the folder as is.
    if (resourcesFolder.isEmpty() || !installTo.startsWith(QLatin1Char('/')))
        return false;
    if (installTo.contains(QLatin1Char('\\')) || installTo.contains(QChar(0)))
        return false;
    const QStringList parts = installTo.split(QLatin1Char('/'));
    if (parts.contains(QLatin1String("..")))
        return false;
    // The prefix test uses the base plus "/". Example: for "/res", installTo
    // "/languages/es.language" passes, while "/" alone cleans to "/res" itself and fails.
    const QString base = QDir::cleanPath(resourcesFolder);
    const QString target = QDir::cleanPath(resourcesFolder + installTo);
    return target.startsWith(base + QLatin1Char('/'));
}

bool Updates::isValidSha256(const QString& hex)
{
    // Exactly 64 hex digits in either case; the empty text fails, so an entry without a hash is
    // never downloaded.
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-fA-F]{64}$"));
    return pattern.match(hex).hasMatch();
}

QString Updates::fileSha256(const QString& path)
{
    // An unreadable file gives the empty text, which never equals a valid hash.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

// --- Download mode -------------------------------------------------------------

void Updates::downloadUpdates()
{
    startWork(ModeDownload);
}

int Updates::getFirstUpdateToDownload() const
{
    for (int i = 0; i < m_updates.size(); ++i) {
        if (m_updates.at(i)->isChecked())
            return i;
    }
    return -1;
}

void Updates::getTotalSizeToDownload()
{
    int total = 0;
    for (const Update* update : m_updates) {
        if (update->isChecked())
            total += update->getSize();
    }
    // Progress restarts from 0 for this run, measured against the declared sizes of the checked
    // entries only.
    m_totalToDownload = total;
    m_finishedBytes = 0;
    m_downloadedSoFar = 0;
}

void Updates::getNextUpdateToDownload()
{
    // Skips unchecked entries. Past the end it announces downloadsFinished and sets ModeInstall,
    // which ends the loop in runDownloads.
    int index = m_currentDownloadIndex.load() + 1;
    while (index < m_updates.size() && !m_updates.at(index)->isChecked())
        ++index;
    m_currentDownloadIndex = index;
    if (index >= m_updates.size()) {
        emit downloadsFinished();
        m_mode = ModeInstall;
    }
}

QString Updates::downloadFolder() const
{
    // Made only when a download needs it, not for every check.
    return m_downloadFolder.isEmpty() ? PlatformPaths::privateTempFolder() : m_downloadFolder;
}

QString Updates::downloadedFile(int index) const
{
    return m_downloadedFiles.value(index);
}

QString Updates::downloadFilePath(int index) const
{
    // Each entry index fills %1 of UPDATER_DWN_FILE, giving every entry its own file in the
    // download folder.
    return downloadFolder() + QString::fromLatin1(UPDATER_DWN_FILE).arg(index);
}

void Updates::runDownloads()
{
    m_downloadedFiles.clear();
    m_writtenScript.clear();
    m_currentDownloadIndex = getFirstUpdateToDownload();
    getTotalSizeToDownload();
    // With no checked entry nothing is downloaded and no signal is sent.
    if (m_currentDownloadIndex.load() < 0)
        return;
    // The private folder is made before the first download; if that fails, the run stops with
    // failedToInstallUpdates.
    if (!PlatformPaths::makePrivateFolder(downloadFolder())) {
        emit failedToInstallUpdates();
        return;
    }
    // A rejected entry does not stop the loop: the next checked entry is tried, and the error
    // flags decide later.
    while (!m_cancelled && m_mode == ModeDownload) {
        downloadOne(m_currentDownloadIndex.load());
        if (m_cancelled)
            break;
        getNextUpdateToDownload();
    }
    if (m_cancelled) {
        removeDownloadFiles();
        emit updatesCancelled();
        return;
    }
    // m_mode is ModeInstall only when getNextUpdateToDownload has passed the last entry.
    if (m_mode == ModeInstall)
        runInstall();
}

void Updates::downloadOne(int index)
{
    Update* update = m_updates.at(index);
    // A program entry has no target in the resources folder, so only other entries face this test.
    if (!update->isProgram() && !isSafeInstallTo(m_resourcesFolder, update->getInstallTo())) {
        rejectDownload(index, QStringLiteral("its target leaves the resources folder"));
        return;
    }
    // Without a hash the file could be anything: it is not even fetched.
    if (!isValidSha256(update->getSha256())) {
        rejectDownload(index, QStringLiteral("the update file gives no SHA-256 for it"));
        return;
    }

    const QString path = downloadFilePath(index);
    // A file left at this path by an earlier run is removed before fetching.
    QFile::remove(path);
    {
        QMutexLocker lock(&m_outcomeMutex);
        m_outcome = DownloadOutcome::Pending;
        m_outcomePath.clear();
        // Leftover permits are taken, so a permit released for an earlier download cannot end this
        // wait at once.
        m_outcomeReady.tryAcquire(m_outcomeReady.available());
    }
    const QUrl url(update->getUrl());
    // The update file declares each file's size: a body beyond it is not
    // the file it names, and is not read on.
    m_http->setMaxFileBytes(update->getSize() > 0 ? update->getSize() : MaxUndeclaredDownloadBytes);
    const QString folder = downloadFolder();
    const QString name = QFileInfo(path).fileName();
    // The download starts in the thread Updates belongs to, where the downloader lives; this
    // worker only waits. If it does not start, Failed is recorded and the first poll returns.
    QMetaObject::invokeMethod(
        this,
        [this, url, folder, name] {
            if (m_http->download(url, folder, name, true) != Http::Started)
                setDownloadOutcome(DownloadOutcome::Failed, QString());
        },
        Qt::QueuedConnection);

    const DownloadOutcome outcome = waitForDownload();
    QString received;
    {
        QMutexLocker lock(&m_outcomeMutex);
        received = m_outcomePath;
    }
    if (outcome != DownloadOutcome::Finished) {
        // Any partial file reported with the outcome is removed; only Finished goes on to the hash
        // check.
        if (!received.isEmpty())
            QFile::remove(received);
        rejectDownload(index, outcome == DownloadOutcome::Canceled ? QStringLiteral("the download was cancelled")
                                                                   : QStringLiteral("the download failed"));
        return;
    }
    if (fileSha256(received) != update->getSha256()) {
        QFile::remove(received);
        rejectDownload(index, QStringLiteral("its SHA-256 does not match the update file"));
        return;
    }
    // The received path is kept because the downloader reports where it actually wrote the file.
    m_downloadedFiles.insert(index, received);
    // The declared size is added, not the bytes received, so the overall percentage is measured on
    // the same scale as the total.
    m_finishedBytes += update->getSize();
    emit downloadUpdateFinished(index);
}

Updates::DownloadOutcome Updates::waitForDownload()
{
    // Polls every kPollMs. Once m_cancelled is seen the downloader gets kCancelGraceMs to report,
    // so a cancel at 0 ms gives Canceled about 2000 ms later at most. A stopped downloader fails
    // the wait after kSilentDownloaderMs of silence, and renewed activity resets that clock.
    QDeadlineTimer silentSince(QDeadlineTimer::Forever);
    QDeadlineTimer cancelGrace(QDeadlineTimer::Forever);
    for (;;) {
        if (m_outcomeReady.tryAcquire(1, kPollMs)) {
            QMutexLocker lock(&m_outcomeMutex);
            return m_outcome;
        }
        if (m_cancelled && cancelGrace.isForever())
            cancelGrace.setRemainingTime(kCancelGraceMs);
        if (cancelGrace.hasExpired())
            return DownloadOutcome::Canceled;
        // A downloader that neither runs nor reports (a retry it refused
        // itself) must not hold the loop forever.
        if (m_http->isDownloading()) {
            silentSince = QDeadlineTimer(QDeadlineTimer::Forever);
        } else if (silentSince.isForever()) {
            silentSince.setRemainingTime(kSilentDownloaderMs);
        } else if (silentSince.hasExpired()) {
            return DownloadOutcome::Failed;
        }
    }
}

void Updates::setDownloadOutcome(DownloadOutcome outcome, const QString& path)
{
    QMutexLocker lock(&m_outcomeMutex);
    // Only the first report after a reset counts; a later one, such as downloadCanceled after
    // downloadError, is ignored until downloadOne sets Pending again.
    if (m_outcome != DownloadOutcome::Pending)
        return;
    m_outcome = outcome;
    m_outcomePath = path;
    m_outcomeReady.release();
}

void Updates::downloadFinished(const QFileInfo& destFile)
{
    // A file finished after cancel() has cleared the mode is not recorded.
    if (m_mode == ModeDownload)
        setDownloadOutcome(DownloadOutcome::Finished, destFile.absoluteFilePath());
}

void Updates::downloadError(int error)
{
    Q_UNUSED(error)
    if (m_mode == ModeDownload)
        setDownloadOutcome(DownloadOutcome::Failed, QString());
}

void Updates::downloadCanceled()
{
    setDownloadOutcome(DownloadOutcome::Canceled, QString());
}

void Updates::rejectDownload(int index, const QString& reason)
{
    // A rejected entry still adds its declared size, so the overall percentage can reach 100. The
    // error flag keeps the entry out of the script and makes installUpdates refuse.
    m_updates.at(index)->setError(true);
    m_finishedBytes += m_updates.at(index)->getSize();
    qWarning() << "Update download discarded:" << m_updates.at(index)->getCaption() << "-" << reason;
    emit downloadRejected(index, reason);
    emit downloadUpdateError(index);
}

void Updates::removeDownloadFiles()
{
    // Both the per-index paths and the paths the downloader reported are removed, in case they
    // differ.
    for (int i = 0; i < m_updates.size(); ++i)
        QFile::remove(downloadFilePath(i));
    for (const QString& path : qAsConst(m_downloadedFiles))
        QFile::remove(path);
    m_downloadedFiles.clear();
}

// --- Install mode ----------------------------------------------------------------

void Updates::runInstall()
{
    // The script is written only if at least one checked entry downloaded without error; otherwise
    // failedToInstallUpdates follows.
    int ready = 0;
    for (const Update* update : qAsConst(m_updates)) {
        if (update->isChecked() && !update->hasErrors())
            ++ready;
    }
    if (ready > 0 && buildInstalScript())
        emit readyToInstallUpdates();
    else
        emit failedToInstallUpdates();
}

QStringList Updates::buildDMGScript(int n, const QString& executablePath) const
{
    // Mounts the packed image, copies the UPDATER_BUNDLE_NAME bundle over the running bundle,
    // unmounts, deletes the image and jumps on. The bundle is executablePath from its first "/" up
    // to ".app", e.g. "/Applications/X.app/Contents/MacOS/X" gives "/Applications/X.app".
    const QString image = downloadedFile(n).isEmpty() ? downloadFilePath(n) : downloadedFile(n);
    const QString mountPoint = image + QStringLiteral(".mount");
    const QString bundle =
        QStringLiteral("/%1.app").arg(copyBetween(executablePath, QStringLiteral("/"), QStringLiteral(".app")));
    const QString next = n + 1 < m_updates.size() ? QStringLiteral("goto install_file_%1").arg(n + 1)
                                                  : QStringLiteral("goto finish_update");
    return {
        execCommand(QStringLiteral("hdiutil mount ") + escapedQuoted(image) + QStringLiteral(" -mountpoint ") +
                    escapedQuoted(mountPoint) + QStringLiteral(" -noverify -noautoopen")),
        execCommand(QStringLiteral("cp -R ") +
                    escapedQuoted(mountPoint + QLatin1Char('/') + QLatin1String(UPDATER_BUNDLE_NAME) +
                                  QStringLiteral(".app/")) +
                    QLatin1Char(' ') + escapedQuoted(bundle + QLatin1Char('/'))),
        execCommand(QStringLiteral("hdiutil unmount ") + escapedQuoted(mountPoint) + QStringLiteral(" -force")),
        deleteCommand(image),
        next,
    };
}

QStringList Updates::buildInstallScriptLines(const QString& executablePath) const
{
    // The header tells the updater which program to restart and with which parameters. Each entry
    // n gets the label install_file_n, then one of three things: a jump onward when unusable or
    // outside the folder, a jump to install_file_n_0 when packed, or a copy block. A failed copy
    // jumps back to the copy block's own label.
    QStringList lines{QStringLiteral("#MAIN_APP=") + executablePath, QStringLiteral("#PARAMETERS=forceCheckUpdates"),
                      QStringLiteral("#RESTART=true")};
    for (int n = 0; n < m_updates.size(); ++n) {
        const Update* update = m_updates.at(n);
        const bool isProgram = update->isProgram();
        // The program is copied under its own file name, and as a relative target it lands below
        // m_resourcesFolder.
        const QString installTo =
            isProgram ? QLatin1Char('/') + extractFileName(executablePath) : update->getInstallTo();
        const bool relative = isProgram || update->hasRelativePath();
        const bool usable = update->isChecked() && !update->hasErrors();
        if (isProgram && usable && update->isPacked()) {
            lines += buildDMGScript(n, executablePath);
            continue;
        }
        const QString next = n + 1 < m_updates.size() ? QStringLiteral("goto install_file_%1").arg(n + 1)
                                                      : QStringLiteral("goto finish_update");
        lines << QStringLiteral(":install_file_%1").arg(n);
        // An entry whose target would leave the resources folder is skipped
        // like a failed one, whatever the list says.
        if (!usable || (relative && !isProgram && !isSafeInstallTo(m_resourcesFolder, installTo))) {
            lines << next;
            continue;
        }
        if (update->isPacked()) {
            lines << QStringLiteral("goto install_file_%1_0").arg(n);
            continue;
        }
        const QString download = downloadedFile(n).isEmpty() ? downloadFilePath(n) : downloadedFile(n);
        const QString target = relative ? m_resourcesFolder + installTo : installTo;
        lines << QStringLiteral("mkdirs ") + quoted(extractFilePath(target))
              << QStringLiteral("if copy ") + quoted(download) + QLatin1Char(' ') + quoted(target)
              << deleteCommand(download) << next << QStringLiteral("else")
              << QStringLiteral("goto install_file_%1").arg(n) << QStringLiteral("end");
    }
    lines << QStringLiteral(":finish_update") << deleteCommand(installScriptPath());
    // Backslashes become "/", then each "/" right before a quote becomes a backslash again. This
    // keeps escapedQuoted intact: \"a\" turns into /"a/" and back into \"a\".
    for (QString& line : lines) {
        line.replace(QLatin1Char('\\'), QLatin1Char('/'));
        line.replace(QLatin1String("/\""), QLatin1String("\\\""));
    }
    return lines;
}

bool Updates::buildInstalScript()
{
    m_writtenScript.clear();
    const QString path = installScriptPath();
    // A leftover (or planted) script is never reused: the file is made anew.
    QFile::remove(path);
    QFile file(path);
    // NewOnly makes the open fail if a file reappears between remove and open; only the owner may
    // read or write the script.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    QTextStream out(&file);
    const QStringList lines = buildInstallScriptLines(QCoreApplication::applicationFilePath());
    for (const QString& line : lines)
        out << line << "\n";
    out.flush();
    if (file.error() != QFileDevice::NoError)
        return false;
    // Set only after a complete write without error; installUpdates requires it.
    m_writtenScript = path;
    return true;
}

bool Updates::canUpdate(const QString& path)
{
    // Looks for UPDATER_PATH relative to the parent of the given folder; only existence is
    // checked.
    return QFileInfo::exists(path + QStringLiteral("/..") + QLatin1String(UPDATER_PATH));
}

bool Updates::installUpdates()
{
    const QString tools = PlatformPaths::updateToolsFolder();
    if (tools.isEmpty())
        return false; // no outside updater on this platform
    // The updater sits at DIDARORO_PATH below the parent of the tools folder.
    const QString updater = QFileInfo(tools).absolutePath() + QLatin1String(DIDARORO_PATH);
    if (!QFileInfo(updater).isExecutable() || m_writtenScript.isEmpty() || !QFileInfo::exists(m_writtenScript))
        return false;
    // Every checked entry needs a recorded download without error; a single gap refuses the whole
    // install.
    for (int i = 0; i < m_updates.size(); ++i) {
        const Update* update = m_updates.at(i);
        if (update->isChecked() && (update->hasErrors() || downloadedFile(i).isEmpty()))
            return false;
    }
    // Runs detached, so the updater outlives this program, and gets the script path with native
    // separators.
    return QProcess::startDetached(updater, {QDir::toNativeSeparators(m_writtenScript)});
}
