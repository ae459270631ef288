#pragma once

#include <QCheckBox>
#include <QString>

// A check box whose text is a whole sentence: it asks for the width of its
// text, but where its window has less room (a small screen, large fonts) it
// makes do with some twenty characters and shows the text cut with "...",
// whole in the tool tip.
class ElidingCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit ElidingCheckBox(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The text as the box has room for it.
    QString shownText() const;
};
