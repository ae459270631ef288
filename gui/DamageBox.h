#pragma once

#include "gui/ModalSeam.h"

#include <QString>

class QWidget;

// The box that tells the user that what they asked for (a report, an
// export, a print) was not made because the data file is damaged: the
// work's own sentence, then the damage, so that the failure is neither
// silent nor told as done. Work that was the first to meet the damage
// shows none: the session's box tells of it (DamageWatch::toldBySession).
class DamageBox
{
public:
    // A box of kind (Warning or Critical) over over, titled title.
    static void tell(QWidget* over, ModalSeam::Kind kind, const QString& title, const QString& sentence);
    // The box's text: sentence followed by the damage of the data file.
    static QString text(const QString& sentence);
};
