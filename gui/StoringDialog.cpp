#include "gui/StoringDialog.h"

StoringDialog::StoringDialog(QWidget* parent) : QDialog(parent) {}

void StoringDialog::setStoreStep(std::function<bool()> step)
{
    m_storeStep = std::move(step);
}

void StoringDialog::accept()
{
    // The step may show a box; an accept reached meanwhile stores nothing twice.
    if (m_storing)
        return;
    if (m_storeStep) {
        m_storing = true;
        const bool stored = m_storeStep();
        m_storing = false;
        if (!stored)
            return;
    }
    QDialog::accept();
}
