#pragma once

#include "gui/AcceptStoreStep.h"

#include <QDialog>

#include <functional>

// A dialog whose accepted content its caller stores. With a store step set,
// accepting runs the step first and closes the dialog only once the step
// took what it holds: when the data file refuses it (another program holds
// the file, its disk is full), the step tells the user why and everything
// typed, ticked or chosen stays on screen, so that OK can be pressed again
// once the cause is gone. Without a step the dialog accepts as any does.
class StoringDialog : public QDialog
{
    Q_OBJECT

public:
    explicit StoringDialog(QWidget* parent = nullptr);

    // Stores what the dialog holds; false (the user told) keeps it open.
    void setStoreStep(std::function<bool()> step);

public slots:
    void accept() override;

private:
    AcceptStoreStep m_storeStep;
};
