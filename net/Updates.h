#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <functional>
#include <optional>

class Http;
class QFileInfo;
class Update;

// Paths of the outside updater and of the files handed to it. The updater
// lives below the platform's update tools folder; the script and the
// downloads live in the user's private download folder.
inline constexpr char DIDARORO_PATH[] = "/tools/dIdaroro";
inline constexpr char UPDATER_PATH[] = "/tools/dIdaroro";
inline constexpr char DIDARORO_FILE[] = "/Quorvane.update";
inline constexpr char UPDATER_FILE[] = "/Quorvane.update";
inline constexpr char UPDATER_DWN_FILE[] = "/Quorvane.update.%1";
// Bundle folder copied out of a program disk image.
inline constexpr char UPDATER_BUNDLE_NAME[] = "Quorvane";

// The update check and the update list.
//
// checkForUpdates() fetches the update file on this object's own thread,
// parses it into Update entries, keeps those newer than what is installed and
// reports exactly one outcome per check (updatesCancelled, updatesCheckFailed,
// updatesChecked or updateMessage) as the thread's last act.
//
// downloadUpdates() fetches every checked entry into the private download
// folder and keeps a file only when its SHA-256 matches the one the update
// file gives; anything else is removed and reported. Nothing downloaded is
// ever started by this class.
//
// The object and its downloader belong to the thread that created it (the GUI
// thread), whose event loop must keep running while a check or download runs.
class Updates : public QThread
{
    Q_OBJECT

public:
    enum Mode { ModeNone = 0, ModeCheck = 1, ModeDownload = 2, ModeInstall = 3 };

    // Reads the version of the language description file at a path; nullopt
    // when there is no such file.
    using LanguageVersionReader = std::function<std::optional<QString>(const QString& path)>;

    // resourcesFolder: the folder that installTo values hang from (the one
    // holding "languages").
    explicit Updates(const QString& resourcesFolder, QObject* parent = nullptr);
    // Stops a running check or download and waits for the thread first.
    ~Updates() override;

    // The folder above the languages folder of this installation.
    static QString defaultResourcesFolder();

    QString resourcesFolder() const { return m_resourcesFolder; }
    void setLanguageVersionReader(LanguageVersionReader reader) { m_languageVersionReader = std::move(reader); }
    // Time-out of the update file fetch (no answer, or no data for this long).
    void setFetchTimeOut(int milliseconds);
    // Pause between parsing and filtering (650 ms by default).
    void setSettleDelay(int milliseconds) { m_settleDelayMs = milliseconds; }
    // The user's private download folder unless set otherwise.
    QString downloadFolder() const;
    void setDownloadFolder(const QString& folder) { m_downloadFolder = folder; }
    Http* downloader() const { return m_http; }

    // --- The check ---------------------------------------------------------
    void checkForUpdates(const QUrl& url);
    void cancel();
    bool isCancelled() const { return m_cancelled.load(); }
    int mode() const { return m_mode.load(); }

    // --- The update list ---------------------------------------------------
    void pareseUpdateFile(const QString& text);
    void parseBlock(const QString& block);
    bool hasUpdates();
    int getUpdatesCount() const { return int(m_updates.size()); }
    Update* getUpdateItem(int index) const;
    // The first remaining entry for the program itself, or null.
    Update* firstProgramUpdate() const;
    void clear();

    // installTo stays inside the resources folder: an absolute-looking
    // relative path without "..", backslashes or NUL.
    static bool isSafeInstallTo(const QString& resourcesFolder, const QString& installTo);
    static bool isValidSha256(const QString& hex);
    // Lower-case hex SHA-256 of a file's content; empty when it cannot be read.
    static QString fileSha256(const QString& path);

    // --- Download and install path ----------------------------------------
    void downloadUpdates();
    int getFirstUpdateToDownload() const;
    void getTotalSizeToDownload();
    void getNextUpdateToDownload();
    int getCurrentDownloaded() const { return m_downloadedSoFar.load(); }
    int getTotalToDownload() const { return m_totalToDownload.load(); }
    // Path of entry n's verified download; empty when it has none.
    QString downloadedFile(int index) const;
    // Where entry n is downloaded to when nothing else is known.
    QString downloadFilePath(int index) const;
    QString installScriptPath() const { return downloadFolder() + QLatin1String(UPDATER_FILE); }

    // The install script for the outside updater, as lines without "\n".
    QStringList buildInstallScriptLines(const QString& executablePath) const;
    QStringList buildDMGScript(int n, const QString& executablePath) const;
    // Writes the script (fresh file, owner-only) into the download folder.
    bool buildInstalScript();
    // Starts the outside updater with the script this run wrote, only when
    // the updater exists and every checked download passed its check.
    // Returns whether it was started; always false where there is none.
    bool installUpdates();
    static bool canUpdate(const QString& path);

signals:
    void updatesChecked(bool hasUpdates);
    void updateMessage(QString version, QString url);
    void updatesCancelled();
    // The update file could not be fetched (no answer, error status, time-out).
    void updatesCheckFailed();
    void progressCheckUpdate(int progress);

    void downloadingUpdate(int updateIndex, int updatePercent, int totalPercent);
    void downloadUpdateFinished(int updateIndex);
    void downloadUpdateError(int updateIndex);
    // Why an entry's download was thrown away or never started.
    void downloadRejected(int updateIndex, QString reason);
    void downloadsFinished();
    void readyToInstallUpdates();
    void failedToInstallUpdates();

protected:
    void run() override;

private slots:
    void downloadEvent(int pos, int max);
    void downloadFinished(const QFileInfo& destFile);
    void downloadError(int error);
    void downloadCanceled();

private:
    enum class DownloadOutcome { Pending, Finished, Failed, Canceled };

    void startWork(int mode);

    void runCheck();
    void runDownloads();
    void runInstall();
    bool settle();
    bool keepsUpdate(const Update* update) const;
    bool isLanguageFileNewer(const Update* update) const;
    void downloadOne(int index);
    DownloadOutcome waitForDownload();
    void setDownloadOutcome(DownloadOutcome outcome, const QString& path);
    void rejectDownload(int index, const QString& reason);
    void removeDownloadFiles();

    QString m_resourcesFolder;
    QList<Update*> m_updates;
    Http* m_http = nullptr;
    QUrl m_updateFileAddress;
    std::atomic<int> m_mode{ModeNone};
    // The work the thread was started for. A cancel clears m_mode, possibly
    // before run() has looked at it; run() goes by this instead, so that a
    // cancelled check still ends with its signal.
    int m_startedMode = ModeNone;
    std::atomic<bool> m_cancelled{false};
    LanguageVersionReader m_languageVersionReader;
    int m_settleDelayMs = 650;
    QString m_downloadFolder; // empty: the private download folder

    std::atomic<int> m_currentDownloadIndex{-1};
    std::atomic<int> m_totalToDownload{0};
    std::atomic<int> m_finishedBytes{0};
    std::atomic<int> m_downloadedSoFar{0};
    QHash<int, QString> m_downloadedFiles; // verified downloads, by entry index
    QString m_writtenScript;               // the script this run wrote, if any

    QMutex m_outcomeMutex;
    QSemaphore m_outcomeReady;
    DownloadOutcome m_outcome = DownloadOutcome::Pending;
    QString m_outcomePath;
};
