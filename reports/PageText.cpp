#include "reports/PageText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

QFontMetricsF metricsOf(const QPainter& painter)
{
    // On the page's own device: a point there is a unit.
    return QFontMetricsF(painter.font(), painter.device());
}

// How many lines of the painter's font fit in height; at least one.
int linesIn(const QPainter& painter, qreal height)
{
    return std::max(1, int(std::floor(height / metricsOf(painter).lineSpacing())));
}

} // namespace

QStringList PageText::lines(const QPainter& painter, const QString& text, qreal width, int maxLines)
{
    if (metricsOf(painter).horizontalAdvance(text) <= width)
        return {text};
    const int most = std::max(1, maxLines);
    QTextLayout layout(text, painter.font(), painter.device());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList found;
    int lastStart = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (found.size() == most) {
            // Text is left over: the last line takes the rest, cut short.
            found.last() = elided(painter, text.mid(lastStart).trimmed(), width);
            break;
        }
        lastStart = line.textStart();
        found << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return found;
}

QString PageText::elided(const QPainter& painter, const QString& text, qreal width)
{
    return metricsOf(painter).elidedText(text, Qt::ElideRight, width);
}

void PageText::draw(QPainter& painter, const QRectF& box, const QString& text, Qt::Alignment alignment)
{
    int most = linesIn(painter, box.height());
    QStringList shown = lines(painter, text, box.width(), most);
    // A fallback font (CJK, symbols) can take more height a line than the
    // painter's own: then fewer lines, never one cut through its letters.
    while (shown.size() > 1 &&
           painter.boundingRect(box, int(alignment), shown.join(QLatin1Char('\n'))).height() > box.height())
        shown = lines(painter, text, box.width(), --most);
    painter.drawText(box, int(alignment), shown.join(QLatin1Char('\n')));
}
