#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class EngineItem;

// Check results that wait for the data file, kept in a small file beside it
// ("data.db-waiting") so that they outlive the program: a logout's kill, or
// a crash, while another program holds the data file loses none of them.
// Each kept result is added and synced to the disk before the window shows
// it; the file is written anew as the data file takes results, and goes
// once none wait. The next start reads it back.
//
// It is outside input then: it is taken only as this class writes it, every
// line whole and unchanged, and only for the data file it was written for
// (the same file, by its place and its number on the disk), never for
// another. The file is private to the user, like the data file.
//
// A full disk must not keep results out of the file: room for them is held
// beforehand in a file of its own beside it ("data.db-waiting.room", its
// blocks allocated, not a sparse file), and a write that finds no room
// takes what it needs from there and tries once more.
class KeptResultsFile
{
    Q_DECLARE_TR_FUNCTIONS(KeptResultsFile)

public:
    enum class Status {
        None, // no such file
        Read,
        ForAnotherFile, // written for another data file
        Damaged,        // not as this class writes it
        TooLarge,
        Unreadable,
    };

    struct Contents
    {
        Status status = Status::None;
        // In the order they were kept.
        std::vector<std::unique_ptr<EngineItem>> results;
    };

    // Beside the data file (the file a link leads to), named after it.
    explicit KeptResultsFile(const QString& dataFilePath);

    QString path() const { return m_path; }
    bool exists() const;

    // Adds the results at the end of the file, made when missing, and syncs
    // it. False, with the file as it was, when they could not be written
    // whole (a full disk).
    bool append(const QList<const EngineItem*>& results);
    // The file holds exactly these results from now on, synced; with none
    // it goes. False, with the file as it was, when it could not be written.
    bool replaceWith(const QList<const EngineItem*>& results);
    Contents read() const;
    // Holds room on the disk for this file to grow by about bytes (less when
    // the disk has less); true when all of it is held.
    bool reserveRoom(qint64 bytes);
    // Gives the held room back to the disk, left by an earlier run as well.
    void releaseRoom();
    qint64 roomBytes() const;
    // Room enough for this many results, and for a copy of the file beside
    // it while it is written anew.
    static qint64 roomForResults(int count);

    // Moves a file that cannot be taken out of the way under a name of its
    // own beside it, so that the results kept from now on start a file of
    // their own; the new name, empty when it could not be moved.
    QString setAside() const;

    // What a copy of the data file put back in its place does with the
    // results kept for it, as their tie to the data file decides: one
    // copied over the file is still that file and takes them; one put there
    // otherwise is another file, which takes none. For a box that has named
    // the kept results, when the data file cannot take them itself.
    static QString whatACopyPutBackDoes();

    // No file this program writes grows larger: a file it reads is never
    // larger either.
    static constexpr qint64 maxBytes = 64 * 1024 * 1024;

private:
    // The first line: what the file is, and which data file it is for.
    QByteArray headerLine() const;
    // The data file's number on its disk; 0 when it cannot be read.
    quint64 dataFileNumber() const;
    bool writeWhole(int descriptor, const QByteArray& bytes) const;
    bool appendOnce(const QByteArray& lines);
    bool replaceOnce(const QByteArray& bytes);
    // Gives back to the disk at least bytes of the held room (all of it
    // when it holds less); false when none was held.
    bool giveBackRoom(qint64 bytes) const;
    // Allocates the room file up to bytes; false when the disk cannot.
    bool allocateRoom(qint64 bytes) const;
    QString roomPath() const;
    static QByteArray linesOf(const QList<const EngineItem*>& results);
    static Status readLine(const QByteArray& line, std::unique_ptr<EngineItem>* result);

    QString m_dataFilePath;
    QString m_path;
    // What reserveRoom() asked for: the room grows back to it once the file
    // gives room free again.
    qint64 m_roomWanted = 0;
};
