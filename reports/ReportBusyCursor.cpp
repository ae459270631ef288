/*
 * Pushes a wait override cursor on construction when a GUI application runs, and pops it on
 * destruction only then.
 */
#include "reports/ReportBusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

ReportBusyCursor::ReportBusyCursor()
{
    // qobject_cast gives null for a plain QCoreApplication, so command-line runs leave the cursor
    // alone.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_set = true;
    }
}

ReportBusyCursor::~ReportBusyCursor()
{
    // Restoring only when set keeps the override stack balanced.
    if (m_set)
        QGuiApplication::restoreOverrideCursor();
}
