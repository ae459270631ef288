#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTemporaryDir>

// Points HOME and the XDG folders at a fresh temporary folder for as long as
// it lives, so that a test never reads or writes the real user's files.
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();

    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    bool isValid() const;
    QString path() const;
    // The process environment this home sets, for child processes.
    QHash<QString, QString> environment() const;

private:
    void setVariable(const char* name, const QString& value);

    QTemporaryDir m_dir;
    QHash<QByteArray, QByteArray> m_saved;
    QHash<QByteArray, bool> m_wasSet;
    QHash<QString, QString> m_environment;
};
