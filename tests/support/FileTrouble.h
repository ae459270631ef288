#pragma once

#include <QString>

#include <memory>

class QSqlQuery;
class SmallDisk;

// What keeps an SQLite file from taking writes, made by a test for as long as
// it lives: another program holding the file's write lock ("BEGIN
// EXCLUSIVE", or another statement that takes it, on a connection of its
// own), or the disk under the file full (a SmallDisk the test mounted there).
//
// Closing any descriptor of a file drops every lock this process holds on
// it: while the lock is held, read the file only through SQLite.
class FileTrouble
{
public:
    // Locks the file at path with lockStatement, or fills disk when one is
    // given.
    FileTrouble(const QString& path, SmallDisk* disk, const QString& lockStatement = QStringLiteral("BEGIN EXCLUSIVE"));
    // Ends the trouble.
    ~FileTrouble();

    FileTrouble(const FileTrouble&) = delete;
    FileTrouble& operator=(const FileTrouble&) = delete;

    // The lock is held or the disk is full.
    bool isOn() const { return m_on; }
    // Releases the lock or frees the disk.
    void end();

private:
    SmallDisk* m_disk = nullptr;
    QString m_connectionName;
    std::unique_ptr<QSqlQuery> m_lock;
    bool m_on = false;
};
