#pragma once

#include <QString>

// A file name the file system takes: at most 255 bytes in the file system's
// encoding, whatever the user's texts in it. A name too long keeps its end
// (the period or the day and the extension) and as much of its beginning as
// fits, in whole characters, followed by a short hash of the whole name: two
// long names with the same beginning stay two files, and the same name gives
// the same file again.
class FittedFileName
{
public:
    static constexpr qsizetype maxBytes = 255;

    // name ends with end; a name that does not keeps only what fits.
    static QString of(const QString& name, const QString& end);
};
