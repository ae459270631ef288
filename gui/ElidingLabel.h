#pragma once

#include <QLabel>
#include <QString>
#include <QStringList>

// A label that shows texts of any length (keywords, addresses) without
// making its window wider: where the text does not fit the label's width,
// the parts that came from outside are cut with "..." (the longest first)
// and the whole text shows in the tool tip. Its minimum width is a few
// characters, whatever it shows; it asks for the width of the whole text.
// A word-wrapped label wraps as usual and cuts only a part that would take
// more than a line of its own.
//
// Texts given with QLabel::setText() show as they are.
class ElidingLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidingLabel(QWidget* parent = nullptr);

    // Shows format with %1, %2, ... replaced by the parts, which are escaped
    // where the label shows rich text.
    void setTextOf(const QString& format, const QStringList& parts);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool showsParts() const;
    bool isRich() const;
    QString composed(const QStringList& parts) const;
    // The width the text takes on one line.
    int widthOf(const QString& text) const;
    int textRoom() const;
    void showFitting();
    // The parts, cut where they are wider than the room a line has.
    QStringList partsOnALine(int room) const;
    // The parts, cut so that the whole text fits the room on one line.
    QStringList partsOnOneLine(int room) const;

    QString m_format;
    QStringList m_parts;
    // The text last shown for the parts; another one was set from outside.
    QString m_shown;
    bool m_tipIsOurs = false;
    bool m_fitQueued = false;
};
