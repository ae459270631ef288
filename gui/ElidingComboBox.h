#pragma once

#include <QComboBox>

// A combo box for entries of any length (profile addresses, keywords): it
// asks for the width of some twenty characters, whatever its entries, so
// that a long one never widens its window, and shows the current entry cut
// with "..." where the box is narrower, whole in the tool tip. Where its
// window has less room (a small screen, large fonts), it makes do with ten.
class ElidingComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ElidingComboBox(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The current entry as the box has room for it.
    QString shownText() const;
};
