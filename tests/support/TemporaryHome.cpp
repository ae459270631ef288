/*
 * Builds a home folder inside a QTemporaryDir and points HOME and the XDG variables at its
 * subfolders. setVariable saves each variable's earlier value and whether it was set, so the
 * destructor can restore or unset it; the new values are also kept in m_environment, which
 * programEnvironment lays over the system environment.
 */
#include "tests/support/TemporaryHome.h"

#include <QDir>
#include <QFile>

TemporaryHome::TemporaryHome()
{
    // With no temporary folder, no variable is changed and the destructor has nothing to restore.
    if (!m_dir.isValid())
        return;
    const QString home = m_dir.path();
    QDir(home).mkpath(QStringLiteral(".local/share"));
    QDir(home).mkpath(QStringLiteral(".config"));
    QDir(home).mkpath(QStringLiteral(".cache"));
    QDir(home).mkpath(QStringLiteral("runtime"));
    QDir(home).mkpath(QStringLiteral("Documents"));
    // Owner-only rights, as the XDG base directory specification asks of the runtime folder.
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setVariable("HOME", home);
    setVariable("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    setVariable("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    setVariable("XDG_CACHE_HOME", home + QStringLiteral("/.cache"));
    setVariable("XDG_RUNTIME_DIR", home + QStringLiteral("/runtime"));
    setVariable("XDG_DOCUMENTS_DIR", home + QStringLiteral("/Documents"));
}

TemporaryHome::~TemporaryHome()
{
    for (auto it = m_saved.constBegin(); it != m_saved.constEnd(); ++it) {
        if (m_wasSet.value(it.key()))
            qputenv(it.key().constData(), it.value());
        else
            qunsetenv(it.key().constData());
    }
}

void TemporaryHome::setVariable(const char* name, const QString& value)
{
    const QByteArray key(name);
    // Only the first setting of a name saves, so the destructor brings back the value from before
    // this home even after a second setting.
    if (!m_saved.contains(key)) {
        m_wasSet.insert(key, qEnvironmentVariableIsSet(name));
        m_saved.insert(key, qgetenv(name));
    }
    qputenv(name, value.toLocal8Bit());
    m_environment.insert(QString::fromLatin1(name), value);
}

bool TemporaryHome::isValid() const
{
    return m_dir.isValid();
}

QString TemporaryHome::path() const
{
    return m_dir.path();
}

QProcessEnvironment TemporaryHome::programEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(m_environment);
    return environment;
}
