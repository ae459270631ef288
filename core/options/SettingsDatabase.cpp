/*
 * Keeps key/value pairs in one SQLite table, "settings", over a single Qt SQL connection with a
 * fixed name. The constructor opens the file and caches every key it holds with an invalid value;
 * value() reads the file only on a key's first read and caches what it gets. setValue() and
 * setValues() change the cache before the file, so a store whose file never opened still answers
 * from memory. Every key passes through effectiveKey(), which puts the group stack built by
 * beginGroup() and endGroup() in front of it. setValues() writes all its pairs in one transaction
 * and records why it failed for lastWriteProblem().
 */
#include "core/options/SettingsDatabase.h"

#include "core/EndDeadline.h"
#include "platform/PlatformPaths.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace Core {

namespace {
// Only one store can hold this name at a time: the constructor leaves a second one closed, and the
// destructor removes the name only when its own store added it.
const QString kConnectionName = QStringLiteral("settings");
// oldDataFile() reads this full key from the file itself, ignoring the group stack and the cache.
const QString kDataFileKey = QStringLiteral("configuration/dataFilePath");
// How long a statement waits for another program's lock on the file.
constexpr int kBusyWaitMs = 5000;

// Sets how long the connection's statements wait for a lock.
void setBusyWait(const QSqlDatabase& connection, int ms)
{
    // Runs as a statement on this connection, so it changes the wait only for that connection's
    // later statements.
    QSqlQuery(connection).exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(ms));
}
} // namespace

struct SettingsDatabase::State
{
    // Effective key -> value; an invalid value marks a key the file holds
    // whose value has not been read yet in this run.
    mutable QMap<QString, QVariant> cache;
    // Group stack; group() joins it with "/", and every key is looked up below that result.
    QStringList groups;
    QSqlDatabase connection;
    QString filePath;
    // False means cache only: each method checks it before touching the connection.
    bool open = false;
    // setValues() sets it to Other before writing and writeValues() sets it back to None only
    // after a commit, so a closed store reports Other.
    StoreProblem::Kind lastWriteProblem = StoreProblem::None;
};

SettingsDatabase::SettingsDatabase(const QString& folder, const QString& name, QObject* parent)
    : QObject(parent)
    , d(std::make_unique<State>())
{
    PlatformPaths::makePrivateFolder(QDir(folder).absolutePath());

    d->filePath = folder;
    if (!d->filePath.endsWith(QLatin1Char('/')))
        d->filePath += QLatin1Char('/');
    // Example: folder "/x/opt" and name "settings" give "/x/opt/settings.db"; a folder that
    // already ends in "/" gets no second slash.
    d->filePath += name + QStringLiteral(".db");

    if (QSqlDatabase::contains(kConnectionName)) {
        // The connection name is fixed: a second store at the same time would
        // take the first one's connection away. It stays closed instead.
        qWarning() << "Warning: a settings database is already open; this one keeps its values in memory only";
        // Returning before addDatabase() leaves the connection invalid, which is how the
        // destructor knows not to remove the other store's connection.
        return;
    }

    // A new file is made private before SQLite writes anything into it.
    const bool fileExisted = QFileInfo::exists(d->filePath);
    if (!fileExisted)
        PlatformPaths::createPrivateFile(d->filePath);

    d->connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnectionName);
    d->connection.setDatabaseName(d->filePath);
    d->connection.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyWaitMs));
    // A path that is a folder, or lies below a regular file, must not open.
    const bool usablePath = !QFileInfo(d->filePath).isDir() && QFileInfo(d->filePath).isFile();
    if (!usablePath || !d->connection.open()) {
        const QString error = usablePath ? d->connection.lastError().text()
                                         : QStringLiteral("unable to open database file");
        qWarning().noquote() << QStringLiteral("Warning: Failed to open settings database at \"%1\" (\"%2\")")
                                    .arg(d->filePath, error);
        return;
    }
    d->open = true;
    PlatformPaths::restrictToOwner(d->filePath);

    QSqlQuery query(d->connection);
    // The primary key replaces rows on conflict, so the plain INSERT in setValue() and
    // writeValues() overwrites an existing key.
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS settings (key PRIMARY KEY ON CONFLICT REPLACE, value)"))) {
        qWarning().noquote() << QStringLiteral("Warning: Failed to prepare settings database! (\"%1\")")
                                    .arg(query.lastError().text());
    }
    // Only keys are read here, so contains() and childKeys() see every stored key while values
    // load on demand.
    if (query.exec(QStringLiteral("SELECT key FROM settings"))) {
        while (query.next())
            d->cache.insert(query.value(0).toString(), QVariant());
    }
}

SettingsDatabase::~SettingsDatabase()
{
    // Read before the reset: the State and its connection handle must be gone before
    // removeDatabase(), which Qt expects to find unused.
    const bool ownsConnection = d->connection.isValid();
    d.reset();
    if (ownsConnection)
        QSqlDatabase::removeDatabase(kConnectionName);
}

QString SettingsDatabase::effectiveKey(const QString& key) const
{
    const QString prefix = group();
    // Example: groups ["configuration"] and key "resultDepth" give "configuration/resultDepth";
    // with no group the key stays as is; an empty key gives the group itself.
    if (!prefix.isEmpty() && !key.isEmpty())
        return prefix + QLatin1Char('/') + key;
    return prefix + key;
}

QVariant SettingsDatabase::value(const QString& key, const QVariant& defaultValue) const
{
    const QString effective = effectiveKey(key);
    QVariant result = defaultValue;

    const auto cached = d->cache.constFind(effective);
    // An invalid entry marks a key known but unread, so it falls through to the query.
    if (cached != d->cache.constEnd() && cached->isValid())
        return *cached;
    if (!d->open)
        return result;

    QSqlQuery query(d->connection);
    query.prepare(QStringLiteral("SELECT value FROM settings WHERE key = ?"));
    query.addBindValue(effective);
    if (query.exec() && query.next())
        result = query.value(0);
    // A key missing from the file caches the default it was asked with: a later read with another
    // default still gets the first one, and contains() becomes true; an invalid default stays
    // invalid and is queried again.
    d->cache.insert(effective, result);
    return result;
}

void SettingsDatabase::setValue(const QString& key, const QVariant& value)
{
    const QString effective = effectiveKey(key);
    // Cached before the open check, so values set in a closed store last for the run; the insert's
    // result is not checked and lastWriteProblem is left as it was.
    d->cache.insert(effective, value);
    if (!d->open)
        return;

    QSqlQuery query(d->connection);
    query.prepare(QStringLiteral("INSERT INTO settings VALUES (?, ?)"));
    query.addBindValue(effective);
    query.addBindValue(value);
    query.exec();
}

bool SettingsDatabase::setValues(const QList<QPair<QString, QVariant>>& values)
{
    for (const auto& [key, value] : values)
        d->cache.insert(effectiveKey(key), value);
    d->lastWriteProblem = StoreProblem::Other;
    if (!d->open)
        return false;
    // Once the program is asked to end, another program holding the file
    // keeps the save waiting only as long as the end may still take.
    const int wait = EndDeadline::allowedWaitMs(kBusyWaitMs);
    // Example: when allowedWaitMs() gives 1200, this write waits at most 1200 ms for a lock and
    // the 5000 ms wait comes back afterwards; a longer or equal value changes nothing.
    if (wait < kBusyWaitMs)
        setBusyWait(d->connection, wait);
    const bool written = writeValues(values);
    if (wait < kBusyWaitMs)
        setBusyWait(d->connection, kBusyWaitMs);
    return written;
}

bool SettingsDatabase::writeValues(const QList<QPair<QString, QVariant>>& values)
{
    if (!d->connection.transaction()) {
        noteWriteFailure(d->connection.lastError());
        return false;
    }
    bool written = true;
    {
        QSqlQuery query(d->connection);
        // Prepared once and rebound for each pair; the loop stops at the first failed insert.
        written = query.prepare(QStringLiteral("INSERT INTO settings VALUES (?, ?)"));
        for (auto it = values.constBegin(); written && it != values.constEnd(); ++it) {
            query.bindValue(0, effectiveKey(it->first));
            query.bindValue(1, it->second);
            written = query.exec();
        }
        if (!written)
            noteWriteFailure(query.lastError());
    }
    if (written && d->connection.commit()) {
        d->lastWriteProblem = StoreProblem::None;
        return true;
    }
    if (written)
        noteWriteFailure(d->connection.lastError());
    // Rolls back the rows inserted before a failure, so the file keeps none of them; the cache
    // keeps the new values all the same.
    d->connection.rollback();
    return false;
}

void SettingsDatabase::noteWriteFailure(const QSqlError& error)
{
    qWarning().noquote() << QStringLiteral("Warning: cannot save the settings (\"%1\")").arg(error.text());
    d->lastWriteProblem = StoreProblem::fromSqlError(error, d->filePath);
    // A failure the database layer could not put a cause to still had one.
    if (d->lastWriteProblem == StoreProblem::None)
        d->lastWriteProblem = StoreProblem::Other;
}

StoreProblem::Kind SettingsDatabase::lastWriteProblem() const
{
    return d->lastWriteProblem;
}

bool SettingsDatabase::contains(const QString& key) const
{
    return d->cache.contains(effectiveKey(key));
}

void SettingsDatabase::remove(const QString& key)
{
    const QString effective = effectiveKey(key);
    // Copied so that entries can be removed while looping.
    const QStringList keys = d->cache.keys();
    for (const QString& candidate : keys) {
        if (!candidate.startsWith(effective))
            continue;
        // Example: removing "a/b" drops "a/b" and "a/b/c" but keeps "a/bc", which only shares the
        // text prefix.
        if (candidate.size() == effective.size() || candidate.at(effective.size()) == QLatin1Char('/'))
            d->cache.remove(candidate);
    }
    if (!d->open)
        return;

    // Compared exactly (case and "_" or "%" included), so the file loses the
    // same keys as the cache and no others.
    const QString below = effective + QLatin1Char('/');
    QSqlQuery query(d->connection);
    query.prepare(QStringLiteral("DELETE FROM settings WHERE key = ? OR substr(key, 1, ?) = ?"));
    query.addBindValue(effective);
    // Example: for "a/b" the text "a/b/" has size 4, so any key whose first 4 characters equal it
    // is deleted.
    query.addBindValue(below.size());
    query.addBindValue(below);
    query.exec();
}

QStringList SettingsDatabase::childKeys() const
{
    const QString prefix = group();
    QStringList children;
    for (auto it = d->cache.constBegin(); it != d->cache.constEnd(); ++it) {
        const QString& key = it.key();
        // With no group only keys without "/" count; with group "configuration", keys
        // "configuration/x" and "configuration/y/z" give just "x".
        if (prefix.isEmpty()) {
            if (!key.contains(QLatin1Char('/')))
                children << key;
            continue;
        }
        const QString head = prefix + QLatin1Char('/');
        if (key.startsWith(head)) {
            const QString rest = key.mid(head.size());
            if (!rest.contains(QLatin1Char('/')))
                children << rest;
        }
    }
    return children;
}

void SettingsDatabase::beginGroup(const QString& prefix)
{
    d->groups.append(prefix);
}

void SettingsDatabase::endGroup()
{
    if (!d->groups.isEmpty())
        d->groups.removeLast();
}

QString SettingsDatabase::group() const
{
    return d->groups.join(QLatin1Char('/'));
}

// Nothing to flush: each write reaches the file when it is made.
void SettingsDatabase::sync()
{
}

bool SettingsDatabase::isSettingsSavedInDB()
{
    if (!d->open)
        return false;
    QSqlQuery query(d->connection);
    // Counts rows in the file, not the cache, so values set only in memory don't count.
    if (!query.exec(QStringLiteral("SELECT COUNT(key) FROM settings")) || !query.next())
        return false;
    return query.value(0).toLongLong() != 0;
}

QString SettingsDatabase::oldDataFile() const
{
    if (!d->open)
        return QString();
    QSqlQuery query(d->connection);
    query.prepare(QStringLiteral("SELECT value FROM settings WHERE key = ?"));
    query.addBindValue(kDataFileKey);
    const bool ran = query.exec();
    qDebug() << (ran ? "true" : "false");
    if (ran && query.next())
        return query.value(0).toString();
    return QString();
}

bool SettingsDatabase::isOpen() const
{
    return d->open;
}

QString SettingsDatabase::filePath() const
{
    return d->filePath;
}

} // namespace Core
