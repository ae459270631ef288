#pragma once

#include <QProcess>
#include <QString>

#include <memory>

// Another program that reads a data file, as a backup script or an SQLite
// browser does: the sqlite3 shell with a read transaction open on the file,
// which keeps what it read (and so the file's log) until it lets go.
class ShellReader
{
public:
    ShellReader() = default;
    // Kills the shell, which folds nothing in.
    ~ShellReader();
    ShellReader(const ShellReader&) = delete;
    ShellReader& operator=(const ShellReader&) = delete;

    // Starts the shell on file and reads table in a transaction it keeps
    // open; true once it has read.
    bool hold(const QString& file, const QString& table = QStringLiteral("engines"));
    // Ends the read; the shell stays, with the file open and nothing held.
    bool letGo();
    // Ends the shell at once (SIGKILL).
    void kill();
    bool isRunning() const;

private:
    // Sends statements and waits until the shell has answered the marker.
    bool runUntilAnswered(const QByteArray& statements, const QByteArray& marker);

    std::unique_ptr<QProcess> m_shell;
};
