#pragma once

#include "ui_LoadingSplash.h"

#include <QString>
#include <QWidget>

// The start-up splash: a small frameless window above the others with a
// background picture, the version and a message line. One exists at a time;
// it deletes itself 400 ms after finished().
class LoadingSplash : public QWidget, private Ui::LoadingSplash
{
    Q_OBJECT

public:
    // The splash, made on first use.
    static LoadingSplash* instance();
    // The splash if one was made and has not gone yet; null otherwise.
    static LoadingSplash* existing();

    explicit LoadingSplash(QWidget* parent = nullptr);

    void setMessage(QString message);
    // Start-up is over: the splash goes 400 ms from now.
    void finished();

public slots:
    void closeLoading();
};
