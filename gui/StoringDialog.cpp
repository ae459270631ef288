/*
 * Routes accept through the store step, which decides whether the dialog may close.
 */
#include "gui/StoringDialog.h"

StoringDialog::StoringDialog(QWidget* parent) : QDialog(parent) {}

void StoringDialog::setStoreStep(std::function<bool()> step)
{
    m_storeStep.set(std::move(step));
}

void StoringDialog::accept()
{
    if (m_storeStep.allowsClosing())
        QDialog::accept();
}
