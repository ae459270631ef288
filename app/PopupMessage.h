#pragma once

#include "ui_PopupMessage.h"

#include <QIcon>
#include <QString>
#include <QWidget>

class QTimer;

// A small frameless notice with an icon, a title, a message and a Hide
// button. It slides in at the right edge of the screen, stays displaySecs
// milliseconds and slides out again.
class PopupMessage : public QWidget, private Ui::PopupMessage
{
    Q_OBJECT

public:
    explicit PopupMessage(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~PopupMessage() override;

    // How long the notice stays, in milliseconds.
    void setDisplaySecs(int ms);
    // Shows the notice and (re)starts the slide-in from the right edge.
    void displayPopup(const QIcon& icon, QString title, QString message);
    void setMessage(const QString& message);

    // 0 idle, 1 sliding in, 2 staying, 3 sliding out.
    int state() const { return popupState; }

private slots:
    void on_pushButtonHide_clicked();
    void displayTimerOnTimer();
    void closeClicked();

private:
    // The area the notice slides within.
    QRect availableArea() const;

    int displaySecs = 5000;
    QTimer* displayTimer = nullptr;
    int popupState = 0;
};
