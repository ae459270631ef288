#pragma once

#include <QLabel>
#include <QList>
#include <QString>

class DamageWatch;

// The line of a window that lists what it read from the data file, saying
// that a read of it met damage in the file: the list then stays empty, and
// the line keeps it from reading as "there is none". Hidden while the
// window's reads are whole.
//
// A window that reads in parts (a list, a chart, the table of a day) tells
// each part with a sentence of its own: the line gives the sentence of
// every part whose last read failed, in the order they failed, followed by
// the damage of the data file where damage was why.
class ReadFailureLine : public QLabel
{
    Q_OBJECT

public:
    explicit ReadFailureLine(QWidget* parent = nullptr);

    // After the window's reads of a part, made since reads: when they met
    // damage, the line shows sentence ("The proxies could not be read.")
    // followed by the damage of the data file; else the part is whole
    // again. True when they met it.
    bool tell(const DamageWatch& reads, const QString& sentence);
    // The same for the part's read that failed (failed), where damage in
    // the file was the cause (damaged) or not.
    void tell(bool failed, bool damaged, const QString& sentence);

private:
    // A part whose last read failed.
    struct Unread
    {
        QString sentence;
        bool damaged = false;
    };

    void showUnread();

    QList<Unread> m_unread;
};
