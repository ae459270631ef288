#pragma once

// The user the built program runs as when a test needs file modes to bind
// it. Root ignores them, so a test run as root starts the program as the
// unprivileged user "nobody" (through setpriv) in a home handed over to that
// user; a test run as a normal user starts it as itself, and a plain chmod
// binds it.

#include "tests/startup/ProgramProcess.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

class ProgramUser
{
public:
    // The unprivileged user of Debian and most systems.
    static constexpr uid_t nobody = 65534;
    static constexpr gid_t nogroup = 65534;

    // home: the folder the program's files lie in, which that user must
    // reach from the root of the file system.
    explicit ProgramUser(const QString& home)
    {
        if (::geteuid() != 0)
            return;
        m_setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (m_setpriv.isEmpty()) {
            m_whyNot = QStringLiteral("running as root, and setpriv is missing to run the program as another user");
            return;
        }
        m_switches = true;
        for (const QString& folder : {QFileInfo(home).path(), QFileInfo(QStringLiteral(QUORVANE_EXECUTABLE)).path()}) {
            const QString closed = firstClosedFolder(folder);
            if (!closed.isEmpty()) {
                m_whyNot = QStringLiteral("the user nobody cannot enter %1").arg(closed);
                return;
            }
        }
    }

    // Empty when the program can run as a user its file modes bind.
    QString whyNot() const { return m_whyNot; }
    // Who owns the files the program makes.
    uint id() const { return m_switches ? uint(nobody) : uint(::geteuid()); }

    // Gives everything under path (path too) to the user, so that the
    // program finds its files its own. Nothing to do without a switch.
    bool handOver(const QString& path) const
    {
        if (!m_switches)
            return true;
        bool given = giveToNobody(path);
        QDirIterator entries(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (entries.hasNext())
            given = giveToNobody(entries.next()) && given;
        return given;
    }

    // The program started as that user.
    void apply(Program& program) const
    {
        if (m_switches)
            program.runThrough(m_setpriv,
                               {QStringLiteral("--reuid=%1").arg(nobody), QStringLiteral("--regid=%1").arg(nogroup),
                                QStringLiteral("--clear-groups")});
    }

private:
    static bool giveToNobody(const QString& path)
    {
        return ::lchown(QFile::encodeName(path).constData(), nobody, nogroup) == 0;
    }

    // The first folder on the way to folder, from the root on, that others
    // may not pass; empty when all let them.
    static QString firstClosedFolder(const QString& folder)
    {
        QString path;
        const QStringList parts = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()).split(QLatin1Char('/'));
        for (const QString& part : parts) {
            path += part + QLatin1Char('/');
            struct stat status = {};
            if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !(status.st_mode & S_IXOTH))
                return path;
        }
        return QString();
    }

    QString m_setpriv;
    QString m_whyNot;
    bool m_switches = false;
};
