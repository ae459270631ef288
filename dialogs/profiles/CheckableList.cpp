/*
 * Static helpers over a QListWidget's check states. Entries are told apart only by row, so a
 * repeated text gets an entry of its own and comes back once for each ticked entry.
 */
#include "dialogs/profiles/CheckableList.h"

#include <QListWidget>

void CheckableList::appendChecked(QListWidget* list, const QStringList& texts)
{
    for (const QString& text : texts) {
        auto* item = new QListWidgetItem(text, list);
        item->setCheckState(Qt::Checked);
    }
}

void CheckableList::setAllChecked(QListWidget* list, bool checked)
{
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QStringList CheckableList::checkedTexts(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem* item = list->item(row);
        // Partially checked entries count as unticked.
        if (item->checkState() == Qt::Checked)
            texts.append(item->text());
    }
    return texts;
}
