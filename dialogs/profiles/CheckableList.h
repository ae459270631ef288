#pragma once

#include <QStringList>

class QListWidget;

// A list widget whose entries the user ticks: filled with ticked entries,
// ticked or cleared all at once, read back as the ticked texts.
class CheckableList
{
public:
    // Appends one ticked entry per text, in order.
    static void appendChecked(QListWidget* list, const QStringList& texts);
    static void setAllChecked(QListWidget* list, bool checked);
    // The texts of the ticked entries in list order.
    static QStringList checkedTexts(const QListWidget* list);
};
