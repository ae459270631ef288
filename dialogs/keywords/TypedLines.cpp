#include "dialogs/keywords/TypedLines.h"

#include <QLatin1Char>
#include <QTextEdit>

QStringList TypedLines::nonEmptyLines(const QTextEdit* box)
{
    return box->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList TypedLines::allLines(const QTextEdit* box)
{
    return box->toPlainText().split(QLatin1Char('\n'));
}

void TypedLines::show(QTextEdit* box, const QStringList& entries)
{
    // setText() would take a first entry such as "<b>shoes" for rich text and
    // run every entry together into one paragraph.
    box->setPlainText(entries.join(QLatin1Char('\n')));
}
