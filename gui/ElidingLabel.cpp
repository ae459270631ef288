#include "gui/ElidingLabel.h"

#include "gui/CutTextToolTipDelegate.h"

#include <QFontMetrics>
#include <QScreen>
#include <QTextDocument>

#include <cmath>

namespace {

// What the label keeps at least, whatever its text: enough to tell it is cut.
constexpr int kFewCharacters = 8;

} // namespace

ElidingLabel::ElidingLabel(QWidget* parent) : QLabel(parent) {}

void ElidingLabel::setTextOf(const QString& format, const QStringList& parts)
{
    m_format = format;
    m_parts = parts;
    // Whole at first, as a plain label shows it: the width the label gets
    // for it is known once its window has laid it out, and the text is cut
    // then if it must be.
    m_shown = composed(parts);
    setText(m_shown);
    updateGeometry();
    if (!m_fitQueued) {
        m_fitQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_fitQueued = false;
                if (showsParts())
                    showFitting();
            },
            Qt::QueuedConnection);
    }
}

bool ElidingLabel::showsParts() const
{
    return !m_format.isEmpty() && text() == m_shown;
}

bool ElidingLabel::isRich() const
{
    return textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(m_format));
}

QString ElidingLabel::composed(const QStringList& parts) const
{
    // In one pass, as QString::arg with all parts at once: a "%2" inside
    // the first part is text, not a place for the second.
    QString text;
    const bool rich = isRich();
    for (int at = 0; at < m_format.size(); ++at) {
        const QChar next = at + 1 < m_format.size() ? m_format.at(at + 1) : QChar();
        const int place = next.digitValue();
        if (m_format.at(at) == QLatin1Char('%') && place >= 1 && place <= parts.size()) {
            text += rich ? parts.at(place - 1).toHtmlEscaped() : parts.at(place - 1);
            ++at;
        } else {
            text += m_format.at(at);
        }
    }
    return text;
}

int ElidingLabel::widthOf(const QString& text) const
{
    QTextDocument document;
    document.setDefaultFont(font());
    document.setDocumentMargin(0);
    if (isRich())
        document.setHtml(text);
    else
        document.setPlainText(text);
    return int(std::ceil(document.idealWidth()));
}

int ElidingLabel::textRoom() const
{
    int indentWidth = indent();
    if (indentWidth < 0)
        indentWidth = frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    return contentsRect().width() - 2 * margin() - indentWidth;
}

void ElidingLabel::showFitting()
{
    // A hidden label has no width of its own yet: it is fitted when shown.
    const QString whole = composed(m_parts);
    const int room = textRoom();
    QStringList parts = m_parts;
    if (isVisible() && wordWrap())
        parts = partsOnALine(room);
    else if (isVisible() && widthOf(whole) > room)
        parts = partsOnOneLine(room);
    const bool cut = parts != m_parts;
    if (cut || m_tipIsOurs) {
        QTextDocument plain;
        if (isRich())
            plain.setHtml(whole);
        else
            plain.setPlainText(whole);
        setToolTip(cut ? CutTextToolTipDelegate::wholeTextTip(plain.toPlainText()) : QString());
        m_tipIsOurs = cut;
    }
    m_shown = composed(parts);
    if (text() != m_shown)
        setText(m_shown);
}

QStringList ElidingLabel::partsOnALine(int room) const
{
    // The label wraps its text, breaking a word longer than a line
    // anywhere: such a part would take line after line. Each part keeps a
    // line at most, measured as if it were bold.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    QStringList parts;
    for (const QString& part : m_parts)
        parts.append(metrics.horizontalAdvance(part) > room ? metrics.elidedText(part, Qt::ElideRight, room) : part);
    return parts;
}

QStringList ElidingLabel::partsOnOneLine(int room) const
{
    // The longest width each part may keep, found by halving: the parts
    // narrower than it stay whole, so the longest give way first.
    const QFontMetrics metrics(font());
    int longest = 0;
    for (const QString& part : m_parts)
        longest = qMax(longest, metrics.horizontalAdvance(part));
    const auto cutTo = [&](int width) {
        QStringList parts;
        for (const QString& part : m_parts)
            parts.append(metrics.elidedText(part, Qt::ElideRight, width));
        return parts;
    };
    int fits = 0;
    int tooWide = longest;
    while (tooWide - fits > 1) {
        const int middle = (fits + tooWide) / 2;
        if (widthOf(composed(cutTo(middle))) <= room)
            fits = middle;
        else
            tooWide = middle;
    }
    return cutTo(fits);
}

QSize ElidingLabel::sizeHint() const
{
    QSize hint = QLabel::sizeHint();
    if (!showsParts())
        return hint;
    // The width the whole text asks for, not that of what is shown now: a
    // label that shows its text cut would otherwise be given less room at
    // every turn. A wrapped text asks for a line of some eighty characters,
    // a line of its own for the width of the screen at most.
    const int wholeLine = widthOf(composed(m_parts)) + width() - textRoom();
    const int longestLine = wordWrap() ? 80 * fontMetrics().averageCharWidth()
                            : screen() ? screen()->availableGeometry().width()
                                       : wholeLine;
    hint.setWidth(qMin(wholeLine, longestLine));
    if (wordWrap())
        hint.setHeight(qMax(hint.height(), heightForWidth(hint.width())));
    return hint;
}

QSize ElidingLabel::minimumSizeHint() const
{
    QSize hint = QLabel::minimumSizeHint();
    if (showsParts())
        hint.setWidth(qMin(hint.width(), kFewCharacters * fontMetrics().averageCharWidth()));
    return hint;
}

void ElidingLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (showsParts())
        showFitting();
}

void ElidingLabel::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    if (showsParts())
        showFitting();
}
