#pragma once

#include <QObject>

class QSqlError;

// Damage in the data file that a read or write met after the start: a
// results page, an index page or the list of free pages that SQLite finds
// malformed. Every way the program reads or writes the data file (the
// store's statements, the reading threads, the windows' background reads,
// the profile data export) reports a failed statement here; the first that
// names damage makes the damage known, once for the run.
//
// From then on the program writes nothing more into the file (the store
// refuses every commit and every fold of its log, and leaves the log at the
// close), so that the user can still put back a copy or move the file away
// with nothing lost that it held. A read that met the damage counts as
// failed, never as all there is.
class DataFileDamage : public QObject
{
    Q_OBJECT

public:
    // The one object that announces the damage, living on the thread that
    // made it first (the GUI thread: the store makes it when it opens).
    static DataFileDamage* instance();

    // Whether an SQLite result code (primary or extended) names damage: a
    // malformed page, or a file that is no database.
    static bool isDamageCode(int sqliteCode);
    // A statement on the data file failed with sqliteCode; any thread.
    // True when the code names damage: it is then known, and found() is
    // emitted on the object's thread the first time.
    static bool noteFailure(int sqliteCode);
    // The same for an error the database layer reports.
    static bool noteFailure(const QSqlError& error);
    static bool isKnown();
    // How many failures named damage so far: a read that sees this count
    // move met the damage, whatever statement of it swallowed the error.
    static int meetings();
    // A new data file is opened (tests open one store after another).
    static void forget();

signals:
    // Damage was met for the first time since the file was opened.
    void found();

private:
    explicit DataFileDamage(QObject* parent = nullptr);
};
