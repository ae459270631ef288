#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

class ProfileSession;
class StoreFixture;

// The data file of a damage test, in a folder of its own: given the
// program's layout and indexes by a start on the sound file and filled with
// a history, for the test to spoil; and the end of the program that opened
// it.
class DamageTestHome
{
public:
    // Makes the sound file holding history (SQL statements); false when it
    // could not.
    bool make(StoreFixture& fixture, const QString& history);
    QString dataFile() const { return m_dataFile; }
    QString folder() const { return m_folder.path(); }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }

    // As the program ends: the session with its last try for what waits,
    // then the store's close.
    static void closeProgram(std::unique_ptr<ProfileSession>& session);

private:
    QTemporaryDir m_folder;
    QString m_dataFile;
};
