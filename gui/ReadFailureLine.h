#pragma once

#include <QLabel>
#include <QString>

class DamageWatch;

// The line of a window that lists what it read from the data file, saying
// that a read of it met damage in the file: the list then stays empty, and
// the line keeps it from reading as "there is none". Hidden while the
// window's reads are whole.
class ReadFailureLine : public QLabel
{
    Q_OBJECT

public:
    explicit ReadFailureLine(QWidget* parent = nullptr);

    // After the window's reads, made since reads: when they met damage, the
    // line shows sentence ("The proxies could not be read.") followed by the
    // damage of the data file; else it is hidden. True when they met it.
    bool tell(const DamageWatch& reads, const QString& sentence);
    // The same for a read that failed (failed), where damage in the file
    // was the cause (damaged) or not; hidden when it did not fail.
    void tell(bool failed, bool damaged, const QString& sentence);
};
