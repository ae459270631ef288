#pragma once

#include <QImage>
#include <QString>

// The pictures the main window leaves for a quick print: the summary table
// of a profile or of a keyword group, or a keyword's rank chart. They live in
// the user's private temporary folder, never in the shared one, where another
// user could plant a picture under the fixed name or link the name to one of
// the user's files; and they are removed once the quick print has read them.
class QuickPrintPicture
{
public:
    enum class Kind { Profile, Group, Keyword };

    // "quickprint_p.png", "quickprint_g.png" or "quickprint.png" in the
    // private temporary folder.
    static QString path(Kind kind);
    // Saves the picture as PNG, replacing an earlier one; false when it
    // could not be written (nothing is left then).
    static bool save(const QImage& picture, Kind kind);
    // Reads the picture and removes its file; a null image when there is
    // none or it cannot be read.
    static QImage take(Kind kind);
};
