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

QStringList TypedLines::entries(const QTextEdit* box)
{
    return box->toPlainText().trimmed().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QTextEdit* TypedLines::newBox(QWidget* parent)
{
    auto* box = new QTextEdit(parent);
    box->setTabChangesFocus(true);
    // Keywords are plain lines; pasted markup would only hide what is in them.
    box->setAcceptRichText(false);
    return box;
}

void TypedLines::show(QTextEdit* box, const QStringList& entries)
{
    // setText() would take a first entry such as "<b>shoes" for rich text and
    // run every entry together into one paragraph.
    box->setPlainText(entries.join(QLatin1Char('\n')));
}
